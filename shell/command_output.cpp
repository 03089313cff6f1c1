/*
 * Delivers a command's finished bytes to standard output, to a regular file that is replaced, or
 * straight into a FIFO or device, and reports refusals on err with a false result. A named target
 * is first checked against the program's own files, then its type picks the route. The collection
 * lock is a separate step, for the caller to take before reading the data.
 */
#include "shell/command_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/executable.h"
#include "platform/failure.h"
#include "platform/program_files.h"
#include "platform/replacing_file.h"
#include "shell/services/shell_state.h"

namespace tally {

std::optional<std::string> OutputFileArgument(const std::string& arg) {
  if (arg.empty() || arg == "-") return std::nullopt;
  return arg;
}

namespace {

// "./" keeps a name such as "A:X" the user's own file, not a drive.
std::string LiteralPath(const std::string& file) { return file[0] == '/' ? file : "./" + file; }

// The open has no O_CREAT or O_TRUNC, because the caller has already seen the target exist.
void WriteToDevice(const std::string& path, std::string_view bytes) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowErrno(errno, "open", path);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The errno is saved before close can overwrite it; a write that takes zero bytes sets none,
      // so it counts as ENOSPC.
      const int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ThrowErrno(err, "write", path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, "close", path);
}

}  // namespace

std::string OwnOutputFileFault(const std::string& file) {
  if (file.empty()) return "";
  const std::string program = Shell().executablePath.empty() ? ExecutablePath() : Shell().executablePath;
  // For "That is a data file. Type another name." find gives 19, so 20 characters stay, full stop
  // included.
  const std::string reason = OwnFileReason(LiteralPath(file), program);
  // The reason's first sentence: the dialog's "Type another name." is no advice here.
  return reason.empty() ? "" : file + ": " + reason.substr(0, reason.find(". ") + 1);
}

bool WriteCommandOutput(const std::optional<std::string>& file, std::string_view bytes, std::ostream& out,
                        std::ostream& err) {
  if (!file) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a failure that buffering would hide until after success was
    // reported.
    if (out.flush()) return true;
    err << "tally: the output could not be written to standard output\n";
    return false;
  }
  try {
    if (const std::string fault = OwnOutputFileFault(*file); !fault.empty()) {
      err << "tally: " << fault << " Nothing was written.\n";
      return false;
    }
    struct stat st {};
    const std::string path = LiteralPath(*file);
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "write", *file);
    // A path that stat cannot find skips this branch and is created through ReplacingFile below.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      // Not a file that can be replaced (a FIFO, /dev/stdout ...): written as it is.
      WriteToDevice(path, bytes);
      return true;
    }
    ReplacingFile f(path, false);
    f.write(bytes);
    f.commit();
  } catch (const Failure& failure) {
    err << "tally: " << failure.what() << "\n";
    return false;
  }
  return true;
}

// The lock object belongs to the caller, so the lock can outlast this call.
bool LockForOutput(CollectionLock& lock, const char* dataFile, const char* collectionName, std::ostream& err) {
  if (lock.take(dataFile)) return true;
  err << "tally: " << collectionName << " is open in another Tallyhold; leave it there first. "
      << "Nothing was written.\n";
  return false;
}

}  // namespace tally
