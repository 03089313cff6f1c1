// The manuals "TL*.DOC" to the printer, back to back, one job each, with
// the Esc poll after every line.
#include <string>
#include <vector>

#include "output/esc_poll.h"
#include "output/page_sequences.h"
#include "output/output_text.h"
#include "output/report_channel.h"
#include "output/utilities.h"
#include "platform/dos_files.h"
#include "platform/printer.h"
#include "platform/resource_files.h"
#include "shell/services/error_handler.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr std::size_t kDocumentBlockBytes = 64 * 1024;

// The document's lines as text input gave them: without their CR LF or LF.
std::vector<std::string> DocumentLines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (const std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line += static_cast<char>(b);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// One document as one job; false when Esc ended the printing.
bool PrintDocument(const std::string& name) {
  std::vector<std::uint8_t> bytes;
  // A manual that cannot be read (and the user went on) is left out, as is an empty one.
  if (!Attempt([&] { bytes = ReadWholeFile(name); }) || bytes.empty()) return true;
  const std::vector<std::string> lines = DocumentLines(bytes);
  PrintJob job;
  if (!Attempt([&] { job.open(name); })) return true;
  ResetOutputEscPoll();
  // Sent in large blocks, each a step for the error handler.
  std::string pending;
  const auto deliver = [&] {
    if (!pending.empty()) Attempt([&] { job.write(pending); });
    pending.clear();
  };
  bool stopped = false;
  for (const std::string& line : lines) {
    AppendPrinterText(pending, line);
    pending += "\r\n";
    if (pending.size() >= kDocumentBlockBytes) deliver();
    if (OutputEscPressed()) {
      pending += kFullPageEnd;
      stopped = true;
      break;
    }
  }
  deliver();
  if (!Attempt([&] { job.finish(); })) job.cancel();
  return !stopped;
}

// The options menu waits with its usual timer again, however the print ended.
struct IdleTimerRestored {
  ~IdleTimerRestored() { SetIdleTimer(kTicksPerSecond); }
};

}  // namespace

void PrintDocumentation() {
  if (StandardDialog(" Make sure printer is on and has plenty of paper.", "Ok", "O",
                "Cancel", "C") != 1)
    return;
  if (!CheckPrinter()) return;
  const IdleTimerRestored restored;
  SetIdleTimer(1);
  const std::string from = ProgramFilesDirectory();
  const std::vector<FoundFile> files = FindFiles("TL*.DOC", from);
  if (files.empty()) {
    StandardDialog("No Document Files to Print.", "OK", "O");
  } else {
    for (const FoundFile& file : files) {
      WriteScreenStatus("Printing: " + file.name + "    ");
      UpdateScreen();
      if (!PrintDocument(InDirectory(from, file.name))) break;
    }
  }
}

}  // namespace tally
