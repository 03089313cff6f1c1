#include "shell/services/settings_trailer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "fields/field_text.h"
#include "platform/dos_files.h"
#include "platform/resource_files.h"
#include "platform/settings_file.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"

namespace tally {

int TrailerNumber(const TrailerBytes& t, int first, int last) {
  if (first < 1 || last < first || last > static_cast<int>(t.size())) return 0;
  return ReadDecimal(std::string_view(t.data() + first - 1,
                                      static_cast<std::size_t>(last - first + 1)));
}

void PutTrailerText(TrailerBytes& t, int first, int last, std::string_view text) {
  const std::size_t room = static_cast<std::size_t>(last - first + 1);
  const std::size_t n = std::min(room, text.size());
  std::copy_n(text.begin(), n, t.begin() + (first - 1));
}

std::string SettingsFileFor(const std::string& executablePath) {
  // An installed copy, its resource files in the share/tallyhold beside its
  // bin/, is every user's: its settings go to each user's own file, even
  // where its owner could write it.
  const std::string data = DataDirectoryBeside(executablePath);
  const bool installed = !data.empty() && FileExists(data + "/TALLY.HLP");
  if (ExecutableWritable(executablePath) && !installed) return "";
  return UserSettingsPath();
}

TrailerBytes ReadSettingsTrailer(const std::string& executablePath,
                                 const std::string& settingsFile) {
  if (!settingsFile.empty()) {
    if (const std::optional<TrailerBytes> kept = ReadSettingsFile(settingsFile, SettingsFolder()))
      return *kept;
  }
  return ReadTrailer(executablePath);
}

void CheckNewInstallation(TrailerBytes& trailer, std::uint16_t currentStamp) {
  // The stamp is written blank-padded over all five positions: a shorter
  // stamp written over a longer one would otherwise never compare equal
  // again, and every later start would count as a new installation.
  std::string stampText = std::to_string(currentStamp);
  stampText.resize(5, ' ');
  if (trailer[5] == '0' && trailer[6] == '0' && trailer[7] == '0') {
    PutTrailerText(trailer, trailer_field::InstallStamp, stampText);
    return;
  }
  if (TrailerNumber(trailer, trailer_field::InstallStamp) == static_cast<int>(currentStamp)) return;

  // Settings kept for each folder in the user's file: another stamp means
  // this folder is new to them, never that the data should go.
  if (Shell().settingsFile.empty() && !FindFiles("*.TLD").empty()) {
    const int answer =
        StandardDialog(" NEW INSTALLATION: Do you want to clear all data files? ", "Yes",
                  "Y", "No", "N");
    if (answer == 1) DeleteFiles("*.TLD");
  }
  PutTrailerText(trailer, 1, 8, "00000000");
  PutTrailerText(trailer, 19, 23, "00000");
  PutTrailerText(trailer, trailer_field::InstallStamp, stampText);
}

void TakeSettingsFromTrailer() {
  ShellState& s = Shell();
  s.audioSortKey = TrailerNumber(s.trailer, trailer_field::AudioSortKey);
  s.inventorySortKey = TrailerNumber(s.trailer, trailer_field::InventorySortKey);
  s.videoSortKey = TrailerNumber(s.trailer, trailer_field::VideoSortKey);
  s.startCount = TrailerNumber(s.trailer, trailer_field::StartCount) + 1;
  std::string count = std::to_string(s.startCount);
  if (count.size() < 3) count.insert(0, 3 - count.size(), '0');
  PutTrailerText(s.trailer, trailer_field::StartCount, count.substr(0, 3));
  s.installStamp = static_cast<std::uint16_t>(TrailerNumber(s.trailer, trailer_field::InstallStamp));
}

void WriteSettingsTrailer() {
  ShellState& s = Shell();
  TrailerBytes t = s.trailer;
  PutTrailerText(t, trailer_field::AudioSortKey, std::to_string(s.audioSortKey));
  PutTrailerText(t, trailer_field::InventorySortKey, std::to_string(s.inventorySortKey));
  std::string video = std::to_string(s.videoSortKey);
  if (video.size() == 1) video.insert(0, "0");
  PutTrailerText(t, trailer_field::VideoSortKey, video);
  PutTrailerText(t, trailer_field::MonitorType, std::to_string(s.monitorType));
  if (s.settingsFile.empty()) {
    WriteTrailer(s.executablePath, t);
  } else {
    WriteSettingsFile(s.settingsFile, SettingsFolder(), t);
  }
  s.trailer = t;
}

}  // namespace tally
