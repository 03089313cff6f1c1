#pragma once
// A report's text as a printer would lay it on paper: the pages its form
// feeds end, and on each page the lines its line feeds end. Pure: no I/O.
//
// CR goes back to the start of the line, so what follows is printed over
// it (a blank prints nothing over a character); LF ends the line; FF ends
// the page, and the column stays where it was, as on a printer; TAB moves
// to the next multiple of 8 columns; any other control character takes one
// blank column; a byte that is not UTF-8 shows as U+FFFD. The blanks after
// the last form feed (the advance every report ends with) are no page.
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// One page's lines, top to bottom, each without its trailing blanks.
using ReportPage = std::vector<std::u32string>;

std::vector<ReportPage> ReportPages(std::string_view utf8);

}  // namespace tally
