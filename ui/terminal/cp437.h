#pragma once
// Code page 437 to Unicode and back, and ASCII look-alikes for terminals
// without UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tally {

char32_t Cp437ToUnicode(std::uint8_t ch);  // 0x00-0x1F and 0x7F are glyphs too
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);
// A typed or pasted character as code page 437 has it or as near as it has:
// a letter it lacks without its accent, a curly quote or long dash as the
// plain one, anything else (a control glyph included) as '?'.
std::uint8_t FoldToCp437(char32_t cp);
char Cp437ToAscii(std::uint8_t ch);
void AppendUtf8(std::string& out, char32_t cp);
// One code point of UTF-8 text at i, advancing i; -1 for bytes that are not
// UTF-8 (overlong forms, surrogates and values beyond Unicode included).
long NextUtf8CodePoint(std::string_view text, std::size_t& i);

}  // namespace tally
