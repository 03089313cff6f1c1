// The printer through the print spooler's client library.
#include "platform/printer.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/failure.h"
#include "platform/fault_injection.h"

namespace tally {
namespace {

constexpr const char* kDeviceName = "LPT1";

// The default destination as every client finds it (LPDEST, PRINTER, the
// user's and the server's default); empty when there is none.
std::string DefaultDestination(bool* ready) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (dest == nullptr) {
    if (ready != nullptr) *ready = false;
    return {};
  }
  std::string name = dest->name;
  if (ready != nullptr) {
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool stopped = state != nullptr && std::strcmp(state, "5") == 0;
    const bool accepts = accepting == nullptr || std::strcmp(accepting, "false") != 0;
    *ready = !stopped && accepts;
  }
  cupsFreeDests(1, dest);
  return name;
}

[[noreturn]] void Unavailable(const std::string& what) {
  const char* why = cupsLastErrorString();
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

http_t* Connect() {
  PrinterState& p = Printer();
  if (p.http == nullptr) {
    p.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000,
                          nullptr);
  }
  return p.http;
}

void Disconnect() {
  PrinterState& p = Printer();
  if (p.http != nullptr) httpClose(std::exchange(p.http, nullptr));
}

}  // namespace

bool PrinterReady() {
  bool ready = false;
  DefaultDestination(&ready);
  return ready;
}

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
  open_ = true;
}

void PrintJob::start() {
  CheckInjectedFault("print", kDeviceName);
  if (jobId_ != 0) {
    Disconnect();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), jobId_, 0);
    jobId_ = 0;
  }
  destination_ = DefaultDestination(nullptr);
  if (destination_.empty()) Unavailable("has no destination");
  http_t* http = Connect();
  if (http == nullptr) Unavailable("spooler cannot be reached");
  jobId_ = cupsCreateJob(http, destination_.c_str(), title_.c_str(), 0, nullptr);
  if (jobId_ == 0) {
    Disconnect();
    Unavailable(destination_ + " refused the job");
  }
  if (cupsStartDocument(http, destination_.c_str(), jobId_, title_.c_str(), CUPS_FORMAT_TEXT, 1) !=
      HTTP_STATUS_CONTINUE) {
    cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), jobId_, 0);
    Disconnect();
    jobId_ = 0;
    Unavailable(destination_ + " refused the document");
  }
  broken_ = false;
}

void PrintJob::write(std::string_view utf8) {
  if (!open_) throw Failure(code::BadFileNameOrNumber, "write to the printer before it was opened");
  CheckInjectedFault("print", kDeviceName);
  if (broken_) {
    // The spooler dropped the job: a new one gets everything again.
    start();
    if (!sent_.empty() &&
        cupsWriteRequestData(Printer().http, sent_.data(), sent_.size()) != HTTP_STATUS_CONTINUE) {
      broken_ = true;
      throw Failure(code::DeviceFault, "printer write failed");
    }
  }
  if (utf8.empty()) return;
  if (cupsWriteRequestData(Printer().http, utf8.data(), utf8.size()) != HTTP_STATUS_CONTINUE) {
    broken_ = true;
    const int err = httpError(Printer().http);
    throw Failure(err == ETIMEDOUT ? code::DeviceTimeout : code::DeviceFault, "printer write failed");
  }
  sent_.append(utf8);
}

void PrintJob::finish() {
  if (!open_) return;
  CheckInjectedFault("print", kDeviceName);
  if (broken_) write({});
  if (cupsFinishDocument(Printer().http, destination_.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    broken_ = true;
    throw Failure(code::DeviceFault, std::string("printer job failed: ") + cupsLastErrorString());
  }
  open_ = false;
  jobId_ = 0;
  sent_.clear();
  Disconnect();
}

void PrintJob::cancel() noexcept {
  if (!open_) return;
  open_ = false;
  // Cutting the connection mid-document aborts it; the job itself goes too.
  Disconnect();
  if (jobId_ != 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), jobId_, 0);
  jobId_ = 0;
  sent_.clear();
}

}  // namespace tally
