// The opened report output: the lines gathered as UTF-8 into large blocks
// and handed to the sink, each delivery a step of its own for the error
// handler.
#include <string>

#include "output/esc_poll.h"
#include "output/output_text.h"
#include "output/page_sequences.h"
#include "output/report_channel.h"
#include "output/report_sink.h"
#include "shell/services/error_handler.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

// A block is delivered when it holds this much: a 1000-record report is a
// handful of writes, and Esc still stops it within a block.
constexpr std::size_t kBlockBytes = 64 * 1024;

struct ReportOutput {
  bool open = false;
  ReportSink sink;
  std::string pending;  // gathered, not yet delivered
  const char* closedNotice = nullptr;
};

ReportOutput& Output() {
  static ReportOutput output;
  return output;
}

void Deliver() {
  ReportOutput& out = Output();
  if (!out.open || out.pending.empty()) return;
  Attempt([&] { WriteReportSink(out.sink, out.pending); });
  out.pending.clear();
}

void Gathered() {
  if (Output().pending.size() >= kBlockBytes) Deliver();
}

void Send(std::string_view controls) {
  ReportOutput& out = Output();
  if (!out.open) return;
  out.pending.append(controls);
  Gathered();
}

}  // namespace

void OpenReportOutput(const ReportChoice& choice) {
  AbandonReportOutput();
  SetIdleTimer(1);
  ResetOutputEscPoll();
  if (choice.printingNotice != nullptr) WriteScreenStatus(choice.printingNotice);
  WriteScreenStatus(choice.printingStatus != nullptr ? choice.printingStatus
                                                          : "Printing.....  Press <Esc> to cancel.");
  SetScreenCursor(1, 1, false);
  UpdateScreen();

  ReportOutput& out = Output();
  out.pending.clear();
  out.pending.reserve(kBlockBytes + kBlockBytes / 4);
  out.closedNotice = choice.closedNotice;
  out.open = Attempt([&] { OpenReportSink(out.sink, choice); });
}

void OpenReportCapture(std::string& text) {
  AbandonReportOutput();
  ReportOutput& out = Output();
  out.pending.clear();
  out.sink.kind = ReportSinkKind::Text;
  out.sink.text = &text;
  out.closedNotice = nullptr;
  out.open = true;
}

void WriteReportLine(std::string_view text) {
  ReportOutput& out = Output();
  if (!out.open) return;
  AppendFieldText(out.pending, text);
  out.pending += "\r\n";
  Gathered();
}

void WriteFullPageEnd() { Send(kFullPageEnd); }
void WriteShortPageEnd() { Send(kShortPageEnd); }
void WriteGroupGap() { Send(kGroupGap); }

bool ReportEscPressed() {
  // The command line has no keyboard to ask.
  if (Output().sink.kind == ReportSinkKind::Text || !OutputEscPressed()) return false;
  CloseReportOutput();
  return true;
}

void FlushReportOutput() { Deliver(); }

void CloseReportOutput() {
  ReportOutput& out = Output();
  if (!out.open) return;
  try {
    WriteFullPageEnd();
    Deliver();
    if (!Attempt([&] { FinishReportSink(out.sink); })) AbandonReportOutput();
    else if (out.closedNotice != nullptr) PostStatusNotice(out.closedNotice);
  } catch (...) {
    AbandonReportOutput();  // Cancel in the handler, or the program ending
    throw;
  }
  out.open = false;
}

void AbandonReportOutput() noexcept {
  ReportOutput& out = Output();
  CancelReportSink(out.sink);
  out.pending.clear();
  out.open = false;
}

bool ReportOutputOpen() { return Output().open; }

}  // namespace tally
