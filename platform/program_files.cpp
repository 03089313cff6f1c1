/*
 * Decides whether an output name would land on one of the program's own files and gives the status
 * line that says why. The name becomes a host path, which is checked as typed and again after
 * following links. Its folder is compared, fully resolved, with the working, resource and program
 * folders, and only in one of these is the base name matched against the reserved names. An empty
 * answer means no objection.
 */
#include "platform/program_files.h"


#include <cstdlib>
#include <memory>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/own_temporaries.h"
#include "platform/posix_io.h"
#include "platform/resource_files.h"

namespace tally {
namespace {

constexpr const char* kSaveTemporaries[] = {"TEMP.VID", "TEMP.INV"};

// Empty when the path does not resolve, for instance because the file does not exist yet.
std::string Real(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For ".VIDEOFLE.TLD.lock" (18 characters) the middle is 18 - 1 - 5 = 12 characters,
// "VIDEOFLE.TLD". The length test comes first so that these subtractions cannot wrap.
bool IsLockName(std::string_view name) {
  constexpr std::string_view kLock = ".lock";
  return name.size() > kLock.size() + 1 && name[0] == '.' &&
         name.substr(name.size() - kLock.size()) == kLock &&
         MatchesPattern(name.substr(1, name.size() - 1 - kLock.size()), kDataFilePattern);
}

// The reason for a name `base` in one of the program's folders.
std::string ReasonFor(const std::string& base, bool programFolder, const std::string& program) {
  if (MatchesPattern(base, kDataFilePattern)) return "That is a data file. Type another name.";
  if (IsSaveTemporaryName(base) || IsOwnTemporaryName(base) || IsLockName(base))
    return "That is a temporary file. Type another name.";
  if (MatchesPattern(base, "TALLY.API") || MatchesPattern(base, "TALLY.HLP") ||
      (programFolder && (base == program || base == kPdfWriterName)))
    return "That is a program file. Type another name.";
  if (MatchesPattern(base, kManualPattern)) return "That is a manual. Type another name.";
  return "";
}

}  // namespace

bool IsSaveTemporaryName(std::string_view name) {
  for (const char* temp : kSaveTemporaries)
    if (MatchesPattern(name, temp)) return true;
  for (const PairedFiles::Member& m : kAudioFilePair.members)
    if (MatchesPattern(name, m.tempFile)) return true;
  return MatchesPattern(name, kAudioFilePair.marker);
}

std::string OwnFileReason(const std::string& name, const std::string& programPath) {
  std::string host;
  try {
    host = HostPath(name);
  } catch (...) {
    return "";  // a drive that is not ready holds none of them
  }
  const std::string realProgram = programPath.empty() ? "" : Real(programPath);
  // The order matters: index 2, the program's own folder, is the one that also reserves the
  // program's and the PDF writer's names.
  const std::string folders[] = {Real("."), Real(ProgramFilesDirectory()),
                                 realProgram.empty() ? "" : HostDirectoryOf(realProgram)};
  // The name as typed, and the file it lands on through a link.
  for (const std::string& path : {host, ThroughLinks(host)}) {
    if (!realProgram.empty() && Real(path) == realProgram)
      return "That is a program file. Type another name.";
    const std::string folder = Real(HostDirectoryOf(path));
    // An unresolved folder must not go on, or it would equal an empty entry in folders.
    if (folder.empty()) continue;
    // No stop at the first match: when the program lies in the working directory, index 0 may find
    // nothing and index 2 still catches the program's name.
    for (std::size_t i = 0; i < std::size(folders); ++i) {
      if (folders[i] != folder) continue;
      const std::string reason = ReasonFor(BaseOf(path), i == 2, BaseOf(realProgram));
      if (!reason.empty()) return reason;
    }
  }
  return "";
}

}  // namespace tally
