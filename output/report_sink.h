#pragma once
// Where an opened report's text goes: the printer's job, or a report file
// written beside its name and renamed over it at the end. The channel hands
// a sink UTF-8 text in large blocks, the line and page controls in place;
// the sink only delivers them. Another destination is another kind here
// with its four steps.
#include <string>
#include <string_view>

#include "output/report_channel.h"
#include "platform/printer.h"
#include "platform/replacing_file.h"

namespace tally {

// Pdf: a file whose name ends in ".PDF"; the text is gathered and made into
// the PDF at the end. Text: the command line's output, gathered in memory
// for its caller.
enum class ReportSinkKind { Printer, File, Pdf, Text };

struct ReportSink {
  ReportSinkKind kind = ReportSinkKind::File;
  PrintJob job;
  ReplacingFile file;
  std::string* text = nullptr;
  std::string pdfText;   // the report so far
  std::string pdfTitle;  // the output and the date
  bool pdfWritten = false;
};

// Each step throws Failure for the error handler. A write that fails has
// delivered none of its block, so the same block can be written again.
void OpenReportSink(ReportSink& sink, const ReportChoice& choice);
void WriteReportSink(ReportSink& sink, std::string_view utf8);
// The job ended, or the file flushed and put in place of its name.
void FinishReportSink(ReportSink& sink);
// Gives up what was not finished: no job, and the old file as it was.
void CancelReportSink(ReportSink& sink) noexcept;

}  // namespace tally
