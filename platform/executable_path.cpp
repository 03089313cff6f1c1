// The running program's own file, found through /proc/self/exe.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/executable.h"
#include "platform/failure.h"

namespace tally {

std::string ExecutablePath() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n < 0) ThrowErrno(errno, "locate", "the program's executable");
  if (static_cast<std::size_t>(n) >= buffer.size())
    ThrowErrno(ENAMETOOLONG, "locate", "the program's executable");
  buffer.resize(static_cast<std::size_t>(n));
  // Once the trailer has been written the running image's file is replaced,
  // and the kernel names the old one "... (deleted)"; the new file is the one meant.
  constexpr std::string_view kDeleted = " (deleted)";
  struct stat st {};
  if (::stat(buffer.c_str(), &st) != 0 && buffer.size() > kDeleted.size() &&
      std::string_view(buffer).substr(buffer.size() - kDeleted.size()) == kDeleted) {
    buffer.resize(buffer.size() - kDeleted.size());
  }
  return buffer;
}

}  // namespace tally
