// The printer through the print spooler's client library, loaded when first needed.
#include "platform/printer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/print_library.h"

namespace tally {
namespace {

constexpr const char* kDeviceName = "LPT1";
// How long the check for a running spooler waits on a remote one.
constexpr int kSpoolerAnswerMs = 3000;

[[noreturn]] void NoLibrary() {
  throw Failure(code::DeviceUnavailable, std::string("printer: ") + kPrintLibraryName + " is not installed");
}

// For callers that cannot go on without the library: a missing one becomes a Failure here, while
// PrinterProblemNow asks LoadPrintLibrary itself and reports it as a problem.
const PrintLibrary& Library() {
  const PrintLibrary* cups = LoadPrintLibrary();
  if (cups == nullptr) NoLibrary();
  return *cups;
}

struct Destination {
  std::string name;  // empty when there is none
  PrinterProblem problem = PrinterProblem::None;
};

// Whether anything answers where the spooler should be.
bool SpoolerAnswers(const PrintLibrary& cups) {
  // Only reachability counts: the connection is closed at once, and a job opens its own in
  // Connect. The limit is 3000 ms.
  http_t* http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                              kSpoolerAnswerMs, nullptr);
  if (http == nullptr) return false;
  cups.close(http);
  return true;
}

// A variable set to the empty string counts as unset. The answer only chooses between
// NoSuchDestination and NoDefault.
bool DestinationNamed() {
  for (const char* name : {"LPDEST", "PRINTER"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return true;
  }
  return false;
}

// The default destination as every client finds it (LPDEST, PRINTER, the
// user's and the server's default), with what keeps it from printing.
Destination DefaultDestination(const PrintLibrary& cups) {
  Destination d;
  cups_dest_t* dest = cups.getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) {
    // The library says "no default destination" whether or not a spooler runs.
    d.problem = !SpoolerAnswers(cups)  ? PrinterProblem::NoSpooler
                : DestinationNamed()   ? PrinterProblem::NoSuchDestination
                                       : PrinterProblem::NoDefault;
    return d;
  }
  // Copied now, since freeDests below releases dest. The name stays set for a stopped or refusing
  // destination, so start() still tries it; only PrinterProblemNow looks at the problem.
  d.name = dest->name;
  const char* state = cups.getOption("printer-state", dest->num_options, dest->options);
  const char* accepting = cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  // Options come as text, so the IPP state 5 (stopped) is compared as a string. Stopped wins when
  // the destination also refuses jobs, and an absent option counts as no problem.
  if (state != nullptr && std::strcmp(state, "5") == 0)
    d.problem = PrinterProblem::Stopped;
  else if (accepting != nullptr && std::strcmp(accepting, "false") == 0)
    d.problem = PrinterProblem::Refusing;
  cups.freeDests(1, dest);
  return d;
}

[[noreturn]] void Unavailable(const PrintLibrary& cups, const std::string& what) {
  const char* why = cups.lastErrorString();
  throw Failure(code::DeviceUnavailable,
                "printer " + what + (why != nullptr ? std::string(": ") + why : std::string()));
}

// One connection per job, so that a job given up can be cut off mid-document.
struct PrinterState {
  http_t* http = nullptr;
};
PrinterState& Printer() {
  static PrinterState state;
  return state;
}

// Reuses the open connection if there is one, so a restart must call Disconnect first to get a
// fresh one. It may wait 30000 ms, ten times as long as the probe in SpoolerAnswers.
http_t* Connect(const PrintLibrary& cups) {
  PrinterState& p = Printer();
  if (p.http == nullptr)
    p.http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, 30000, nullptr);
  return p.http;
}

void Disconnect() {
  PrinterState& p = Printer();
  // The pointer is nulled as it is handed over, so the next Connect opens a new connection instead
  // of using a closed one.
  if (p.http != nullptr) Library().close(std::exchange(p.http, nullptr));
}

}  // namespace

// The destination is asked for afresh on each call; only the library's load is remembered.
PrinterProblem PrinterProblemNow() {
  const PrintLibrary* cups = LoadPrintLibrary();
  if (cups == nullptr) return PrinterProblem::NoPrintingLibrary;
  return DefaultDestination(*cups).problem;
}

