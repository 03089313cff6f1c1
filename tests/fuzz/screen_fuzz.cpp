// Fuzzes the TALLY.HLP reader and the help viewer over what it loads.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/fuzz_kit.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/terminal/headless_screen.h"
#include "ui/dialogs/help_viewer.h"
#include "ui/terminal/key_codes.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/window_internals.h"

namespace {

// Either exception is an ordinary end for the step that was run, and the steps after it still go
// ahead. Other exceptions escape and are reported by the fuzzer.
template <typename F>
void Guarded(F&& run) {
  try {
    run();
  } catch (const tally::KitFatalError&) {
    // Too many windows on the stack ends the program by design.
  } catch (const tally::HeadlessScriptEnded&) {
  }
}

// Keys for the viewer from the input's last bytes, then Esc.
void ScriptKeys(std::span<const std::uint8_t> bytes) {
  using namespace tally;
  static constexpr std::uint16_t kKeys[] = {key::Up,   key::Down, key::Left,     key::Right,
                                            key::PgUp, key::PgDn, key::Home,     key::End,
                                            key::CtrlHome, key::CtrlEnd, key::Enter, 'x'};
  // At most the last 8 bytes become keys, each reduced modulo the 12 table entries: byte 14 gives
  // index 2, which is Left.
  const std::size_t n = bytes.size() < 8 ? bytes.size() : 8;
  for (std::size_t i = bytes.size() - n; i < bytes.size(); ++i)
    HeadlessPushKey(kKeys[bytes[i] % (sizeof kKeys / sizeof kKeys[0])]);
  // The click stays within 1 to 25 and 1 to 80. An input of 30 bytes clicks at 6 and 51.
  HeadlessPushClick(1 + bytes.size() % 25, 1 + (bytes.size() * 7) % 80);
  // Esc goes in last, so even an empty input gives the viewer a key to leave by.
  HeadlessPushKey(key::Esc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return tally::fuzz::Initialize(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tally;
  fuzz::StartKit();
  const std::span<const std::uint8_t> bytes(data, size);
  // 40000 lies beyond the signed 16-bit range.
  for (int screen : {0, 1, 2, 40000}) {
    ScreenRecord record;
    // The cell count is checked only after a successful parse, when the header and the cells must
    // agree.
    if (ParseScreen(bytes, screen, true, record) &&
        record.cells.size() != static_cast<std::size_t>(record.head.imageRows * record.head.imageCols))
      __builtin_trap();
  }
  ScreenRecord single;
  ParseScreen(bytes, 0, false, single);

  fuzz::WriteInput("TALLY.HLP", data, size);
  HelpControl control;
  for (int screen = 0; screen <= 2; ++screen) {
    // One control object serves all the loads, so the mode is set again before each visible load.
    Guarded([&] { LoadScreenHidden(screen, control); });
    for (int mode = 0; mode <= 2; ++mode) {
      control.mode = static_cast<std::int16_t>(mode);
      Guarded([&] { LoadScreen(screen, control); });
    }
  }
  // The keys must be queued before the viewer starts, since it takes its input from the script.
  ScriptKeys(bytes);
  Guarded([] { RunHelpViewer(); });
  Guarded([] { UpdateScreen(); });

  fuzz::WriteInput("5.TLK", data, size);
  // The same bytes are now tried as a screen in a file of its own, with screen 5 matching the name
  // just written.
  control.separateFiles = 1;
  control.mode = 2;
  Guarded([&] { LoadScreen(5, control); });
  // The first viewer run may have used up its keys, so the script is queued again.
  ScriptKeys(bytes);
  Guarded([] { RunHelpViewer(); });
  ResetKit();
  return 0;
}
