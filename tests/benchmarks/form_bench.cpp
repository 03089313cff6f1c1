// How long one typed character takes in a record form of 36 objects: the
// edit, the store into the record, the redraw, composing and presenting the
// frame on the headless screen, and the bytes the terminal renderer would
// send for it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "ui/terminal/display.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/kit.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/terminal/renderer.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

constexpr int kWin = 1;
std::array<std::uint8_t, 251> record{};

FormObject Object(int type, int dataType, int row, int col, int width, int offset, int length,
                  int group = 0, const char* caption = "") {
  FormObject o{};
  std::memset(o.text, ' ', sizeof o.text);
  std::memcpy(o.text, caption, std::strlen(caption));
  o.hotKey = ' ';
  o.objectType = static_cast<std::int16_t>(type);
  o.dataType = static_cast<std::int16_t>(dataType);
  o.row = static_cast<std::int16_t>(row);
  o.col = static_cast<std::int16_t>(col);
  o.width = static_cast<std::int16_t>(width);
  o.attr = 0x1E;
  o.focusAttr = 0x70;
  o.group = static_cast<std::int16_t>(group);
  o.active = 1;
  o.offset = static_cast<std::uint16_t>(offset);
  o.length = static_cast<std::int16_t>(length);
  return o;
}

// A form shaped like the video record form: 12 texts, 5 numbers, 3 check
// boxes and 16 radio buttons in groups of 5, 2, 2, 3 and 4.
void BuildForm() {
  OpenDisplay(DisplayKind::Headless);
  ResetKit();
  HeadlessReset();
  record.fill(' ');
  CreateWindow(kWin, 21, 74, 0x1F, 1, 1, 0, 0);
  SetFormBuffer(kWin, record.data(), record.size());
  int offset = 0;
  for (int i = 0; i < 12; ++i) {
    AddFormObject(kWin, Object(objtype::Field, i == 0 ? 2 : 1, 1 + i, 14, 15, offset, 15));
    offset += 15;
  }
  for (int i = 0; i < 5; ++i) {
    AddFormObject(kWin, Object(objtype::Field, 6, 13 + i % 3, 14 + 20 * (i / 3), 5, offset, 2));
    std::memset(record.data() + offset, 0, 2);
    offset += 2;
  }
  for (int i = 0; i < 3; ++i) {
    AddFormObject(kWin, Object(objtype::CheckBox, 6, 16, 2 + 16 * i, 12, offset, 2, 0, "Option"));
    std::memset(record.data() + offset, 0, 2);
    offset += 2;
  }
  const int groupSizes[] = {5, 2, 2, 3, 4};
  for (int g = 0; g < 5; ++g) {
    record[static_cast<std::size_t>(offset)] = 1;
    record[static_cast<std::size_t>(offset + 1)] = 0;
    for (int k = 0; k < groupSizes[g]; ++k)
      AddFormObject(kWin, Object(objtype::RadioButton, 6, 17 + g % 3, 2 + 10 * k + 36 * (g / 3), 8,
                                 offset, 2, g + 1, "Pick"));
    offset += 2;
  }
  GoToField(1);
  DrawForm();
  ShowWindow(kWin, 0, 0, 21, 74);
  UpdateScreen();
}

void TypeOne(int i) {
  Event ev;
  // Ctrl-Y now and then, so the cursor walks the field instead of resting at its end.
  const std::uint16_t k = i % 15 == 14 ? key::CtrlY : static_cast<std::uint16_t>('a' + i % 26);
  FormTakeInput(KeyInput(k), ev);
}

void BM_TypedCharacterToHeadlessFrame(benchmark::State& state) {
  BuildForm();
  int i = 0;
  for (auto _ : state) {
    TypeOne(i++);
    UpdateScreen();
    benchmark::DoNotOptimize(HeadlessFrame());
  }
  ResetKit();
}
BENCHMARK(BM_TypedCharacterToHeadlessFrame);

void BM_TypedCharacterToTerminalBytes(benchmark::State& state) {
  BuildForm();
  Renderer r;
  ScreenImage frame;
  CursorState cursor;
  Compose(frame, cursor);
  RenderFrame(r, frame, cursor);  // the first frame is drawn whole
  std::size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    TypeOne(i++);
    Compose(frame, cursor);
    const std::string out = RenderFrame(r, frame, cursor);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  ResetKit();
}
BENCHMARK(BM_TypedCharacterToTerminalBytes);

void BM_DrawWholeForm(benchmark::State& state) {
  BuildForm();
  for (auto _ : state) {
    DrawForm();
    benchmark::DoNotOptimize(WindowAt(kWin).image.data());
  }
  ResetKit();
}
BENCHMARK(BM_DrawWholeForm);

}  // namespace
}  // namespace tally

BENCHMARK_MAIN();
