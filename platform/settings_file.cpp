/*
 * Finds out whether the executable can be written, and keeps a per-user text file of settings with
 * one line a data folder. Reading and writing both take the whole file apart with ReadLines. A
 * write puts the current folder's line first, copies the others behind it and replaces the file.
 * The folder string is the key and is compared byte for byte, so both calls need the same
 * spelling, which SettingsFolder supplies.
 */
#include "platform/settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/posix_io.h"
#include "platform/replacing_file.h"

namespace tally {
namespace {

// The effective group is tested by itself because getgroups need not list it. If the second
// getgroups call fails, got is -1 and the loop does not run.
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

// By the bits, so that a copy installed read-only is not written even by
// root; access() then says no on a read-only file system, even to root.
bool ModeGrantsWrite(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // One class of bits decides, as in the kernel: an owner is judged by the owner bit alone, so
  // mode 0575 refuses the owner although the group may write.
  mode_t bit = S_IWOTH;
  if (st.st_uid == ::geteuid()) {
    bit = S_IWUSR;
  } else if (InGroup(st.st_gid)) {
    bit = S_IWGRP;
  }
  return (st.st_mode & bit) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return "";
}

// Works up to the nearest folder that exists, then makes the missing ones on the way back: for
// a/b/c first a, then a/b, then a/b/c.
void MakeDirectories(const std::filesystem::path& path) {
  const std::string dir = path.string();
  if (dir.empty() || dir == "/" || dir == ".") return;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) ThrowErrno(ENOTDIR, "make directory", dir);
    return;
  }
  MakeDirectories(path.parent_path());
  // EEXIST is no failure: another process may have made the folder since the stat.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) ThrowErrno(errno, "make directory", dir);
}

}  // namespace

bool ExecutableWritable(const std::string& given) {
  std::string path = given;
  // Links are resolved first, so that the folder tested is the real file's and not the link's.
  if (char* real = ::realpath(given.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  // The trailer goes into a copy made beside the file and renamed over it,
  // so the folder must take a new file as well.
  const std::size_t slash = path.find_last_of('/');
  // /opt/bin/tally gives /opt/bin, /tally gives / and a bare tally gives the current directory.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return ModeGrantsWrite(path) && ModeGrantsWrite(folder);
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

namespace {

// More folders than anyone keeps data in; the ones used longest ago go first.
constexpr std::size_t kMostFolders = 200;

struct SettingsLine {
  TrailerBytes settings{};
  std::string folder;  // empty: the older file's one bare line
};

// The backslash is doubled as well; otherwise a folder name holding a backslash and an n would be
// read back with a line end in it.
std::string Escaped(const std::string& folder) {
  std::string out;
  for (const char c : folder) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      // After a backslash, n becomes a line end and any other character stands for itself; a lone
      // backslash at the end of the text is kept.
      out += text[++i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

// The file's lines; none when it does not exist.
std::vector<SettingsLine> ReadLines(const std::string& path) {
  std::vector<SettingsLine> lines;
  CheckInjectedFault("read", path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return lines;
    ThrowErrno(errno, "open", path);
  }
  std::string text;
  try {
    char buffer[4096];
    for (std::uint64_t at = 0;;) {
      const std::size_t n = ReadFullyAt(fd, path, at, buffer, sizeof buffer);
      if (n == 0) break;
      text.append(buffer, n);
      at += n;
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    SettingsLine entry;
    std::copy_n(line.begin(), std::min(line.size(), kTrailerSize), entry.settings.begin());
    // With 28 characters of settings the tab is at index 28 and the folder starts at 29. A line
    // that stops at the tab has no folder and counts as bare.
    if (line.size() > kTrailerSize + 1 && line[kTrailerSize] == '\t')
      entry.folder = Unescaped(line.substr(kTrailerSize + 1));
    // A bare line counts only as the older file's one line.
    if (!entry.folder.empty() || lines.empty()) lines.push_back(entry);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string SettingsFolder() {
  std::string folder = ".";
  if (char* real = ::realpath(".", nullptr)) {
    folder = real;
    std::free(real);
  }
  return folder;
}

std::optional<TrailerBytes> ReadSettingsFile(const std::string& path, const std::string& folder) {
  const std::vector<SettingsLine> lines = ReadLines(path);
  for (const SettingsLine& line : lines)
    if (line.folder == folder) return line.settings;
  // The older file knew no folders: it is this one's, the first to ask.
  if (lines.size() == 1 && lines[0].folder.empty()) return lines[0].settings;
  return std::nullopt;
}

void WriteSettingsFile(const std::string& path, const std::string& folder,
                       const TrailerBytes& settings) {
  MakeDirectories(std::filesystem::path(path).parent_path());
  // Read before the file is replaced: if the old lines cannot be read, this throws and the other
  // folders' settings are not lost.
  std::vector<SettingsLine> lines = ReadLines(path);
  std::string text;
  const auto add = [&](const TrailerBytes& t, const std::string& f) {
    text.append(t.data(), t.size());
    text += '\t';
    text += Escaped(f);
    text += '\n';
  };
  add(settings, folder);
  // The new line counts as the first, so at most 199 older ones follow it.
  std::size_t kept = 1;
  for (const SettingsLine& line : lines) {
    // The bare line is dropped too: once one folder has written, no other folder inherits the
    // older settings. Skipping the same folder keeps it to a single line.
    if (line.folder.empty() || line.folder == folder || kept >= kMostFolders) continue;
    add(line.settings, line.folder);
    ++kept;
  }
  ReplacingFile out(path, false);
  out.write(text);
  out.commit();
}

}  // namespace tally
