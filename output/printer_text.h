#pragma once
// The program's code page 437 text as the spooler takes it: UTF-8, with the
// line and page controls kept as they were written.
#include <string>
#include <string_view>

namespace tally {

std::string PrinterText(std::string_view cp437);

}  // namespace tally
