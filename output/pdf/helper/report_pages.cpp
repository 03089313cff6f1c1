/*
 * Splits a report into pages by moving a carriage as a printer would. Characters gather in a line,
 * lines in a page and pages in the result, and finish must come last to hand over what is still
 * held.
 */
#include "output/pdf/helper/report_pages.h"

#include <cstddef>

#include "ui/terminal/cp437.h"

namespace tally {
namespace {

constexpr std::size_t kTabStop = 8;

struct Carriage {
  std::vector<ReportPage> pages;
  ReportPage page;
  std::u32string line;
  std::size_t column = 0;
  bool pageHasText = false;

  void print(char32_t c) {
    // CR and TAB move only the column, so the line is filled with blanks up to it when something
    // is printed there.
    if (line.size() <= column) line.resize(column + 1, U' ');
    if (c != U' ') line[column] = c;
    ++column;
  }
  void endLine() {
    while (!line.empty() && line.back() == U' ') line.pop_back();
    if (!line.empty()) pageHasText = true;
    page.push_back(std::move(line));
    line.clear();
    column = 0;
  }
  void endPage() {
    // A line begun on this page is printed on it; the carriage keeps its column.
    const std::size_t keep = column;
    if (line.find_first_not_of(U' ') != std::u32string::npos) endLine();
    // A line of blanks alone is dropped here, where a line feed would have kept it as an empty
    // line.
    line.clear();
    pages.push_back(std::move(page));
    page.clear();
    pageHasText = false;
    column = keep;
  }
  void finish() {
    if (line.find_first_not_of(U' ') != std::u32string::npos) endLine();
    if (pageHasText) pages.push_back(std::move(page));
  }
};

}  // namespace

std::vector<ReportPage> ReportPages(std::string_view utf8) {
  Carriage c;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = NextUtf8CodePoint(utf8, i);
    switch (cp) {
      case '\r': c.column = 0; break;
      case '\n': c.endLine(); break;
      case '\f': c.endPage(); break;
      // From column 8 this gives 16, so a tab on a stop still moves.
      case '\t': c.column = (c.column / kTabStop + 1) * kTabStop; break;
      default:
        if (cp < 0) c.print(U'\uFFFD');
        else if (cp < 0x20 || cp == 0x7F) c.print(U' ');
        else c.print(static_cast<char32_t>(cp));
    }
  }
  c.finish();
  return c.pages;
}

}  // namespace tally
