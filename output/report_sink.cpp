#include "output/report_sink.h"

namespace tally {

void OpenReportSink(ReportSink& sink, const ReportChoice& choice) {
  sink.kind = choice.options.destination == 1 ? ReportSinkKind::Printer : ReportSinkKind::File;
  switch (sink.kind) {
    case ReportSinkKind::Printer:
      sink.job.open("Tallyhold report");
      return;
    case ReportSinkKind::File:
      sink.file = ReplacingFile(ChosenFileName(choice), choice.mode == OutputMode::Append);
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
    case ReportSinkKind::Text:
      return;
  }
}

void CancelReportSink(ReportSink& sink) noexcept {
  sink.job.cancel();
  sink.file.discard();
  sink.text = nullptr;
}

}  // namespace tally
