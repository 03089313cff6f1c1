/*
 * Carries a report's text to the destination chosen when it opens, with every step switching on
 * the kind fixed there. Printer and file blocks go straight to the job or the replacing file, and
 * captured text to the caller's string. A PDF needs the whole text first, so its blocks gather in
 * memory and are converted in the finishing step. Finishing commits the output; cancelling drops
 * it and resets the sink for another opening.
 */
#include "output/report_sink.h"

#include <cstdio>

#include "output/pdf/pdf_writer.h"
#include "platform/dos_clock.h"

namespace tally {
namespace {

// "ZevavOdor Report 06-15-1993": the date as the headings write it.
std::string PdfTitle(const ReportChoice& choice) {
  const DosDate d = GetDate();
  char date[16];
  // The remainders bound the fields, so the date takes at most ten characters and its terminator
  // fits in the 16 bytes.
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
  return std::string(choice.title != nullptr ? choice.title : "Tallyhold Report") + " " + date;
}

}  // namespace

void OpenReportSink(ReportSink& sink, const ReportChoice& choice) {
  // The printer is tested first, so a ".PDF" name left in the options has no effect there.
  sink.kind = choice.options.destination == report_destination::Printer ? ReportSinkKind::Printer
              : IsPdfName(ChosenFileName(choice)) ? ReportSinkKind::Pdf
                                                  : ReportSinkKind::File;
  switch (sink.kind) {
    case ReportSinkKind::Printer:
      sink.job.open("Tallyhold report");
      return;
    case ReportSinkKind::File:
      sink.file = ReplacingFile(ChosenFileName(choice), choice.mode == OutputMode::Append);
      return;
    case ReportSinkKind::Pdf:
      sink.pdfText.clear();
      sink.pdfWritten = false;
      sink.pdfTitle = PdfTitle(choice);
      sink.file = ReplacingFile(ChosenFileName(choice), false);
      return;
    case ReportSinkKind::Text:
      return;
  }
}

void WriteReportSink(ReportSink& sink, std::string_view utf8) {
  switch (sink.kind) {
    case ReportSinkKind::Printer:
      sink.job.write(utf8);
      return;
    case ReportSinkKind::File:
      sink.file.write(utf8);
      return;
    case ReportSinkKind::Pdf:
      sink.pdfText.append(utf8);
      return;
    case ReportSinkKind::Text:
      sink.text->append(utf8);
      return;
  }
}

void FinishReportSink(ReportSink& sink) {
  switch (sink.kind) {
    case ReportSinkKind::Printer:
      sink.job.finish();
      return;
    case ReportSinkKind::File:
      sink.file.commit();
      return;
    case ReportSinkKind::Pdf:
      // A step that fails keeps what it needs: a retry makes the PDF again,
      // or commits the one written.
      if (!sink.pdfWritten) {
        sink.file.write(PdfOfReportText(sink.pdfText, {.title = sink.pdfTitle}));
        // Set after the write returns: if the conversion or write throws, a retry repeats both,
        // but if the commit throws, it goes straight to the commit.
        sink.pdfWritten = true;
      }
      sink.file.commit();
      return;
    case ReportSinkKind::Text:
      return;
  }
}

// Also runs before each opening, when there may be nothing to give up.
void CancelReportSink(ReportSink& sink) noexcept {
  sink.job.cancel();
  sink.file.discard();
  sink.text = nullptr;
  sink.pdfText.clear();
  sink.pdfWritten = false;
}

}  // namespace tally
