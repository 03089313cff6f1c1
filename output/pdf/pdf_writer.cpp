/*
 * Makes a PDF by running a separate helper program on the report's text. PdfOfReportText finds the
 * helper, puts the text in a memory file, and starts the child with three such files as its input,
 * output and messages. It waits for the child to end before it reads anything back: the PDF after
 * a good exit, the helper's reason after a bad one. What goes wrong on the way, from a missing
 * helper to a failed system call, is reported by throwing.
 */
#include "output/pdf/pdf_writer.h"

#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/executable.h"
#include "platform/failure.h"
#include "platform/program_files.h"

#ifndef TALLY_HELPER_FROM_BIN
#define TALLY_HELPER_FROM_BIN "../libexec/tallyhold"
#endif

extern char** environ;

namespace tally {
namespace {

constexpr const char* kHelperName = kPdfWriterName;

// Closes on every way out.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

std::string FindHelper() {
  // A path set in the shared state wins and is taken as it stands; otherwise the helper is looked
  // for around the running program, and an unknown program path counts as not found.
  if (!PdfWriter().helperPath.empty()) return PdfWriter().helperPath;
  try {
    return PdfHelperOf(ExecutablePath());
  } catch (const Failure&) {
    return "";
  }
}

}  // namespace

std::string PdfHelperOf(const std::string& executable) {
  // The slash is kept, so "/usr/bin/x" gives "/usr/bin/". Without a slash, npos + 1 wraps to 0 and
  // the prefix is empty, which makes the search relative to the current directory.
  const std::string bin = executable.substr(0, executable.find_last_of('/') + 1);
  for (const std::string& path : {bin + kHelperName, bin + TALLY_HELPER_FROM_BIN "/" + kHelperName})
    if (access(path.c_str(), X_OK) == 0) return path;
  return "";
}

namespace {

// A file in memory: the helper reads its input from one and writes into
// others, so neither side can wait on a full pipe.
int MemoryFile(const char* name) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) ThrowErrno(errno, "create", name);
  return fd;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno, "write", "the report for the PDF");
    // One write may take only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    // The child's output descriptor is a duplicate of this one and shares its offset, which stands
    // after the last byte written. Reading at explicit positions from 0 needs no rewind.
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowErrno(errno, "read", "the PDF");
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// The helper's reason, without its name before it.
std::string Reason(std::string text) {
  // Without a line feed find gives npos, and the whole text stays.
  text = text.substr(0, text.find('\n'));
  const std::string prefix = std::string(kHelperName) + ": ";
  if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  return text.empty() ? "no reason given" : text;
}

// The status line beside the handler's dialog, whose number alone tells a
// user nothing about the PDF.
std::string StatusReason(const std::string& text) {
  const std::string line = "No PDF: " + text;
  // The cut leaves room for the three dots, so the line comes to exactly kReasonWidth bytes.
  return line.size() <= kReasonWidth ? line : line.substr(0, kReasonWidth - 3) + "...";
}

[[noreturn]] void NotInstalled() {
  const std::string what = std::string(kHelperName) + " (the PDF writer) is not installed";
  throw Failure(code::FileNotFound, what, what);
}

int RunHelper(const std::string& helper, const std::vector<std::string>& args, int in, int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The memory files are marked close-on-exec, but the duplicates made here are not, so the helper
  // keeps its three streams.
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  // The terminal and every file the program holds stay with the program.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // A child inherits its parent's blocked and ignored signals. The empty mask and the full default
  // set undo both; the flags below are what make the two settings count.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // These pointers lead into helper and args, which must stay unchanged until the spawn returns.
  // The list has to end with a null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(helper.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, helper.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error number instead of setting errno.
  if (started == ENOENT) NotInstalled();
  if (started != 0)
    throw Failure(FailureCodeOfErrno(started), "start " + helper + ": " + std::strerror(started),
                  StatusReason(std::string(kHelperName) + " cannot be started: " + std::strerror(started)));

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) ThrowErrno(errno, "wait for", helper);
  }
  return status;
}

}  // namespace

PdfWriterState& PdfWriter() {
  static PdfWriterState state;
  return state;
}

bool IsPdfName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  // Setting bit 0x20 turns 'P' (0x50) into 'p' (0x70) and leaves 'p' as it is, so either case
  // matches.
  return tail[0] == '.' && (tail[1] | 0x20) == 'p' && (tail[2] | 0x20) == 'd' && (tail[3] | 0x20) == 'f';
}

std::string PdfOfReportText(std::string_view text, const PdfRequest& request) {
  const std::string helper = FindHelper();
  if (helper.empty()) NotInstalled();
  const Fd in(MemoryFile("report"));
  const Fd out(MemoryFile("pdf"));
  const Fd err(MemoryFile("messages"));
  WriteAll(in.fd, text);
  // WriteAll left the offset at the end, and the helper shares it: without the rewind it would
  // read an empty report.
  if (lseek(in.fd, 0, SEEK_SET) < 0) ThrowErrno(errno, "rewind", "the report for the PDF");

  std::vector<std::string> args{"--title", request.title};
  if (request.drawnBars) args.emplace_back("--bars");
  const int status = RunHelper(helper, args, in.fd, out.fd, err.fd);
  // A helper ended by a signal has no exit status and may have written no reason, so the signal's
  // number is told instead.
  if (WIFSIGNALED(status)) {
    const std::string what = std::string(kHelperName) + " ended by signal " + std::to_string(WTERMSIG(status));
    throw Failure(code::DeviceIoError, what, StatusReason(what));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string reason = Reason(ReadAll(err.fd));
    throw Failure(code::DeviceIoError, "the PDF could not be made: " + reason, StatusReason(reason));
  }
  return ReadAll(out.fd);
}

}  // namespace tally
