#include "platform/resource_files.h"

#include <cstdlib>
#include <memory>

#include "platform/dos_files.h"
#include "platform/executable.h"
#include "platform/failure.h"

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

}  // namespace

std::string DataDirectoryBeside(const std::string& executable) {
  const std::size_t slash = executable.find_last_of('/');
  if (slash == std::string::npos) return "";
  // Relative to bin/, so an installation works wherever its prefix lies.
  return executable.substr(0, slash + 1) + TALLY_DATA_FROM_BIN;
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
