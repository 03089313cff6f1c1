// Code page 437 and Unicode: the screen's glyphs, typed characters, the ASCII
// fallback and UTF-8 encoding.
#include "ui/terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tally {
namespace {

// Checks the conversions between code page 437, Unicode, ASCII and UTF-8 with small tables of
// known pairs and with loops over the byte codes. The loops check that glyphs are distinct and
// that each leads back to its code, so a changed table entry shows up even where no pair names it.
// Each conversion is called directly and keeps nothing between calls.
TEST(Cp437, GlyphsTheScreenNeeds) {
  struct {
    std::uint8_t ch;
    char32_t cp;
  } table[] = {
      {0x00, U' '},    {0x01, 0x263A}, {0x07, 0x2022}, {0x10, 0x25BA}, {0x11, 0x25C4},
      {0x18, 0x2191},  {0x19, 0x2193}, {0x1A, 0x2192}, {0x1B, 0x2190}, {0x1E, 0x25B2},
      {0x1F, 0x25BC},  {0x41, U'A'},   {0x7E, U'~'},   {0x7F, 0x2302}, {0x80, 0x00C7},
      {0x82, 0x00E9},  {0x9C, 0x00A3}, {0xB0, 0x2591}, {0xB1, 0x2592}, {0xB2, 0x2593},
      {0xB3, 0x2502},  {0xBA, 0x2551}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xCD, 0x2550},
      {0xDA, 0x250C},  {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE3, 0x03C0}, {0xF8, 0x00B0},
      {0xFB, 0x221A},  {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (auto [ch, cp] : table) EXPECT_EQ(Cp437ToUnicode(ch), cp) << int{ch};
}

// Starts at 1 because code 0 shows as a blank, as 0x20 does, and would count as a shared glyph. A
// second insert of the same code point returns false.
TEST(Cp437, EveryCodeHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int i = 1; i < 256; ++i) {
    char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(i));
    EXPECT_TRUE(seen.insert(cp).second) << "code " << i << " shares its glyph";
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "code " << i << " shows a control";
  }
}

TEST(Cp437, GlyphsMapBackToTheirCodes) {
  for (int i = 0x20; i < 256; ++i) {
    // Code 0x7F is checked by itself at the end, through its house glyph U+2302.
    if (i == 0x7F) continue;
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(i)));
    ASSERT_TRUE(back.has_value()) << i;
    EXPECT_EQ(*back, i);
  }
  // Code 0 is left out: its glyph is a space, which belongs to 0x20.
  for (int i = 1; i < 0x20; ++i) EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(i))), i);
  EXPECT_EQ(UnicodeToCp437(0x2302), 0x7F);
}

TEST(Cp437, TypedUnicode) {
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  // A carriage return keeps its code, so both U+000D and the glyph drawn for 0x0D lead to 0x0D.
  EXPECT_EQ(UnicodeToCp437(0x0D), 0x0D);
  EXPECT_EQ(UnicodeToCp437(0x2713), 0xFB);  // check mark
  EXPECT_EQ(UnicodeToCp437(0x03B2), 0xE1);  // beta for the sharp s
  EXPECT_EQ(UnicodeToCp437(0x03BC), 0xE6);  // mu for the micro sign
  EXPECT_FALSE(UnicodeToCp437(0x4E2D).has_value());
  EXPECT_FALSE(UnicodeToCp437(0x20AC).has_value());  // euro sign
  EXPECT_FALSE(UnicodeToCp437(0x1F600).has_value());
  EXPECT_FALSE(UnicodeToCp437(0x110000).has_value());
}

// The fallback must give one printable ASCII character for each of the 256 codes, and leave 0x20
// to 0x7E as they are.
TEST(Cp437, AsciiLookAlikes) {
  for (int i = 0; i < 256; ++i) {
    char c = Cp437ToAscii(static_cast<std::uint8_t>(i));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "code " << i;
    if (i >= 0x20 && i < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(i));
    }
  }
  struct {
    std::uint8_t ch;
    char c;
  } table[] = {{0xC4, '-'}, {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xBC, '+'},
               {0xC5, '+'}, {0x82, 'e'}, {0x8E, 'A'}, {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'},
               {0x1B, '<'}, {0x10, '>'}, {0x11, '<'}, {0xB0, ':'}, {0xB2, '#'}, {0xDB, '#'},
               {0xFB, 'v'}, {0x00, ' '}, {0xFF, ' '}};
  for (auto [ch, c] : table) EXPECT_EQ(Cp437ToAscii(ch), c) << int{ch};
}

// The rows sit on the length limits: U+07FF is the last to take two bytes and U+0800 the first to
// take three. A surrogate and a value past U+10FFFF come out as the bytes of U+FFFD.
TEST(Cp437, Utf8Encoding) {
  struct {
    char32_t cp;
    std::string bytes;
  } table[] = {{U'A', "A"},
               {0x00E9, "\xC3\xA9"},
               {0x07FF, "\xDF\xBF"},
               {0x0800, "\xE0\xA0\x80"},
               {0x2500, "\xE2\x94\x80"},
               {0xFFFD, "\xEF\xBF\xBD"},
               {0x1F600, "\xF0\x9F\x98\x80"},
               {0xD800, "\xEF\xBF\xBD"},
               {0x110000, "\xEF\xBF\xBD"}};
  for (const auto& [cp, bytes] : table) {
    // The leading x shows that the bytes are appended and earlier text stays.
    std::string out = "x";
    AppendUtf8(out, cp);
    EXPECT_EQ(out, "x" + bytes) << static_cast<unsigned>(cp);
  }
}

}  // namespace
}  // namespace tally
