#include "platform/failure.h"

#include <sys/stat.h>

#include <cerrno>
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

void ThrowFileErrno(int err, const std::string& operation, const std::string& name,
                    const std::string& path) {
  if (err == ENOENT) {
    const std::size_t slash = path.find_last_of('/');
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
