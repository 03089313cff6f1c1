// SplitFileName: a DOS path taken apart into drive, directory, name and extension.
#include "platform/dos_files.h"

namespace tally {

FileNameParts SplitFileName(std::string_view path) {
  FileNameParts parts;
  if (path.size() >= 2 && path[1] == ':') {
    parts.drive = std::string(path.substr(0, 2));
    path.remove_prefix(2);
  }
  const std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, slash + 1));
    path.remove_prefix(slash + 1);
  }
  // "." and ".." name directories, not an empty name with an extension.
  const std::size_t dot = (path == "." || path == "..") ? std::string_view::npos : path.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(path);
  } else {
    parts.name = std::string(path.substr(0, dot));
    parts.extension = std::string(path.substr(dot));
  }
  return parts;
}

}  // namespace tally
