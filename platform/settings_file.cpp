#include "platform/settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/posix_io.h"
#include "platform/replacing_file.h"

namespace tally {
namespace {

bool InGroup(gid_t gid) {
  if (gid == ::getegid()) return true;
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  const int got = ::getgroups(n, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  return false;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return "";
}

void MakeDirectories(const std::filesystem::path& path) {
  const std::string dir = path.string();
  if (dir.empty() || dir == "/" || dir == ".") return;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) ThrowErrno(ENOTDIR, "make directory", dir);
    return;
  }
  MakeDirectories(path.parent_path());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno(errno, "make directory", dir);
}

}  // namespace

bool ExecutableWritable(const std::string& given) {
  std::string path = given;
  if (char* real = ::realpath(given.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  mode_t bit = S_IWOTH;
  if (st.st_uid == ::geteuid()) {
    bit = S_IWUSR;
  } else if (InGroup(st.st_gid)) {
    bit = S_IWGRP;
  }
  if ((st.st_mode & bit) == 0) return false;
  // access() still says no on a read-only file system, even to root.
  return ::access(path.c_str(), W_OK) == 0;
}

std::string UserSettingsPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const std::string home = HomeDirectory();
    if (home.empty()) return "";
    base = home + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/tallyhold/settings";
}

std::optional<TrailerBytes> ReadSettingsFile(const std::string& path) {
  CheckInjectedFault("read", path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowErrno(errno, "open", path);
  }
  TrailerBytes settings{};
  try {
    ReadFullyAt(fd, path, 0, settings.data(), settings.size());
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return settings;
}

void WriteSettingsFile(const std::string& path, const TrailerBytes& settings) {
  MakeDirectories(std::filesystem::path(path).parent_path());
  ReplacingFile out(path, false);
  out.write(std::string_view(settings.data(), settings.size()));
  out.write("\n");
  out.commit();
}

}  // namespace tally
