#pragma once
// The options menu's dialogs that set the program's date and time.
#include <cstdint>

namespace tally {

// What the two dialogs' buttons write into formStatus.
namespace clock_dialog {
inline constexpr int Ok = -1, Cancel = -2;
inline constexpr int kCancelButton = 3;  // the object Esc presses
}  // namespace clock_dialog

#pragma pack(push, 1)
struct DateDialogBuffer {
  char date[8];  // "MM/DD/YY"
  std::int16_t formStatus;
};
struct TimeDialogBuffer {
  char time[5];  // "HH:MM"
  std::int16_t formStatus;
};
#pragma pack(pop)
static_assert(sizeof(DateDialogBuffer) == 10);
static_assert(sizeof(TimeDialogBuffer) == 7);

void SetDateDialog();
void SetTimeDialog();

}  // namespace tally
