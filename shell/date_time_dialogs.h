#pragma once
// The options menu's dialogs that set the program's date and time.
#include <cstdint>

namespace tally {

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
