// The opened report output: the printer's job or the report file, written
// one line at a time, each write a step of its own for the error handler.
#include <string>
#include <utility>

#include "output/esc_poll.h"
#include "output/page_sequences.h"
#include "output/printer_text.h"
#include "output/report_channel.h"
#include "platform/printer.h"
#include "platform/replacing_file.h"
#include "shell/services/error_handler.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr const char* kCrLf = "\r\n";

struct ReportOutput {
  bool open = false;
  bool toPrinter = false;
  PrintJob job;
  // A report file is written beside its name and takes it over at the close,
  // so an output cancelled half-way leaves the old file as it was.
  ReplacingFile file;
};

ReportOutput& Output() {
  static ReportOutput output;
  return output;
}

void Send(std::string_view bytes) {
  ReportOutput& out = Output();
  if (!out.open) return;
  Attempt([&] {
    if (out.toPrinter) {
      out.job.write(PrinterText(bytes));
    } else {
      out.file.write(bytes);
    }
  });
}

}  // namespace

void OpenReportOutput(const ReportChoice& choice) {
  AbandonReportOutput();
  SetIdleTimer(1);
  // 47, not 48: the weekday starts at column 49.
  if (choice.printingNotice != nullptr) WriteStatusText(2, 47, choice.printingNotice);
  WriteStatusText(2, 47, "Printing.....  Press <Esc> to cancel.");
  SetScreenCursor(1, 1, false);
  UpdateScreen();

  ReportOutput& out = Output();
  out.toPrinter = choice.options.destination == 1;
  out.open = Attempt([&] {
    if (out.toPrinter) {
      out.job.open("Tallyhold report");
    } else {
      out.file = ReplacingFile(ReportFileName(choice.options), choice.mode == OutputMode::Append);
    }
  });
}

void WriteReportLine(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\0') c = ' ';
  line += kCrLf;
  Send(line);
}

void WriteFullPageEnd() { Send(kFullPageEnd); }
void WriteShortPageEnd() { Send(kShortPageEnd); }
void WriteGroupGap() { Send(kGroupGap); }

bool ReportEscPressed() {
  if (!OutputEscPressed()) return false;
  CloseReportOutput();
  return true;
}

void CloseReportOutput() {
  ReportOutput& out = Output();
  if (!out.open) return;
  WriteFullPageEnd();
  const bool done = Attempt([&] {
    if (out.toPrinter) {
      out.job.finish();
    } else {
      out.file.commit();
    }
  });
  if (!done) AbandonReportOutput();
  out.open = false;
}

void AbandonReportOutput() noexcept {
  ReportOutput& out = Output();
  out.job.cancel();
  out.file.discard();
  out.open = false;
}

bool ReportOutputOpen() { return Output().open; }

}  // namespace tally
