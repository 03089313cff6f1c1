/*
 * Runs a private cupsd for the test process and drives it with the ordinary CUPS command-line
 * tools. The constructor lays out a server root, writes both configuration files and the backend
 * script, sets the client environment, starts the daemon and then adds the queue. Jobs pass
 * through the backend into one output file, which printed() reads back. Because all tests in the
 * process share the one object, a test calls reset() first and waitForJobs() before it looks at
 * the output.
 */
#include "tests/support/test_spooler.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace tally::testing {
namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The tools' chatter stays out of the test output; their status tells.
int Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow the strings in argv, which outlive the spawn call; posix_spawnp wants
  // non-const pointers and a null at the end.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // Only standard output is redirected, so error messages still reach the test log.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int err = posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (err != 0) throw std::runtime_error("cannot start " + argv[0]);
  return pid;
}

int Wait(int pid) {
  int status = 0;
  // A signal can interrupt waitpid before the child ends, so EINTR means wait again.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit status; -1 keeps it from passing for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The backend: without arguments it names its device; with them it appends
// the job (from its file argument or standard input) to its device's path.
constexpr const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct tallytest "Unknown" "Tallyhold test output"'; exit 0; fi
out="${DEVICE_URI#tallytest:}"
if [ $# -ge 6 ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
)";

}  // namespace

TestSpooler& TestSpooler::Get() {
  static TestSpooler spooler;
  return spooler;
}

TestSpooler::TestSpooler() {
  std::string dir = (fs::temp_directory_path() / "tally-spool-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) throw std::runtime_error("no spooler directory");
  root_ = dir;
  // mkdtemp creates the directory with mode 0700, but the configuration runs jobs as user lp, who
  // must be able to enter it.
  fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "bin", "bin/backend"})
    fs::create_directories(root_ / sub);
  // ServerBin will point at this bin directory, so the system's other CUPS helpers are linked in.
  // The backend folder is left out, which makes tallytest the only backend on offer.
  for (const auto& entry : fs::directory_iterator("/usr/lib/cups")) {
    if (entry.path().filename() == "backend") continue;
    fs::create_symlink(entry.path(), root_ / "bin" / entry.path().filename());
  }
  const fs::path backend = root_ / "bin/backend/tallytest";
  WriteText(backend, kBackend);
  // Mode 0700: the spooler runs it as its owner, who may write the output.
  fs::permissions(backend, fs::perms::owner_all);
  output_ = root_ / "printed.prn";
  const fs::path socket = root_ / "cups.sock";
  const std::string r = root_.string();
  WriteText(root_ / "conf/cups-files.conf",
            "FileDevice Yes\nServerRoot " + r + "/conf\nServerBin " + r + "/bin\nRequestRoot " + r +
                "/spool\nTempDir " + r + "/tmp\nCacheDir " + r + "/cache\nStateDir " + r +
                "/state\nAccessLog " + r + "/log/access_log\nErrorLog " + r +
                "/log/error_log\nPageLog " + r + "/log/page_log\nPrintcap " + r +
                "/printcap\nUser lp\nGroup lp\nSystemGroup root\n");
  WriteText(root_ / "conf/cupsd.conf",
            "Listen " + socket.string() +
                "\nBrowsing No\nWebInterface No\nLogLevel warn\n"
                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
                "</Policy>\n");
  ::setenv("CUPS_SERVER", socket.c_str(), 1);
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
  // The configuration files and CUPS_SERVER must be in place by now: cupsd reads the former, and
  // lpstat and lpadmin find the daemon through the latter.
  launch();
  run({"lpadmin", "-p", kQueue, "-E", "-v", "tallytest:" + output_.string()});
  run({"lpadmin", "-d", kQueue});
}

void TestSpooler::launch() {
  const std::string r = root_.string();
  pid_ = Spawn({"/usr/sbin/cupsd", "-f", "-c", r + "/conf/cupsd.conf", "-s",
                r + "/conf/cups-files.conf"});
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    // The cheap test for the socket comes first, so lpstat is not spawned on every 5 ms round.
    if (fs::exists(root_ / "cups.sock") && Wait(Spawn({"lpstat", "-r"})) == 0) return;
    if (std::chrono::steady_clock::now() > until) throw std::runtime_error("cupsd did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void TestSpooler::halt() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Reaping the daemon here means restart() launches the next one only after the old one has
  // ended. Setting pid_ to -1 then turns a second halt(), such as the destructor's, into a no-op.
  Wait(pid_);
  pid_ = -1;
}

void TestSpooler::restart() {
  halt();
  launch();
}

TestSpooler::~TestSpooler() {
  halt();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void TestSpooler::run(std::initializer_list<std::string> argv) const {
  if (Wait(Spawn(std::vector<std::string>(argv))) != 0)
    throw std::runtime_error("spooler command failed: " + *argv.begin());
}

void TestSpooler::reset() {
  // Cancelling comes before enabling, or jobs held by an earlier stop() would print now. The
  // output is removed only after the wait, when no job can still append to it.
  run({"cancel", "-a", kQueue});
  start();
  accept();
  waitForJobs();
  std::error_code ec;
  fs::remove(output_, ec);
  // completedJobs() subtracts this baseline, so it must be zero while the new one is taken: with
  // an old baseline of 3 and 5 jobs finished, the call would give 2 instead of 5.
  completedBefore_ = 0;
  completedBefore_ = completedJobs();
}

// The spooler forgets its default only with the queue that is the default:
// a spare one takes the part and goes.
void TestSpooler::dropDefault() {
  run({"lpadmin", "-p", "TALLYSPARE", "-E", "-v", "tallytest:/dev/null"});
  run({"lpadmin", "-d", "TALLYSPARE"});
  run({"lpadmin", "-x", "TALLYSPARE"});
}
void TestSpooler::restoreDefault() { run({"lpadmin", "-d", kQueue}); }

void TestSpooler::stop() { run({"cupsdisable", kQueue}); }
void TestSpooler::start() { run({"cupsenable", kQueue}); }
void TestSpooler::reject() { run({"cupsreject", kQueue}); }
void TestSpooler::accept() { run({"cupsaccept", kQueue}); }

void TestSpooler::waitForJobs() const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    cups_job_t* jobs = nullptr;
    // A failed query returns a negative count, which is not zero, so the loop tries again until
    // the ten seconds are up.
    const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    if (active == 0) return;
    if (std::chrono::steady_clock::now() > until) throw std::runtime_error("jobs still pending");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int TestSpooler::completedJobs() const {
  cups_job_t* jobs = nullptr;
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_COMPLETED);
  int done = 0;
  // The completed list also holds cancelled and aborted jobs, such as those reset() cancels, so
  // the state is checked for each.
  for (int i = 0; i < n; ++i)
    if (jobs[i].state == IPP_JSTATE_COMPLETED) ++done;
  cupsFreeJobs(n, jobs);
  return done - completedBefore_;
}

std::string TestSpooler::server() const { return (root_ / "cups.sock").string(); }

std::string TestSpooler::printed() const {
  // After reset() the file does not exist until a job prints; the result is then an empty string.
  std::ifstream in(output_, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tally::testing
