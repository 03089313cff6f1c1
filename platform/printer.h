#pragma once
// The printer "LPT1": the print spooler's default destination (LPDEST or
// PRINTER name another, as for every spooler client). A report or a
// document is one print job of plain UTF-8 text, sent as it is written.
#include <string>
#include <string_view>

namespace tally {

// The destination exists, is not stopped and accepts jobs.
bool PrinterReady();

// Failures are printer codes of the error handler: 68 when the destination
// is missing or refuses the job, 25 when a write or the end of the job fails.
class PrintJob {
 public:
  PrintJob() = default;
  PrintJob(PrintJob&& other) noexcept;
  PrintJob& operator=(PrintJob&& other) noexcept;
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  ~PrintJob();  // cancels a job not finished

  void open(const std::string& title);
  bool isOpen() const { return open_; }
  void write(std::string_view utf8);
  void finish();
  void cancel() noexcept;

 private:
  void start();
  bool open_ = false;
  bool broken_ = false;  // the spooler lost the document: a new job resends it
  int jobId_ = 0;
  std::string destination_;
  std::string title_;
  std::string sent_;
};

}  // namespace tally
