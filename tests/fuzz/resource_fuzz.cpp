// Fuzzes the TALLY.API readers: the entry index, forms and menus.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/failure.h"
#include "tests/fuzz/fuzz_kit.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/resources/resource_file.h"
#include "ui/windows/window_internals.h"

namespace {

// Both windows are bound to this one buffer. Static storage keeps the pointer given to
// SetFormBuffer valid after a run returns.
std::uint8_t formBuffer[1024];

// Only the kit's fatal error is caught, which StartKit has turned from a program end into an
// exception. Anything else escapes and counts as a finding.
template <typename F>
void Guarded(F&& load) {
  try {
    load();
  } catch (const tally::KitFatalError&) {
    // A form that breaks the kit's limits ends the program by design.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return tally::fuzz::Initialize(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tally;
  fuzz::StartKit();
  const std::span<const std::uint8_t> bytes(data, size);
  // Entry -1 probes below the first index. A result outside -1 to 65536 traps, which the fuzzer
  // records as a crash.
  for (int kind = 0; kind <= 6; ++kind)
    for (int entry = -1; entry <= 4; ++entry) {
      const std::int64_t at = LookUpEntry(bytes, kind, entry);
      if (at < -1 || at > 0xFFFF + 1) __builtin_trap();
    }

  fuzz::WriteInput("TALLY.API", data, size);
  const int plain = NextFreeWindow();
  CreateWindow(plain, 20, 70, 0x1F, 1, 0, 0, 0);
  SetFormBuffer(plain, formBuffer, sizeof formBuffer);
  // Asked for only after the first window exists, so that the two get different numbers.
  const int resizable = NextFreeWindow();
  CreateWindow(resizable, 20, 70, 0x1F, 1, 0, 0, wflag::Resizable);
  SetFormBuffer(resizable, formBuffer, sizeof formBuffer);
  // Each load has its own guard, so a fatal error in one still lets the others run on the same
  // input.
  for (int entry = 0; entry <= 3; ++entry) {
    Guarded([&] { LoadForm("TALLY.API", entry, plain); });
    Guarded([&] { LoadForm("TALLY.API", entry, resizable); });
    for (int which : {-2, -1, 0, 1, kMenuSlots, kMenuSlots + 1})
      Guarded([&] { LoadMenu("TALLY.API", entry, which); });
  }
  // What was loaded must stay inside the kit's tables.
  if (BarMenuCount() < 0 || BarMenuCount() > kMaxBarMenus) __builtin_trap();
  for (int slot = 1; slot <= kMenuSlots; ++slot)
    if (MenuSlot(slot).itemCount < 0 || MenuSlot(slot).itemCount > kMenuItems) __builtin_trap();
  // The limit holds for both windows together, so their counts are added.
  if (FormObjectCount(plain) + FormObjectCount(resizable) > kMaxFormObjects) __builtin_trap();
  ResetKit();
  return 0;
}
