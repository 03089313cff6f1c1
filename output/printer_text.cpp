#include "output/printer_text.h"

#include "ui/terminal/cp437.h"

namespace tally {

std::string PrinterText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 4);
  for (const char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    // Other control bytes print as their glyphs rather than drive the printer.
    if (b == '\r' || b == '\n' || b == '\f' || b == '\t' || (b >= 0x20 && b < 0x7F)) {
      out += c;
    } else {
      AppendUtf8(out, Cp437ToUnicode(b));
    }
  }
  return out;
}

}  // namespace tally
