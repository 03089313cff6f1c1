/*
 * Turns errno values into thrown Failures that carry a numeric code, a message and sometimes a
 * short reason. ThrowErrno does the plain case. ThrowFileErrno first looks at the host path, to
 * name the folder in a refusal or to tell a missing directory from a missing file, and leaves the
 * rest to ThrowErrno.
 */
#include "platform/failure.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tally {

int FailureCodeOfErrno(int err) {
  switch (err) {
    case ENOENT: return code::FileNotFound;
    case ENOTDIR: return code::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return code::PermissionDenied;
    case EEXIST:
    case ENOTEMPTY: return code::FileAlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return code::DiskFull;
    case EMFILE:
    case ENFILE: return code::TooManyFiles;
    case EIO: return code::DeviceIoError;
    case ENAMETOOLONG: return code::BadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return code::DiskNotReady;
    case ENOMEM: return code::OutOfMemory;
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case EXDEV: return code::PathFileAccessError;
    default: return code::DeviceIoError;
  }
}

void ThrowErrno(int err, const std::string& operation, const std::string& name) {
  throw Failure(FailureCodeOfErrno(err), operation + " " + name + ": " + std::strerror(err));
}

std::string ShortenedPath(const std::string& path, std::size_t room) {
  if (path.size() <= room) return path;
  // Too narrow for both ends and the dots, so only the last characters are kept.
  if (room < 6) return path.substr(path.size() - room);
  // The start says where it hangs, the end which folder it is.
  const std::size_t tail = (room - 2) * 2 / 3;
  // With room 20 the tail is 18 * 2 / 3 = 12 and the head 6: 6 + 2 + 12 fills the room exactly.
  return path.substr(0, room - 2 - tail) + ".." + path.substr(path.size() - tail);
}

namespace {

// The folder of a host path as the user knows it: absolute.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  // realpath allocates its result, hence the free; when it fails the folder stays as spelled.
  if (char* real = ::realpath(folder.c_str(), nullptr)) {
    folder = real;
    std::free(real);
  }
  return folder;
}

}  // namespace

void ThrowFileErrno(int err, const std::string& operation, const std::string& name,
                    const std::string& path) {
  if (err == EACCES || err == EROFS || err == EPERM) {
    const std::string lead = err == EROFS ? "Read-only folder: " : "No permission in folder ";
    // The lead counts against kReasonWidth: its 18 characters for a read-only folder leave 29 of
    // 47 for the path.
    throw Failure(FailureCodeOfErrno(err), operation + " " + name + ": " + std::strerror(err),
                  lead + ShortenedPath(FolderOf(path), kReasonWidth - lead.size()));
  }
  if (err == ENOENT) {
    const std::size_t slash = path.find_last_of('/');
    // A bare name lies in the current directory and a slash at 0 means the root, so neither is
    // checked.
    if (slash != std::string::npos && slash != 0) {
      struct stat st {};
      const std::string directory = path.substr(0, slash);
      if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Failure(code::PathNotFound, operation + " " + name + ": path not found");
    }
  }
  ThrowErrno(err, operation, name);
}

}  // namespace tally
