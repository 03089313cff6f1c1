#pragma once
// Report pages as a PDF: one PDF page for each, 80 columns of DejaVu Sans
// Mono across the paper, every page at least 66 lines tall (a printer's
// page), more when a page holds more. Throws std::runtime_error when cairo
// or Pango fails.
#include <string>
#include <vector>

#include "output/pdf/helper/paper.h"
#include "output/pdf/helper/report_pages.h"

namespace tally {

struct PdfLook {
  std::string title;  // the document's title, as a reader shows it
  Paper paper = PaperOfSize(0, 0);
  // Runs of the block elements U+2588 (a whole column) to U+258F (an
  // eighth of one) are drawn as filled bars of their exact length.
  bool drawnBars = false;
};

std::string PdfOfPages(const std::vector<ReportPage>& pages, const PdfLook& look);

// The fonts Pango holds, given back before the process ends (for leak
// checkers); no PDF can be made afterwards.
void ReleasePdfLibraries();

}  // namespace tally
