// Whole-file services on DOS names: existence, read, delete, rename, copy.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/posix_io.h"
#include "platform/replacing_file.h"

namespace tally {
namespace {

// A missing source is "file not found"; a missing directory on either side "path not found".
[[noreturn]] void RenameFailed(int err, const std::string& from, const std::string& to,
                               const std::string& source, const std::string& target) {
  const std::string what = from + " to " + to;
  struct stat st {};
  if (err == ENOENT && ::lstat(source.c_str(), &st) == 0) ThrowFileErrno(err, "rename", what, target);
  ThrowFileErrno(err, "rename", what, source);
}

}  // namespace

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  try {
    struct stat st {};
    return ::stat(HostPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
  } catch (const Failure&) {
    return false;  // a drive that is not ready holds no files
  }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& name) {
  DosFile file(name, DosFile::Mode::Read);
  const std::uint64_t length = file.length();
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    throw Failure(code::OutOfMemory, "no memory to read " + name);
  } catch (const std::length_error&) {
    throw Failure(code::OutOfMemory, "no memory to read " + name);
  }
  bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
  return bytes;
}

void DeleteFile(const std::string& name) {
  CheckInjectedFault("delete", name);
  const std::string path = HostPath(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "delete", name);
  if (::unlink(path.c_str()) != 0) ThrowFileErrno(errno, "delete", name, path);
}

int DeleteFiles(std::string_view pattern) {
  const FileNameParts parts = SplitFileName(pattern);
  const std::string where = parts.drive + parts.directory;
  const std::string names = parts.name + parts.extension;
  int deleted = 0;
  for (const FoundFile& found : FindFiles(names, where.empty() ? "." : where)) {
    DeleteFile(where + found.name);
    ++deleted;
  }
  return deleted;
}

void ReplaceFile(const std::string& from, const std::string& to) {
  CheckInjectedFault("rename", from);
  const std::string source = HostPath(from);
  // Through a link: its target is replaced and the link stays.
  const std::string target = ThroughLinks(HostPath(to));
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
      TakeAttributes(fd, old);
      ::close(fd);
    }
  }
  if (::rename(source.c_str(), target.c_str()) == 0) {
    SyncHostDirectoryQuietly(target);
    return;
  }
  if (errno != EXDEV) RenameFailed(errno, from, to, source, target);
  // The link's target lies on another file system: the new content goes to
  // a temporary beside it first, and the one here goes once that is in place.
  ReplacingFile copy(to, false);
  const std::vector<std::uint8_t> bytes = ReadWholeFile(from);
  copy.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  copy.commit();
  DeleteFile(from);
}

void RefuseReadOnlyFile(const std::string& name) {
  const std::string path = ThroughLinks(HostPath(name));
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (::access(path.c_str(), W_OK) == 0) return;
  // A read-only file system is told by the write itself, naming the folder.
  const int err = errno;
  if (err != EACCES && err != EPERM) return;
  const std::string lead = "Read-only file ";
  throw Failure(code::PermissionDenied, "write " + name + ": " + std::strerror(err),
                lead + ShortenedPath(path, kReasonWidth - lead.size()));
}

int CopyFile(const std::string& source, const std::string& target) {
  DosFile in;
  std::vector<char> buffer;
  try {
    in = DosFile(source, DosFile::Mode::Read);
    buffer.resize(1 << 16);
  } catch (const Failure&) {
    return -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // The target's failures (drive not ready, disk full) are the error handler's;
  // a source that fails half-way is a copy not done. Either way the target
  // keeps what it held: the copy only replaces it once it is whole.
  // The program itself stays a program on the copy.
  struct stat st {};
  const unsigned mode = ::stat(HostPath(source).c_str(), &st) == 0 ? (st.st_mode & 0777) | 0666 : 0666;
  ReplacingFile out(target, false, mode);
  std::uint64_t offset = 0;
  for (;;) {
    std::size_t n = 0;
    try {
      n = in.readAt(offset, buffer.data(), buffer.size());
    } catch (const Failure&) {
      return -1;
    }
    if (n == 0) break;
    out.write(std::string_view(buffer.data(), n));
    offset += n;
  }
  out.commit();
  return 0;
}

}  // namespace tally
