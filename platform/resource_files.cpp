#include "platform/resource_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/executable.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"

#ifndef TALLY_DATA_FROM_BIN
#define TALLY_DATA_FROM_BIN "../share/tallyhold"
#endif

namespace tally {
namespace {

bool InDataDirectory(const std::string& name, const std::string& dataDirectory) {
  // Only a bare name is looked up elsewhere: a name with a drive or a
  // directory says where it lies.
  if (dataDirectory.empty() || name.empty()) return false;
  if (name.find_first_of("/\\:") != std::string::npos) return false;
  return !FileExists(name) && FileExists(dataDirectory + "/" + name);
}

std::string DataDirectoryBesideExecutable() {
  try {
    return DataDirectoryBeside(ExecutablePath());
  } catch (const Failure&) {
    return "";
  }
}

// What tells one version of a file from another.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const FileVersion& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool VersionOf(const std::string& path, FileVersion& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out = FileVersion{.device = st.st_dev, .inode = st.st_ino, .size = st.st_size, .modified = st.st_mtim,
                    .changed = st.st_ctim};
  return true;
}

struct CachedFile {
  FileVersion version;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

std::map<std::string, CachedFile>& ResourceCache() {
  static std::map<std::string, CachedFile> cache;
  return cache;
}

}  // namespace

std::string DataDirectoryBeside(const std::string& executable) {
  const std::size_t slash = executable.find_last_of('/');
  if (slash == std::string::npos) return "";
  // Relative to bin/, so an installation works wherever its prefix lies.
  return executable.substr(0, slash + 1) + TALLY_DATA_FROM_BIN;
}

std::shared_ptr<const std::vector<std::uint8_t>> ResourceBytes(const std::string& name,
                                                               const std::string& dataDirectory) {
  // Found as ResourcePath finds it, with the same look that tells the version.
  std::string path = name;
  FileVersion version;
  if (name.empty()) return nullptr;
  std::string host;
  try {
    host = HostPath(name);
  } catch (const Failure&) {
    return nullptr;  // a drive that is not ready holds no files
  }
  if (!VersionOf(host, version)) {
    if (dataDirectory.empty() || name.find_first_of("/\\:") != std::string::npos) return nullptr;
    path = dataDirectory + "/" + name;
    if (!VersionOf(path, version)) return nullptr;
  }
  // Kept bytes stand for a read: a fault made for the read still happens.
  CheckInjectedFault("open", name);
  CachedFile& cached = ResourceCache()[path];
  if (cached.bytes == nullptr || !(cached.version == version)) {
    cached.bytes = std::make_shared<const std::vector<std::uint8_t>>(ReadWholeFile(path));
    cached.version = version;
  }
  return cached.bytes;
}

std::string InstalledDataDirectory() {
  // Found once: every resource load asks, and the executable stays where it is.
  static const std::string directory = DataDirectoryBesideExecutable();
  return directory;
}

std::string ResourcePath(const std::string& name, const std::string& dataDirectory) {
  return InDataDirectory(name, dataDirectory) ? dataDirectory + "/" + name : name;
}

std::string ResourceDirectory(const std::string& name, const std::string& dataDirectory) {
  return InDataDirectory(name, dataDirectory) ? dataDirectory : ".";
}

std::vector<std::string> ResourceFolders(const std::string& dataDirectory) {
  std::vector<std::string> folders;
  for (const std::string& folder : {std::string("."), dataDirectory}) {
    if (folder.empty()) continue;
    // A folder that is not there is named as it was looked for.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr),
                                                     &std::free);
    folders.push_back(real ? std::string(real.get()) : folder);
  }
  return folders;
}

std::string ProgramFilesDirectory() { return ResourceDirectory("TALLY.HLP"); }

std::string InDirectory(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace tally
