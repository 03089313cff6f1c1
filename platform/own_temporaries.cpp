/*
 * Creates, recognises and clears away the hidden temporaries that later replace a file. The lock
 * taken at creation marks a temporary as in use, and the removal functions delete one only if they
 * can take that lock themselves. Names are checked before a file is opened, so files with other
 * names are not touched. The removal functions swallow errors, as clearing leftovers must not stop
 * the work that called for it.
 */
#include "platform/own_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/failure.h"
#include "platform/posix_io.h"

namespace tally {
namespace {

constexpr std::string_view kInfix = ".tallytmp-";
constexpr std::size_t kRandom = 6;  // mkostemp's XXXXXX

bool IsRandomSuffix(std::string_view s) {
  if (s.size() != kRandom) return false;
  for (const char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A directory of "." is dropped, so a file in the current directory keeps its bare name.
std::string Join(const std::string& directory, std::string_view name) {
  if (directory.empty() || directory == ".") return std::string(name);
  return directory + (directory.back() == '/' ? "" : "/") + std::string(name);
}

// Names are gathered before the caller removes anything, so deletions do not disturb the directory
// scan. A directory that cannot be opened gives an empty list.
std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  return names;
}

// Only a regular file that no program holds, and only while this one holds it.
bool RemoveIfUnheld(const std::string& path) {
  // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a FIFO with
  // no writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held {}, named {};
  bool removed = false;
  // The order matters: once the lock is held, the name is looked up again and must still lead to
  // the same device and inode. Otherwise a file put under that name after the open would be
  // deleted instead. An flock belongs to one open of the file, so a temporary this process is
  // still writing refuses the lock too.
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
      named.st_ino == held.st_ino)
    removed = ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

bool IsElfImage(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char magic[4] = {};
  const bool elf = ::pread(fd, magic, sizeof magic, 0) == 4 && magic[0] == 0x7F &&
                   magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
  ::close(fd);
  return elf;
}

}  // namespace

int CreateOwnTemporary(const std::string& path, std::string& temporary) {
  // For "data/X.DAT" the template is "data/.X.DAT.tallytmp-XXXXXX". Staying in the same directory
  // lets a later rename replace the file without crossing file systems.
  std::string pattern = Join(HostDirectoryOf(path), "." + BaseOf(path)) + std::string(kInfix) +
                        std::string(kRandom, 'X');
  // mkostemp writes the chosen letters over the X's in pattern, which is why pattern is what the
  // caller receives.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) ThrowFileErrno(errno, "create", path, path);
  // Nothing else has the new name yet, so the lock cannot be refused.
  ::flock(fd, LOCK_EX | LOCK_NB);
  temporary = pattern;
  return fd;
}

bool IsOwnTemporaryName(std::string_view name) {
  // The shortest name accepted has 18 characters: the dot, one character of file name, 10 of infix
  // and 6 random.
  if (name.size() < 2 + kInfix.size() + kRandom || name[0] != '.') return false;
  const std::string_view infix = name.substr(name.size() - kRandom - kInfix.size(), kInfix.size());
  return infix == kInfix && IsRandomSuffix(name.substr(name.size() - kRandom));
}

int RemoveStaleTemporaries(const std::string& directory) noexcept {
  int removed = 0;
  try {
    for (const std::string& name : NamesIn(directory))
      if (IsOwnTemporaryName(name) && RemoveIfUnheld(Join(directory, name))) ++removed;
  } catch (...) {
  }
  return removed;
}

void RemoveStaleTemporariesOf(const std::string& path) noexcept {
  try {
    const std::string directory = HostDirectoryOf(path);
    const std::string own = "." + BaseOf(path) + std::string(kInfix);
    for (const std::string& name : NamesIn(directory)) {
      // The exact length and prefix keep this to one file's temporaries; those of its neighbours
      // stay.
      const bool ours =
          name.size() == own.size() + kRandom && name.compare(0, own.size(), own) == 0;
      if (ours && IsRandomSuffix(std::string_view(name).substr(name.size() - kRandom)))
        RemoveIfUnheld(Join(directory, name));
    }
  } catch (...) {
  }
}

bool IsStaleProgramCopy(const std::string& directory, std::string_view name,
                        std::string_view programName) {
  // For the program name "tally" only a name of 5 + 1 + 6 = 12 characters can fit.
  if (programName.empty() || name.size() != programName.size() + 1 + kRandom) return false;
  if (name.substr(0, programName.size()) != programName || name[programName.size()] != '.')
    return false;
  return IsRandomSuffix(name.substr(programName.size() + 1)) && IsElfImage(Join(directory, name));
}

void RemoveLeftoversAtStart(const std::string& programPath,
                            const std::string& settingsFile) noexcept {
  RemoveStaleTemporaries(".");
  if (!programPath.empty()) RemoveStaleTemporaries(HostDirectoryOf(programPath));
  if (!settingsFile.empty()) RemoveStaleTemporaries(HostDirectoryOf(settingsFile));
}

}  // namespace tally
