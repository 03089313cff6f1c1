// Whole-file services on bare names: existence, read, delete, rename, copy.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"

namespace tally {

bool FileExists(const std::string& name) {
  struct stat st {};
  return !name.empty() && ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& name) {
  DosFile file(name, DosFile::Mode::Read);
  const std::uint64_t length = file.length();
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    throw Failure(code::OutOfMemory, "no memory to read " + name);
  }
  bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
  return bytes;
}

void DeleteFile(const std::string& name) {
  CheckInjectedFault("delete", name);
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "delete", name);
  if (::unlink(name.c_str()) != 0) ThrowErrno(errno, "delete", name);
}

int DeleteFiles(std::string_view pattern) {
  int deleted = 0;
  for (const FoundFile& found : FindFiles(pattern)) {
    DeleteFile(found.name);
    ++deleted;
  }
  return deleted;
}

void RenameFile(const std::string& from, const std::string& to) {
  CheckInjectedFault("rename", from);
  // DOS refused to rename onto an existing name; so do we, rather than lose it.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) ThrowErrno(errno, "rename", from + " to " + to);
  // A file system without the atomic form: check, then rename.
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) ThrowErrno(EEXIST, "rename", from + " to " + to);
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno, "rename", from + " to " + to);
}

int CopyFile(const std::string& source, const std::string& target) {
  try {
    DosFile in(source, DosFile::Mode::Read);
    DosFile out(target, DosFile::Mode::Create);
    std::vector<char> buffer(1 << 16);
    std::uint64_t offset = 0;
    for (;;) {
      const std::size_t n = in.readAt(offset, buffer.data(), buffer.size());
      if (n == 0) break;
      out.writeAt(offset, buffer.data(), n);
      offset += n;
    }
    out.close();
    return 0;
  } catch (const Failure&) {
    return -1;
  }
}

}  // namespace tally
