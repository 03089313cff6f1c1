/*
 * Turns code page 437 bytes into UTF-8 through one table, built on first use and shared from then
 * on. Both functions append to the caller's string without clearing it, and they part ways only
 * over the bytes below 0x20.
 */
#include "output/output_text.h"

#include <array>
#include <cstdint>

#include "ui/terminal/cp437.h"

namespace tally {
namespace {

// The UTF-8 of each byte: at most three bytes, the count first.
using Utf8Table = std::array<std::array<char, 4>, 256>;

const Utf8Table& Utf8OfCp437() {
  static const Utf8Table table = [] {
    Utf8Table t{};
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(b)));
      t[static_cast<std::size_t>(b)][0] = static_cast<char>(utf8.size());
      for (std::size_t i = 0; i < utf8.size() && i < 3; ++i)
        t[static_cast<std::size_t>(b)][i + 1] = utf8[i];
    }
    return t;
  }();
  return table;
}

void AppendGlyph(std::string& out, unsigned char b, const Utf8Table& table) {
  const auto& e = table[b];
  // The count says how many bytes to take: 0xDB, the full block, is E2 96 88 in UTF-8, so its
  // entry is 3 and then those three.
  out.append(&e[1], static_cast<std::size_t>(e[0]));
}

}  // namespace

void AppendFieldText(std::string& out, std::string_view cp437) {
  const Utf8Table& table = Utf8OfCp437();
  const char* p = cp437.data();
  const char* const end = p + cp437.size();
  while (p < end) {
    // Printable ASCII is most of a report: taken in runs.
    const char* run = p;
    while (p < end && static_cast<unsigned char>(*p) - 0x20u < 0x5Fu) ++p;
    // The unsigned subtraction tests 0x20 to 0x7E in one comparison: 0x1F wraps to a huge number
    // and 0x7F gives 0x5F, so both end the run.
    out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    const auto b = static_cast<unsigned char>(*p++);
    if (b < 0x20) {
      out += ' ';
    } else {
      AppendGlyph(out, b, table);
    }
  }
}

void AppendPrinterText(std::string& out, std::string_view cp437) {
  const Utf8Table& table = Utf8OfCp437();
  for (const char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\r' || b == '\n' || b == '\f' || b == '\t' || (b >= 0x20 && b < 0x7F)) {
      out += c;
    } else {
      AppendGlyph(out, b, table);
    }
  }
}

}  // namespace tally
