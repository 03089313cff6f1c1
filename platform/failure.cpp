#include "platform/failure.h"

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

}  // namespace tally
