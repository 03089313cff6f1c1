#pragma once
// A private print spooler for one test process: its own cupsd listening on
// a socket in a temporary directory, one default queue whose backend copies
// every job's bytes to a file. CUPS_SERVER points the program at it.
#include <filesystem>
#include <initializer_list>
#include <string>

namespace tally::testing {

class TestSpooler {
 public:
  static constexpr const char* kQueue = "TALLYTEST";

  // Started on first use, stopped when the process ends.
  static TestSpooler& Get();
  // Queue enabled and accepting, no jobs, nothing printed yet.
  void reset();
  void stop();     // cupsdisable: jobs are held, the printer is not ready
  void start();    // cupsenable
  void reject();   // cupsreject: new jobs are refused
  void accept();   // cupsaccept
  void restart();  // the daemon ended and started again: open connections break
  void halt();     // the daemon ended: no spooler runs
  void launch();   // the daemon started (again), its queues as they were
  void dropDefault();     // the spooler keeps its queue but has no default destination
  void restoreDefault();  // the queue is the default again
  // Waits until no job is pending (the printed bytes are all in the file).
  void waitForJobs() const;
  std::string printed() const;  // every job's bytes, back to back
  int completedJobs() const;  // since the last reset
  std::string server() const;  // its socket, for CUPS_SERVER of a child process

  TestSpooler(const TestSpooler&) = delete;
  TestSpooler& operator=(const TestSpooler&) = delete;
  ~TestSpooler();

 private:
  TestSpooler();
  void run(std::initializer_list<std::string> argv) const;
  std::filesystem::path root_;
  std::filesystem::path output_;
  int pid_ = -1;
  int completedBefore_ = 0;
};

}  // namespace tally::testing
