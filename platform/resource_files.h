#pragma once
// The program's own files (TALLY.HLP, TALLY.API, the manuals): beside the
// data in the current directory, as the program always kept them, or else
// in the data directory of an installed copy (share/tallyhold beside bin/).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tally {

// The installed data directory, found from the running executable's path;
// empty when that path is unknown.
std::string InstalledDataDirectory();
// The data directory an installation keeps beside the executable's bin/
// (whether or not it exists); empty for a path without a directory.
std::string DataDirectoryBeside(const std::string& executable);
// Where a resource file is read from: the bare name when it lies in the
// current directory, else its path in dataDirectory when it lies there, else
// the bare name (so a missing file is reported by the name it always had).
std::string ResourcePath(const std::string& name,
                         const std::string& dataDirectory = InstalledDataDirectory());
// The directory a resource file was found in: "." or dataDirectory. The
// program copy takes "TALLY.*" and the manuals from there.
std::string ResourceDirectory(const std::string& name,
                              const std::string& dataDirectory = InstalledDataDirectory());

// The folders a resource file is looked for in, as full paths: the current
// directory, then the installed data directory (when one is known).
std::vector<std::string> ResourceFolders(
    const std::string& dataDirectory = InstalledDataDirectory());
// The whole of resource file `name`, found as ResourcePath finds it, read
// once and kept: a later call costs one look at the file and reads it again
// only when it changed on disk (another file under the name, or its size or
// times differ). Null when it is missing; throws Failure as ReadWholeFile
// does when it cannot be read. What a caller holds stays valid after a reload.
std::shared_ptr<const std::vector<std::uint8_t>> ResourceBytes(
    const std::string& name, const std::string& dataDirectory = InstalledDataDirectory());

// Where the program's own files are taken from for the program copy and the
// manuals print: wherever TALLY.HLP was found.
std::string ProgramFilesDirectory();
// name inside directory; the bare name for ".".
std::string InDirectory(const std::string& directory, const std::string& name);

}  // namespace tally
