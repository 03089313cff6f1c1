#include "shell/date_time_dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "fields/field_text.h"
#include "platform/dos_clock.h"
#include "resources/resource_ids.h"
#include "shell/services/form_window.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {

namespace {

std::string TwoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// Value of characters first..last (1-based) of a field, read as the
// trailer's numbers are: leading blanks skipped, stops at a non-digit.
int FieldValue(const char* field, int first, int last) {
  return ReadDecimal(std::string_view(field + first - 1, static_cast<std::size_t>(last - first + 1)));
}

// Both dialogs: the window from `screen`, the form `form` bound to the
// buffer, the field preset to `text`. True when the user pressed OK.
template <class Buffer, std::size_t N>
bool RunClockDialog(int screen, int form, Buffer& buffer, char (&field)[N],
                    const std::string& text) {
  const int window = OpenFormWindow(screen, &buffer, sizeof buffer, form);
  if (window == 0) return false;
  std::memcpy(field, text.data(), std::min(N, text.size()));
  buffer.formStatus = kFormWaiting;
  GoToField(1);
  DrawForm();
  ShowWindow(window, 0, 0, 7, 35);
  DisableMenuBar();
  const bool accepted =
      RunFormDialog({.status = FormStatusOf(buffer),
                     .help = Shell().helpControl,
                     .cancelButton = clock_dialog::kCancelButton}) == clock_dialog::Ok;
  buffer.formStatus = kFormWaiting;
  CloseWindow(window);
  return accepted;
}

}  // namespace

void SetDateDialog() {
  const DosDate today = GetDate();
  const std::string yearText = std::to_string(today.year);
  DateDialogBuffer buffer{};
  const std::string text = TwoDigits(today.month) + "/" + TwoDigits(today.day) + "/" +
                           yearText.substr(yearText.size() - 2);
  if (!RunClockDialog(kSetDateScreen, kSetDateForm, buffer, buffer.date, text)) return;
  const int month = FieldValue(buffer.date, 1, 2);
  const int day = FieldValue(buffer.date, 4, 5);
  // The century stays that of the current year.
  const int year = std::stoi(yearText.substr(0, 2)) * 100 + FieldValue(buffer.date, 7, 8);
  SetDate(day, month, year);  // a rejected date is simply not applied; the weekday follows it
}

void SetTimeDialog() {
  const DosTime now = GetTime();
  TimeDialogBuffer buffer{};
  const std::string text = TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
  if (!RunClockDialog(kSetTimeScreen, kSetTimeForm, buffer, buffer.time, text)) return;
  const int hour = FieldValue(buffer.time, 1, 2);
  const int minute = FieldValue(buffer.time, 4, 5);
  if (CheckTime(hour, minute, now.second) == 0) SetTime(hour, minute, now.second, now.hundredths);
}

}  // namespace tally
