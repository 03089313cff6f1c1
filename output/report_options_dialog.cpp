// The options dialog of every report and list: copies, destination and file
// name, the default name, "File Already Exists" and the printer check.
#include <algorithm>
#include <cstring>
#include <string>

#include "fields/field_text.h"
#include "output/output_text.h"
#include "output/pdf/pdf_writer.h"
#include "output/report_channel.h"
#include "platform/dos_files.h"
#include "platform/printer.h"
#include "platform/program_files.h"
#include "resources/resource_ids.h"
#include "shell/services/form_window.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr const char* kPdfOverwritten = "Overwriting the PDF.  Press <Esc> to cancel.";
// Left on the status line after it, where the user can read it.
constexpr const char* kPdfMadeAnew = "A PDF cannot be appended to: it was made anew.";

enum Object { Copies = 1, Printer = 2, File = 3, FileName = 4, Ok = 5, Cancel = 6, Help = 7 };
// A positive status word marks the button of that ordinal among OK, Cancel
// and Help as the default.
constexpr int kHelpStaysDefault = 3;

void StoreName(ReportOptions& o, const std::string& name) {
  std::memset(o.fileName, ' ', sizeof o.fileName);
  std::memcpy(o.fileName, name.data(), std::min(name.size(), sizeof o.fileName));
}

enum class Outcome { Editing, Accepted, Ended };

// The typed name (code page 437, as the field holds it) as Linux names
// files: in UTF-8, so that "café.rpt" is what every other program shows.
std::string HostFileName(const std::string& cp437) {
  std::string utf8;
  AppendFieldText(utf8, cp437);
  return utf8;
}

// OK with File chosen: the name checked and completed, then the question
// when that file exists.
Outcome AcceptFileName(const ReportRules& rules, ReportChoice& choice) {
  ReportOptions& o = choice.options;
  const auto backToName = [&] {
    GoToField(FileName);
    o.formStatus = kFormWaiting;
    return Outcome::Editing;
  };
  if (!FieldIsFilled(o.fileName, sizeof o.fileName)) return backToName();
  const std::string typed = ReportFileName(o);
  FileNameParts parts = SplitFileName(typed);
  // A bare extension or directory names no file to write.
  if (parts.name.empty()) return backToName();
  const bool noExtension = parts.extension.empty() || parts.extension == ".";
  if (noExtension) parts.extension = rules.addedExtension;
  // DOS's length is the file's own: a directory typed before it stays whole.
  std::string name = typed;
  if (rules.alwaysRebuildName || noExtension)
    name = parts.drive + parts.directory + (parts.name + parts.extension).substr(0, 12);
  const std::string host = HostFileName(name);
  // The program's own files are no name for an output.
  if (const std::string reason = OwnFileReason(host, Shell().executablePath); !reason.empty()) {
    WriteScreenStatus(reason);
    return backToName();
  }
  // Without the blanks around it, so the file checked is the file written.
  choice.fileName = host;
  StoreName(o, name);
  RedrawField(FileName);
  if (!FileExists(host)) {
    choice.mode = OutputMode::Replace;
    return Outcome::Accepted;
  }
  switch (StandardDialog("File Already Exists", "Append", "A", "Overwrite", "O", "Cancel", "C")) {
    case 1:
      if (IsPdfName(host)) {
        // Nothing can be added to a PDF's pages: it is made anew.
        choice.mode = OutputMode::Replace;
        choice.printingStatus = kPdfOverwritten;
        choice.closedNotice = kPdfMadeAnew;
        return Outcome::Accepted;
      }
      choice.mode = OutputMode::Append;
      return Outcome::Accepted;
    case 2:
      choice.mode = OutputMode::Replace;
      return Outcome::Accepted;
    default:
      if (!rules.cancelExistingReturnsToForm) return Outcome::Ended;
      o.formStatus = kFormWaiting;
      DrawForm();
      return Outcome::Editing;
  }
}

}  // namespace

std::string DefaultReportName(const ReportRules& rules) {
  std::string name;
  for (int n = 1; n <= rules.lastNameNumber; ++n) {
    name = rules.namePrefix + std::to_string(n) + rules.defaultExtension;
    if (!FileExists(name)) break;
  }
  return name;
}

bool RunReportOptionsDialog(const ReportRules& rules, ReportChoice& choice) {
  WriteScreenStatus("Enter # of copies and select print option.");
  ReportOptions& o = choice.options;
  o = ReportOptions{};
  choice.mode = OutputMode::Replace;
  choice.fileName.clear();
  choice.printingNotice = rules.printingNotice;
  choice.title = rules.title;
  choice.printingStatus = nullptr;
  const int window = OpenFormWindow(kReportOptionsScreen, &o, sizeof o, kReportOptionsForm);
  if (window == 0) return false;
  o.copies = 1;
  o.destination = report_destination::Printer;
  o.formStatus = kFormWaiting;
  StoreName(o, DefaultReportName(rules));
  GoToField(Copies);
  DrawForm();
  ShowWindow(window, 0, 0, 14, 35);

  // After its page the Help button stays the default.
  const FormDialog dialog{.status = FormStatusOf(o),
                          .help = Shell().helpControl,
                          .cancelButton = Cancel,
                          .helpButton = Help,
                          .helpOutcome = report_options::Help,
                          .afterHelp = kHelpStaysDefault};
  int focus = FocusedObject(window);
  Outcome outcome = Outcome::Editing;
  while (outcome == Outcome::Editing) {
    const Event ev = FormDialogEvent(dialog);
    if (ev.code == event::ObjectActivated || ev.code == event::FocusMoved) {
      const int now = FocusedObject(window);
      // The file name is skipped while the printer is chosen.
      if (focus == Printer && now == FileName) GoToField(Ok);
      if (focus == Ok && now == FileName && o.destination == report_destination::Printer) GoToField(Printer);
    }
    focus = FocusedObject(window);

    switch (o.formStatus) {
      case report_options::Ok:
        if (o.destination != report_destination::File) {
          outcome = Outcome::Accepted;
        } else {
          outcome = AcceptFileName(rules, choice);
          focus = FocusedObject(window);
        }
        break;
      case report_options::Cancel:
        outcome = Outcome::Ended;
        break;
      default:
        break;
    }
  }
  CloseWindow(window);
  return outcome == Outcome::Accepted;
}

bool CheckPrinter() {
  for (PrinterProblem problem; (problem = PrinterProblemNow()) != PrinterProblem::None;) {
    WriteScreenStatus(PrinterProblemText(problem));  // the cause; F1 tells the way out
    if (DialogBox({.library = Shell().helpControl, .screen = kPrinterHelpScreen}, 0, 0, kDialogAttr,
                  kDialogButtonAttr, "Printer Error. Continue?", "Yes", "Y", "No", "N") != 1)
      return false;
  }
  return true;
}

}  // namespace tally
