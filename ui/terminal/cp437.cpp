#include "ui/terminal/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tally {

namespace {

// The glyphs of the PC character ROM. 0x00 shows as a blank, as it did on
// the screen; 0xFF is the non-breaking blank.
constexpr std::array<char16_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// What a terminal without UTF-8 can show instead: lines as - | +, shades and
// blocks as # and the like, accented letters without their accents.
constexpr char kAscii[257] =
    " OOv+**o"  "#o#mfdd*"  "><|!PS_|"  "^v><L-^v"   // 00-1F
    " !\"#$%&'" "()*+,-./"  "01234567"  "89:;<=>?"   // 20-3F
    "@ABCDEFG"  "HIJKLMNO"  "PQRSTUVW"  "XYZ[\\]^_"  // 40-5F
    "`abcdefg"  "hijklmno"  "pqrstuvw"  "xyz{|}~^"   // 60-7F
    "Cueaaaac"  "eeeiiiAA"  "EaAooouu"  "yOUcLYPf"   // 80-9F
    "aiounNao"  "?--24!<>"  ":%#|++++"  "++|+++++"   // A0-BF
    "++++-+++"  "+++++=++"  "++++++++"  "+++#_||-"   // C0-DF
    "aBGpSsut"  "OOOdooeU"  "=+><||/="  "o..vn2# ";  // E0-FF

// The letters of Latin-1, Latin Extended-A and -B (from U+00C0) and Latin
// Extended Additional (from U+1E00) without their accents; '?' where there
// is no such letter. Only those code page 437 lacks are ever looked up.
constexpr char kLatinFolds[] =
    "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYTs"  // 00C0
    "aaaaaaaceeeeiiiidnooooo?ouuuuyty"  // 00E0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"  // 0100
    "GgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"  // 0120
    "lLlNnNnNn?NnOoOoOoOoRrRrRrSsSsSs"  // 0140
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"  // 0160
    "??????????????????f?????????????"  // 0180
    "Oo?????????????Uu???????????????"  // 01A0
    "?????????????AaIiOoUuUuUuUuUu?Aa"  // 01C0
    "Aa????GgKkOoOo??j???Gg??NnAa????"  // 01E0
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt??Hh"  // 0200
    "??????AaEeOoOoOoOoYy????????????"  // 0220
    "????????????????"  // 0240
    ;
constexpr char kLatinAdditionalFolds[] =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFf"  // 1E00
    "GgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"  // 1E20
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRr"  // 1E40
    "SsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"  // 1E60
    "WwWwWwWwWwXxXxYyZzZzZzhtwy??????"  // 1E80
    "AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"  // 1EA0
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOo"  // 1EC0
    "OoOoUuUuUuUuUuUuUuYyYyYyYy??????"  // 1EE0
    ;

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t ch) { return kGlyphs[ch]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
  // The ASCII range is itself, control characters included; 0x7F is the
  // delete character here, not the house glyph.
  if (cp < 0x80) return static_cast<std::uint8_t>(cp);
  // Glyphs that commonly stand for a code page 437 character elsewhere.
  static constexpr std::pair<char32_t, std::uint8_t> kAlternatives[] = {
      {0x2713, 0xFB}, {0x2714, 0xFB}, {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA},
      {0x2205, 0xED}, {0x03D5, 0xED}, {0x2208, 0xEE}, {0x2211, 0xE4}, {0x00F8, 0xED},
      {0x2300, 0xED}, {0x220A, 0xEE}, {0x2219, 0xF9}, {0x2022, 0x07}, {0x25CF, 0x07},
  };
  for (const auto& [from, to] : kAlternatives)
    if (from == cp) return to;
  for (int i = 0x80; i < 256; ++i)
    if (kGlyphs[i] == cp) return static_cast<std::uint8_t>(i);
  // The low glyphs last, so that a typed bullet or arrow still has a home.
  for (int i = 1; i < 0x20; ++i)
    if (kGlyphs[i] == cp) return static_cast<std::uint8_t>(i);
  if (cp == 0x2302) return 0x7F;
  return std::nullopt;
}

char Cp437ToAscii(std::uint8_t ch) { return kAscii[ch]; }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

long NextUtf8CodePoint(std::string_view s, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  int more;
  long cp;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= s.size()) return -1;
    const auto next = static_cast<unsigned char>(s[i]);
    if ((next & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (next & 0x3F);
    ++i;
  }
  // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
  static constexpr long kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

std::uint8_t FoldToCp437(char32_t cp) {
  if (const std::optional<std::uint8_t> ch = UnicodeToCp437(cp); ch && *ch >= 0x20 && *ch != 0x7F) return *ch;
  if (cp >= 0xC0 && cp < 0xC0 + sizeof kLatinFolds - 1) return static_cast<std::uint8_t>(kLatinFolds[cp - 0xC0]);
  if (cp >= 0x1E00 && cp < 0x1E00 + sizeof kLatinAdditionalFolds - 1)
    return static_cast<std::uint8_t>(kLatinAdditionalFolds[cp - 0x1E00]);
  switch (cp) {
    case U'\u2018': case U'\u2019': case U'\u201A': case U'\u201B': case U'\u2032': return '\'';
    case U'\u201C': case U'\u201D': case U'\u201E': case U'\u201F': case U'\u2033': return '"';
    case U'\u2010': case U'\u2011': case U'\u2012': case U'\u2013': case U'\u2014': case U'\u2015':
    case U'\u2212': return '-';
    case U'\u2026': return '.';
    case U'\u2002': case U'\u2003': case U'\u2009': case U'\u202F': return ' ';
    default: return '?';
  }
}

}  // namespace tally
