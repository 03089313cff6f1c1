#pragma once
// What the report options form edits in place: copies, destination, the
// output file name and the form's status word, back to back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tally {

#pragma pack(push, 1)
struct ReportOptions {
  std::int16_t copies;
  std::int16_t destination;  // 1 printer, 2 file
  char fileName[12];         // blank-padded
  std::int16_t formStatus;   // kFormWaiting, else one of report_options
};
#pragma pack(pop)

// What the form's buttons write into formStatus.
namespace report_options {
inline constexpr int Ok = -1, Cancel = -2, Help = -3;
}

static_assert(sizeof(ReportOptions) == 18);
static_assert(offsetof(ReportOptions, copies) == 0);
static_assert(offsetof(ReportOptions, destination) == 2);
static_assert(offsetof(ReportOptions, fileName) == 4);
static_assert(offsetof(ReportOptions, formStatus) == 16);

// What `destination` holds: the radio button chosen.
namespace report_destination {
inline constexpr int Printer = 1, File = 2;
}

// The file the options name, without the blanks around it: the one name both
// the existence check and the report output use.
inline std::string ReportFileName(const ReportOptions& o) {
  std::string name(o.fileName, sizeof o.fileName);
  std::replace(name.begin(), name.end(), '\0', ' ');
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  return name;
}

}  // namespace tally
