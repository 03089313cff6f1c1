// Find-first/next: the regular files of a directory that match a pattern.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"

namespace tally {

std::vector<FoundFile> FindFiles(std::string_view pattern, const std::string& directory) {
  const std::string path = HostPath(directory);
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) ThrowErrno(errno == ENOENT ? ENOTDIR : errno, "search", directory);
  std::vector<FoundFile> found;
  const int dirFd = ::dirfd(dir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !MatchesPattern(name, pattern)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    found.push_back({std::string(name), static_cast<std::uint64_t>(st.st_size)});
  }
  const int err = errno;
  ::closedir(dir);
  if (err != 0) ThrowErrno(err, "search", directory);
  // Directory order is byte order of the names, whatever the file system keeps.
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return found;
}

}  // namespace tally
