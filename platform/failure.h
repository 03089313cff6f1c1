#pragma once
// A failed DOS service. The code is the one the run-time error handler
// classifies (53 file not found, 61 disk full, 71 disk not ready, ...).
#include <stdexcept>
#include <cstddef>
#include <string>
#include <utility>

namespace tally {

namespace code {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int DeviceTimeout = 24;
inline constexpr int DeviceFault = 25;
inline constexpr int OutOfPaper = 27;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int DeviceIoError = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadRecordNumber = 63;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int DiskMediaError = 72;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace code

class Failure : public std::runtime_error {
 public:
  Failure(int code, const std::string& what, std::string reason = "")
      : std::runtime_error(what), code_(code), reason_(std::move(reason)) {}
  int code() const { return code_; }
  // The cause and the way out in the user's terms, for the status line
  // beside the handler's dialog (at most kReasonWidth characters); empty
  // when the dialog says enough.
  const std::string& reason() const { return reason_; }

 private:
  int code_;
  std::string reason_;
};

inline constexpr std::size_t kReasonWidth = 47;
// A path cut in its middle ("/media/../sdb1") to at most `room` characters.
std::string ShortenedPath(const std::string& path, std::size_t room);

// The failure code of an errno value (ENOENT 53, ENOSPC 61, EACCES 70 ...);
// anything unlisted is 57, a device input/output error.
int FailureCodeOfErrno(int err);

// Throws Failure for errno `err`, naming the operation and the file.
[[noreturn]] void ThrowErrno(int err, const std::string& operation, const std::string& name);
// As ThrowErrno for a failure on host file `path`: a missing file whose
// directory is missing too is "path not found" (76), as DOS told them apart;
// a folder that refuses to be written is named in the reason.
[[noreturn]] void ThrowFileErrno(int err, const std::string& operation, const std::string& name,
                                 const std::string& path);

}  // namespace tally
