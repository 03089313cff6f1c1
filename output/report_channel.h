#pragma once
// The report output channel every collection prints through: the options
// dialog, the printer check, then open, lines and page ends with an Esc poll
// after each record, and close. A collection's layout is a plain loop over
// these calls; what differs between the collections is a ReportRules value.
#include <string>
#include <string_view>

#include "output/report_options.h"

namespace tally {

// What differs between the collections' copies of the channel.
struct ReportRules {
  const char* namePrefix;     // "VIDEO", "INVTRY", or the AudioFile screen's choice
  int lastNameNumber;         // default names tried from 1 to this (98 or 99)
  const char* defaultExtension;  // of the proposed name: ".LST", ".RPT", ".TLY"
  const char* addedExtension;    // when the typed name has none: ".RPT" or ".TLY"
  bool alwaysRebuildName;        // false: the name is rebuilt only when its extension was empty
  bool cancelExistingReturnsToForm;  // "File Already Exists" Cancel: back to the form, else end
  const char* printingNotice;        // status text before printing (padded to 48), or nullptr
  const char* title;  // what a PDF of it is called, before the date: "ZevavOdor Report"
};

enum class OutputMode { Replace, Append };

struct ReportChoice {
  ReportOptions options{};
  OutputMode mode = OutputMode::Replace;
  const char* printingNotice = nullptr;  // the rules' notice, shown when the output opens
  const char* title = nullptr;           // the rules' title
  // Instead of "Printing.....  Press <Esc> to cancel.", when the output must say more.
  const char* printingStatus = nullptr;
  // Posted as the status notice once the output has closed (status_line.h),
  // so that what the output had to say outlasts it.
  const char* closedNotice = nullptr;
  // The file as the dialog completed it, a directory typed before it kept
  // whole (the form's field shows 12 characters), in UTF-8 as the host
  // names files; empty: the field's name.
  std::string fileName;
};

// The file a choice writes. A name that ends in ".PDF", in any case, gets a
// PDF of the text instead (output/pdf): a PDF is never appended to.
inline std::string ChosenFileName(const ReportChoice& choice) {
  return choice.fileName.empty() ? ReportFileName(choice.options) : choice.fileName;
}

// The options dialog (kReportOptionsForm on kReportOptionsScreen); false
// when the user cancelled.
bool RunReportOptionsDialog(const ReportRules& rules, ReportChoice& choice);
// The first free default name, or the last one built when all are taken.
std::string DefaultReportName(const ReportRules& rules);
// Destination 1 only: true to go on, false when the user gave up at
// "Printer Error. Continue?".
bool CheckPrinter();

// The idle timer, the printing status text and the opened output: the
// printer's job, or the file, written under a temporary name and renamed
// over its own at the close. Both get the text in UTF-8 (output_text.h),
// gathered into large blocks and delivered when a block is full, at the
// close and before anything waits for the user (FlushReportOutput). Each
// delivery is its own step for the error handler: Retry delivers the failed
// block again (once), Continue goes on without it, Cancel ends the output
// and returns to the collection's screen (whose resume point calls
// AbandonReportOutput when it did not use RunReport).
void OpenReportOutput(const ReportChoice& choice);
// The command line's output: the text a report file would get, gathered
// into `text` until the close, with no screen, no Esc poll and no dialog.
void OpenReportCapture(std::string& text);
// One line and its CR LF; zero and other control bytes go out as blanks.
void WriteReportLine(std::string_view text);
void WriteFullPageEnd();   // FF, 14 blanks, CR, CR LF
void WriteShortPageEnd();  // FF, CR LF
void WriteGroupGap();      // CR, CR LF
// After each record: true when Esc was pressed (or the program is asked to
// end). The output has then been closed with its full page end, and the
// layout stops. Never waits.
bool ReportEscPressed();
// Delivers what is gathered; a layout calls it before it waits for the user.
void FlushReportOutput();
// The final full page end, and the output closed. Safe when nothing is open.
void CloseReportOutput();
// Closes without writing more (a failure is being unwound); never throws.
void AbandonReportOutput() noexcept;
bool ReportOutputOpen();

// The dialog, then the printer check when the printer was chosen. False
// when either ended the command.
inline bool ChooseReportOutput(const ReportRules& rules, ReportChoice& choice) {
  if (!RunReportOptionsDialog(rules, choice)) return false;
  return choice.options.destination != report_destination::Printer || CheckPrinter();
}

// Open, `layout` with the copies (it returns after Esc), close.
template <class Layout>
void WriteChosenReport(const ReportChoice& choice, Layout&& layout) {
  OpenReportOutput(choice);
  try {
    layout(static_cast<int>(choice.options.copies));
  } catch (...) {
    AbandonReportOutput();
    throw;
  }
  if (ReportOutputOpen()) CloseReportOutput();
}

// The whole sequence for a layout that needs nothing between the steps.
// False when the dialog or the printer check ended the command.
template <class Layout>
bool RunReport(const ReportRules& rules, Layout&& layout) {
  ReportChoice choice;
  if (!ChooseReportOutput(rules, choice)) return false;
  WriteChosenReport(choice, layout);
  return true;
}

}  // namespace tally