const char* PrinterProblemText(PrinterProblem problem) {
  switch (problem) {
    case PrinterProblem::None: return "";
    case PrinterProblem::NoPrintingLibrary: return "Printing needs libcups2: apt install libcups2";
    case PrinterProblem::NoSpooler: return "No print spooler runs: systemctl start cups";
    case PrinterProblem::NoDefault: return "No default printer: lpoptions -d NAME sets it.";
    case PrinterProblem::NoSuchDestination: return "LPDEST or PRINTER names no such printer.";
    case PrinterProblem::Stopped: return "The printer is stopped: cupsenable starts it.";
    case PrinterProblem::Refusing: return "The printer refuses jobs: see cupsaccept.";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

// Clearing open_ in other is what keeps its destructor from cancelling the job that moved here:
// cancel() returns at once when nothing is open.
PrintJob::PrintJob(PrintJob&& other) noexcept
    : open_(std::exchange(other.open_, false)),
      broken_(std::exchange(other.broken_, false)),
      jobId_(std::exchange(other.jobId_, 0)),
      destination_(std::move(other.destination_)),
      title_(std::move(other.title_)),
      sent_(std::move(other.sent_)) {}

PrintJob& PrintJob::operator=(PrintJob&& other) noexcept {
  if (this != &other) {
    cancel();
    open_ = std::exchange(other.open_, false);
    broken_ = std::exchange(other.broken_, false);
    jobId_ = std::exchange(other.jobId_, 0);
    destination_ = std::move(other.destination_);
    title_ = std::move(other.title_);
    sent_ = std::move(other.sent_);
  }
  return *this;
}

PrintJob::~PrintJob() { cancel(); }

void PrintJob::open(const std::string& title) {
  cancel();
  title_ = title;
  sent_.clear();
  start();
  // Set only after start() returns: if that throws, the job stays closed and write() refuses text.
  open_ = true;
}

void PrintJob::start() {
  CheckInjectedFault("print", kDeviceName);
  const PrintLibrary& cups = Library();
  // An id is still set here only when write() or finish() restarts a broken job. The old job is
  // cancelled before the new one is created, so that its partial text is not left beside the full
  // copy.
  if (jobId_ != 0) {
    Disconnect();
    cups.cancelJob(CUPS_HTTP_DEFAULT, destination_.c_str(), jobId_, 0);
    jobId_ = 0;
  }
  // Looked up again on a restart, so the resent job goes to whatever the default is by then.
  destination_ = DefaultDestination(cups).name;
  if (destination_.empty()) Unavailable(cups, "has no destination");
  http_t* http = Connect(cups);
  if (http == nullptr) Unavailable(cups, "spooler cannot be reached");
  jobId_ = cups.createJob(http, destination_.c_str(), title_.c_str(), 0, nullptr);
  if (jobId_ == 0) {
    Disconnect();
    Unavailable(cups, destination_ + " refused the job");
  }
  // The final 1 marks this as the job's last document. CONTINUE means the spooler is ready for the
  // data.
  if (cups.startDocument(http, destination_.c_str(), jobId_, title_.c_str(), CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    // The job already exists at the spooler, so it is cancelled rather than left there without a
    // document.
    cups.cancelJob(CUPS_HTTP_DEFAULT, destination_.c_str(), jobId_, 0);
    Disconnect();
    jobId_ = 0;
    Unavailable(cups, destination_ + " refused the document");
  }
  broken_ = false;
}

// sent_ holds only pieces whose write succeeded. With "AB" sent, a failing write("C") sets broken_
// and leaves sent_ at "AB"; calling write("C") again starts a new job, sends "AB", then "C", and
// sent_ becomes "ABC". The caller therefore repeats just the piece that failed.
void PrintJob::write(std::string_view utf8) {
  if (!open_) throw Failure(code::BadFileNameOrNumber, "write to the printer before it was opened");
  CheckInjectedFault("print", kDeviceName);
  const PrintLibrary& cups = Library();
  if (broken_) {
    // The spooler dropped the job: a new one gets everything again.
    start();
    if (!sent_.empty() &&
        cups.writeRequestData(Printer().http, sent_.data(), sent_.size()) != HTTP_STATUS_CONTINUE) {
      broken_ = true;
      throw Failure(code::DeviceFault, "printer write failed");
    }
  }
  // finish() passes an empty piece to get the restart and resend above and nothing more.
  if (utf8.empty()) return;
  if (cups.writeRequestData(Printer().http, utf8.data(), utf8.size()) != HTTP_STATUS_CONTINUE) {
    broken_ = true;
    const int err = cups.error(Printer().http);
    throw Failure(err == ETIMEDOUT ? code::DeviceTimeout : code::DeviceFault, "printer write failed");
  }
  sent_.append(utf8);
}

void PrintJob::finish() {
  if (!open_) return;
  CheckInjectedFault("print", kDeviceName);
  const PrintLibrary& cups = Library();
  if (broken_) write({});
  // Statuses up to this one are IPP's successes. On a higher one open_ stays true, so finish() can
  // be called again and sends the whole text in a new job.
  if (cups.finishDocument(Printer().http, destination_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    broken_ = true;
    throw Failure(code::DeviceFault, std::string("printer job failed: ") + cups.lastErrorString());
  }
  open_ = false;
  // start() cancels a job whose id is still set, so without this the next open() would cancel the
  // job just handed over.
  jobId_ = 0;
  sent_.clear();
  Disconnect();
}

void PrintJob::cancel() noexcept {
  if (!open_) return;
  open_ = false;
  // Only an open job needs the library, and an open job had it.
  const PrintLibrary* cups = LoadPrintLibrary();
  // Cutting the connection mid-document aborts it; the job itself goes too.
  if (Printer().http != nullptr && cups != nullptr) cups->close(std::exchange(Printer().http, nullptr));
  // Sent over the library's default connection, as the job's own is closed by now.
  if (jobId_ != 0 && cups != nullptr) cups->cancelJob(CUPS_HTTP_DEFAULT, destination_.c_str(), jobId_, 0);
  jobId_ = 0;
  sent_.clear();
}

}  // namespace tally
