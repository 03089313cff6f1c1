#pragma once
// PDFs read back with poppler's tools, and the pages of a report's text in
// the same shape, so that a test can say the PDF shows the report.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/scoped_env.h"

namespace tally::testing {

// Each page's lines without trailing blanks, and without the empty lines
// above the first and below the last line of text (which pdftotext cannot see).
using PageLines = std::vector<std::vector<std::string>>;

// The report's pages as a printer shows them: a form feed ends a page, the
// blanks after the last one are none; CR is dropped.
PageLines ReportTextPages(const std::string& text);
// pdftotext -layout, in fixed pitch at the pitch of the PDF's own text, so
// that every blank is kept where it was. Columns count from the paper's
// left edge.
PageLines PdfTextPages(const std::filesystem::path& pdf);
// A field of pdfinfo ("Pages", "Title", "Page size"), without the blanks.
std::string PdfInfo(const std::filesystem::path& pdf, const std::string& field);

// The PDF's pages hold the report's lines, page for page and line for line,
// all shifted right by the same left margin; "" when they do, else what differs.
std::string PdfShowsReport(const std::filesystem::path& pdf, const std::string& reportText);

// The text with every time of day (hh:mm:ss) in it as the PDF's first line
// shows it: for a PDF and a text report made a moment apart.
std::string WithTimeOfPdf(const std::filesystem::path& pdf, const std::string& text);

// For its lifetime, the environment names a locale whose paper is Letter
// (en_US, built once per test run in a directory of its own, since a test
// machine may have none installed); restored afterwards. Not available
// when the locale sources are not installed.
class LetterPaperLocale {
 public:
  LetterPaperLocale();
  LetterPaperLocale(const LetterPaperLocale&) = delete;
  LetterPaperLocale& operator=(const LetterPaperLocale&) = delete;
  bool available() const { return available_; }

 private:
  bool available_ = false;
  std::vector<std::unique_ptr<ScopedEnv>> settings_;
};

}  // namespace tally::testing
