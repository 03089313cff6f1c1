#pragma once
// A report's text made into a PDF by the helper program tally-pdf, started
// directly (never through a shell). The helper alone loads cairo, Pango and
// the fonts: a run that never writes a PDF never maps them, and whatever
// they take is given back when the helper ends.
//
// Failures throw Failure: 53 when the helper is not installed, 57 when it
// could not make the PDF (its reason in the message), or the code of the
// system call that failed. Those of the helper carry a reason for the
// status line as well.
#include <string>
#include <string_view>

namespace tally {

struct PdfRequest {
  std::string title;  // the document's title: the collection, the output and the date
  // Runs of block elements (U+2588 to U+258F) drawn as bars of their exact length.
  bool drawnBars = false;
};

// The PDF of `text` (UTF-8, CR LF lines, form feeds between pages): one PDF
// page for each page of the text, on the paper of the locale (LC_PAPER).
std::string PdfOfReportText(std::string_view text, const PdfRequest& request);

struct PdfWriterState {
  // The helper to start; empty: tally-pdf beside the executable, else in
  // the installation's libexec/tallyhold.
  std::string helperPath;
};
PdfWriterState& PdfWriter();

// The helper that belongs to the program at `executable`: beside it, else
// in its installation's libexec/tallyhold; empty when there is none.
std::string PdfHelperOf(const std::string& executable);

// The name ends in ".pdf", in any case.
bool IsPdfName(std::string_view name);

}  // namespace tally
