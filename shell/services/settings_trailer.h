#pragma once
// The settings trailer: 28 characters after the executable image holding the
// sort keys, the monitor type, the start count and the installation stamp.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/executable.h"

namespace tally {

// Decimal value of positions first..last (1-based): leading blanks skipped,
// reading stops at the first character that is not a digit; none gives 0.
int TrailerNumber(const TrailerBytes& t, int first, int last);
// Writes text from position `first`, replacing only as many positions as
// the text has and never beyond `last`.
void PutTrailerText(TrailerBytes& t, int first, int last, std::string_view text);

// Where one setting lives: positions first..last (1-based).
struct TrailerSpan {
  int first;
  int last;
};

namespace trailer_field {
inline constexpr TrailerSpan AudioSortKey{1, 1};
inline constexpr TrailerSpan InventorySortKey{2, 2};
inline constexpr TrailerSpan VideoSortKey{3, 4};
inline constexpr TrailerSpan StartCount{6, 8};
inline constexpr TrailerSpan MonitorType{23, 23};
inline constexpr TrailerSpan InstallStamp{24, 28};
}  // namespace trailer_field

inline int TrailerNumber(const TrailerBytes& t, TrailerSpan s) { return TrailerNumber(t, s.first, s.last); }
inline void PutTrailerText(TrailerBytes& t, TrailerSpan s, std::string_view text) {
  PutTrailerText(t, s.first, s.last, text);
}

// Where this user's settings live: "" for the executable's own trailer, or
// the user's settings file when the executable cannot be written by them.
std::string SettingsFileFor(const std::string& executablePath);
// From the settings file's line for the current directory when there is
// one, else from the executable's trailer (so a folder's first start begins
// from the delivered settings).
TrailerBytes ReadSettingsTrailer(const std::string& executablePath,
                                 const std::string& settingsFile = "");
// Sets the stamp or, when the program was moved, offers to clear the data
// files and resets the sort keys and monitor type. With the settings in the
// user's file (Shell().settingsFile), kept for each folder, another stamp
// only resets them: this folder is new to them, and nothing is offered.
void CheckNewInstallation(TrailerBytes& trailer, std::uint16_t currentStamp);
// Takes the settings from the trailer and counts this start.
void TakeSettingsFromTrailer();
// Stores the sort keys and monitor type into the trailer and the trailer
// into the executable or the settings file; throws Failure when it cannot.
void WriteSettingsTrailer();

}  // namespace tally
