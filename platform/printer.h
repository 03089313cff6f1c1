#pragma once
// The printer "LPT1": the print spooler's default destination (LPDEST or
// PRINTER name another, as for every spooler client). A report or a
// document is one print job of plain UTF-8 text, sent as it is written.
#include <string>
#include <string_view>

namespace tally {

// Why the printer cannot take a job now.
enum class PrinterProblem {
  None,
  NoPrintingLibrary,   // the spooler's client library is not installed
  NoSpooler,           // no spooler answers (cupsd is not running)
  NoDefault,           // the spooler has no default destination
  NoSuchDestination,   // LPDEST or PRINTER names one the spooler does not have
  Stopped,             // the destination is stopped (jobs would be held)
  Refusing,            // the destination does not accept jobs
};

PrinterProblem PrinterProblemNow();
// The destination exists, is not stopped and accepts jobs.
inline bool PrinterReady() { return PrinterProblemNow() == PrinterProblem::None; }
// The problem and the way out in one status line (at most 47 characters).
const char* PrinterProblemText(PrinterProblem problem);

// Failures are printer codes of the error handler: 68 when the destination
// is missing or refuses the job (or the client library is not installed),
// 25 when a write or the end of the job fails.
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
