#include "ui/terminal/renderer.h"

#include <array>
#include <cstdint>

#include "ui/terminal/cp437.h"

namespace tally {

namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text palette, for direct-colour fades.
constexpr std::uint32_t kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The xterm 256-colour palette: a 6 x 6 x 6 cube from 16, a grey ramp from 232.
constexpr int kCubeLevel[6] = {0, 95, 135, 175, 215, 255};

constexpr int Distance(std::uint32_t a, int r, int g, int b) {
  const int dr = static_cast<int>((a >> 16) & 0xFF) - r;
  const int dg = static_cast<int>((a >> 8) & 0xFF) - g;
  const int db = static_cast<int>(a & 0xFF) - b;
  return dr * dr + dg * dg + db * db;
}

constexpr int NearestEntry(std::uint32_t rgb) {
  int best = 16, bestDistance = 1 << 30;
  for (int i = 0; i < 216; ++i) {
    const int d = Distance(rgb, kCubeLevel[i / 36], kCubeLevel[(i / 6) % 6], kCubeLevel[i % 6]);
    if (d < bestDistance) best = 16 + i, bestDistance = d;
  }
  for (int i = 0; i < 24; ++i) {
    const int v = 8 + 10 * i;
    const int d = Distance(rgb, v, v, v);
    if (d < bestDistance) best = 232 + i, bestDistance = d;
  }
  return best;
}

struct PaletteTable {
  std::array<int, 16> entry{};
  constexpr PaletteTable() {
    for (int i = 0; i < 16; ++i) entry[static_cast<std::size_t>(i)] = NearestEntry(kVgaRgb[i]);
  }
};
constexpr PaletteTable kPalette;

// Code page 437 glyphs the VT100 line-drawing set can show; double lines
// become single ones there.
char Vt100Of(std::uint8_t ch) {
  switch (ch) {
    case 0xC4: case 0xCD: return 'q';
    case 0xB3: case 0xBA: return 'x';
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return 'l';
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return 'k';
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return 'm';
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return 'j';
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return 't';
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return 'u';
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return 'w';
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return 'v';
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return 'n';
    case 0xB0: return 'h';
    case 0xB1: case 0xB2: return 'a';
    case 0xDB: return '0';
    case 0xF8: return 'f';
    case 0xF1: return 'g';
    case 0xF3: return 'y';
    case 0xF2: return 'z';
    case 0xE3: return '{';
    case 0x9C: return '}';
    case 0xF9: case 0xFA: return '~';
    case 0x04: return '`';
    case 0x18: return '-';
    case 0x19: return '.';
    case 0x1A: return '+';
    case 0x1B: return ',';
    default: return 0;
  }
}

struct GlyphTable {
  std::array<std::string, 256> utf8;
  std::array<std::string, 256> ascii;
  GlyphTable() {
    for (int i = 0; i < 256; ++i) {
      auto ch = static_cast<std::uint8_t>(i);
      AppendUtf8(utf8[i], Cp437ToUnicode(ch));
      ascii[i] = std::string(1, Cp437ToAscii(ch));
    }
  }
};

const GlyphTable& Glyphs() {
  static const GlyphTable table;
  return table;
}

void AppendNumber(std::string& out, int n) {
  char buf[12];
  int len = 0;
  if (n < 0) n = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out.push_back(buf[--len]);
}

int Digits(int n) { return n >= 100 ? 3 : (n >= 10 ? 2 : 1); }

// Where the terminal's cursor is after our output: col kScreenCols + 1
// means "after the last column" (a wrap may be pending), row 0 unknown.
struct Position {
  int row = 0, col = 0;
};

struct Output {
  std::string& out;
  const Renderer& r;
  ScreenImage& shown;  // what the terminal's cells hold, as drawn
  int pen = -1;     // attribute the terminal draws with now; -1 unknown
  Position at;
  bool acs = false;  // the line-drawing set is switched in
};

// The terminal's own character for a cell drawn from the line-drawing set; 0 when plain.
char AcsOf(const Renderer& r, std::uint8_t ch) {
  if (r.utf8 || r.acsOn.empty()) return 0;
  const char vt = Vt100Of(ch);
  return vt == 0 ? 0 : r.acsMap[static_cast<std::size_t>(vt)];
}

void AppendColour(Output& o, bool background, int pcColour) {
  if (o.r.colours >= 256) {
    o.out += background ? "48;5;" : "38;5;";
    AppendNumber(o.out, kPalette.entry[static_cast<std::size_t>(pcColour & 15)]);
    return;
  }
  int ansi = kAnsiOfPc[pcColour & 7];
  if (background)
    AppendNumber(o.out, 40 + ansi);
  else
    AppendNumber(o.out, (pcColour & 8 ? 90 : 30) + ansi);
}

void SetPen(Output& o, int attr) {
  if (o.pen == attr) return;
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  bool blink = (attr & 0x80) != 0;
  o.out += "\x1b[";
  if (o.pen < 0) {
    // Unknown state: reset everything (bold, reverse ...) and set it all.
    o.out += "0;";
    AppendColour(o, false, fg);
    o.out.push_back(';');
    AppendColour(o, true, bg);
    if (blink) o.out += ";5";
  } else {
    bool first = true;
    auto sep = [&] {
      if (!first) o.out.push_back(';');
      first = false;
    };
    if ((o.pen & 0x0F) != fg) {
      // The Linux console takes 90-97 as bold: leaving a bright colour
      // needs normal intensity again.
      if ((o.pen & 0x08) && !(fg & 0x08) && o.r.colours < 256) {
        sep();
        o.out += "22";
      }
      sep();
      AppendColour(o, false, fg);
    }
    if (((o.pen >> 4) & 0x07) != bg) {
      sep();
      AppendColour(o, true, bg);
    }
    if (((o.pen & 0x80) != 0) != blink) {
      sep();
      o.out += blink ? "5" : "25";
    }
  }
  o.out.push_back('m');
  o.pen = attr;
}

// A blank shows only its background: it keeps the pen's foreground and blink.
int PenFor(const Output& o, const Cell& cell) {
  if (cell.ch != ' ' || o.pen < 0) return cell.attr;
  return (o.pen & 0x8F) | (cell.attr & 0x70);
}

bool LooksSame(const Cell& a, const Cell& b) {
  return a == b || (a.ch == ' ' && b.ch == ' ' && (a.attr & 0x70) == (b.attr & 0x70));
}

void MoveCursor(std::string& out, int row, int col) {
  out += "\x1b[";
  if (row == 1 && col == 1) {
    out.push_back('H');
    return;
  }
  AppendNumber(out, row);
  if (col != 1) {
    out.push_back(';');
    AppendNumber(out, col);
  }
  out.push_back('H');
}

int CupLength(int row, int col) {
  if (row == 1 && col == 1) return 3;
  return 3 + Digits(row) + (col != 1 ? 1 + Digits(col) : 0);
}

const std::string& GlyphOf(const Renderer& r, std::uint8_t ch) {
  return r.utf8 ? Glyphs().utf8[ch] : Glyphs().ascii[ch];
}

// Brings the cursor to (row, col) by the cheapest of: cursor position,
// cursor forward, CR LF, or writing the unchanged cells in between again.
void MoveTo(Output& o, const ScreenImage& back, int row, int col) {
  if (o.at.row == row && o.at.col == col) return;
  int best = CupLength(row, col);
  enum { Cup, Forward, Rewrite, NewLine } how = Cup;
  int gap = 0;
  if (o.at.row == row && o.at.col >= 1 && o.at.col < col) {
    gap = col - o.at.col;
    int forward = gap == 1 ? 3 : 3 + Digits(gap);
    if (forward < best) {
      best = forward;
      how = Forward;
    }
    int rewrite = 0;
    for (int c = o.at.col; c < col && rewrite < best; ++c) {
      const Cell& cell = back.at(row, c);
      if (PenFor(o, cell) != o.pen || (AcsOf(o.r, cell.ch) != 0) != o.acs) {
        rewrite = best;
        break;
      }
      rewrite += static_cast<int>(GlyphOf(o.r, cell.ch).size());
    }
    if (rewrite < best) {
      best = rewrite;
      how = Rewrite;
    }
  } else if (col == 1 && o.at.row == row - 1 && o.at.row >= 1 && best > 2) {
    how = NewLine;
  }
  switch (how) {
    case Cup: MoveCursor(o.out, row, col); break;
    case Forward:
      o.out += "\x1b[";
      if (gap > 1) AppendNumber(o.out, gap);
      o.out.push_back('C');
      break;
    case Rewrite:
      for (int c = o.at.col; c < col; ++c) {
        const std::uint8_t ch = back.at(row, c).ch;
        const char acs = AcsOf(o.r, ch);
        if (acs != 0)
          o.out.push_back(acs);
        else
          o.out += GlyphOf(o.r, ch);
        o.shown.at(row, c) = Cell{ch, static_cast<std::uint8_t>(o.pen)};
      }
      break;
    case NewLine: o.out += "\r\n"; break;
  }
  o.at = {row, col};
}

void PutGlyph(Output& o, std::uint8_t ch) {
  const char acs = AcsOf(o.r, ch);
  if ((acs != 0) != o.acs) {
    o.out += acs != 0 ? o.r.acsOn : o.r.acsOff;
    o.acs = acs != 0;
  }
  if (acs != 0)
    o.out.push_back(acs);
  else
    o.out += GlyphOf(o.r, ch);
}

// Blanks of one background from (row, col) on.
int BlankRun(const ScreenImage& back, int row, int col) {
  const Cell& first = back.at(row, col);
  if (first.ch != ' ') return 0;
  int n = 0;
  while (col + n <= kScreenCols && LooksSame(back.at(row, col + n), first)) ++n;
  return n;
}

// Erasing beats writing blanks from this many on (the cursor may have to
// skip the run afterwards).
constexpr int kEraseCharsFrom = 9;
constexpr int kEraseLineFrom = 4;

// The background most blanks have: a full repaint clears the screen in it.
int CommonBlankAttr(const ScreenImage& back) {
  std::array<int, 8> count{};
  for (const Cell& c : back.cells)
    if (c.ch == ' ') ++count[static_cast<std::size_t>((c.attr >> 4) & 7)];
  int best = 0;
  for (int b = 1; b < 8; ++b)
    if (count[static_cast<std::size_t>(b)] > count[static_cast<std::size_t>(best)]) best = b;
  return best << 4 | 0x07;
}

int EntryOf(const Renderer& r, int pc) {
  return r.colours >= 256 ? kPalette.entry[static_cast<std::size_t>(pc)] : kAnsiOfPc[pc & 7] + (pc & 8);
}

// The sixteen PC colours' palette entries set to percent of the PC's values.
void AppendPaletteValues(std::string& out, const Renderer& r, int percent) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\x1b]4";
  for (int pc = 0; pc < 16; ++pc) {
    out.push_back(';');
    AppendNumber(out, EntryOf(r, pc));
    out += ";rgb:";
    for (int shift = 16; shift >= 0; shift -= 8) {
      const auto v = static_cast<int>(((kVgaRgb[pc] >> shift) & 0xFF) * static_cast<std::uint32_t>(percent) / 100);
      out.push_back(kHex[v >> 4]);
      out.push_back(kHex[v & 15]);
      if (shift > 0) out.push_back('/');
    }
  }
  out += "\x1b\\";
}

// The fade dims the terminal's palette entries of the sixteen PC colours
// (one short sequence per step, no cell redrawn). Full colour sets the PC's
// values, for terminals that set entries but cannot reset them, then resets
// the entries to the terminal's own.
void AppendPalette(std::string& out, const Renderer& r, int fade) {
  AppendPaletteValues(out, r, fade);
  if (fade < 100) return;
  out += "\x1b]104";
  for (int pc = 0; pc < 16; ++pc) {
    out.push_back(';');
    AppendNumber(out, EntryOf(r, pc));
  }
  out += "\x1b\\";
}

}  // namespace

std::string RenderFrame(Renderer& r, const ScreenImage& back, const CursorState& cursor) {
  std::string out;
  int fade = r.directColour ? (r.fadePercent < 0 ? 0 : (r.fadePercent > 100 ? 100 : r.fadePercent))
                            : 100;
  bool full = !r.frontValid;
  if (fade != r.shownFadePercent) AppendPalette(out, r, fade);
  Output o{out, r, r.front};
  if (!full) {
    o.pen = r.pen;
    o.at = {r.atRow, r.atCol};
  }

  CursorState want = cursor;
  if (want.row < 1) want.row = 1;
  if (want.row > kScreenRows) want.row = kScreenRows;
  if (want.col < 1) want.col = 1;
  if (want.col > kScreenCols) want.col = kScreenCols;
  bool cursorKnown = !full;
  // Hide first, so that a cursor about to vanish does not run over the cells.
  if (!want.visible && (!cursorKnown || r.cursor.visible)) out += "\x1b[?25l";

  // What the screen holds where a full repaint cleared it.
  Cell cleared{' ', 0};
  bool clearedKnown = false;
  if (full) {
    if (!r.erase) out += "\x1b[0m";  // else the pen below starts with a reset
    if (r.erase) {
      cleared.attr = static_cast<std::uint8_t>(CommonBlankAttr(back));
      SetPen(o, cleared.attr);
      clearedKnown = true;
    }
    out += "\x1b[H\x1b[2J";
    if (!r.acsOn.empty()) out += r.acsOff;
    o.at = {1, 1};
  }
  if (full)
    for (Cell& c : r.front.cells) c = cleared;
  // A visible cursor shows its cell's foreground too: the cell under it is
  // drawn exactly as the frame has it.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = back.at(row, col);
      const bool underCursor = want.visible && row == want.row && col == want.col;
      if (underCursor ? cell == r.front.at(row, col)
                      : (full ? (clearedKnown && LooksSame(cell, cleared)) : LooksSame(cell, r.front.at(row, col))))
        continue;
      if (r.erase && !underCursor) {
        int run = BlankRun(back, row, col);
        if (want.visible && row == want.row && col < want.col && col + run > want.col) run = want.col - col;
        const bool toEnd = col + run > kScreenCols;
        if ((toEnd && run >= kEraseLineFrom) || run >= kEraseCharsFrom) {
          MoveTo(o, back, row, col);
          SetPen(o, PenFor(o, cell));
          if (toEnd) {
            out += "\x1b[K";
          } else {
            out += "\x1b[";
            AppendNumber(out, run);
            out.push_back('X');
          }
          for (int k = 0; k < run; ++k) r.front.at(row, col + k) = Cell{' ', static_cast<std::uint8_t>(o.pen)};
          col += run - 1;  // the cursor stays where the erase began
          continue;
        }
      }
      MoveTo(o, back, row, col);
      SetPen(o, underCursor ? cell.attr : PenFor(o, cell));
      PutGlyph(o, cell.ch);
      r.front.at(row, col) = Cell{cell.ch, static_cast<std::uint8_t>(o.pen)};
      o.at.col = col + 1;
    }
  }
  if (o.acs) {
    out += r.acsOff;
    o.acs = false;
  }

  if (want.visible) {
    if (r.cursorShapes && (!cursorKnown || !r.cursor.visible || r.cursor.underline != want.underline))
      out += want.underline ? "\x1b[3 q" : "\x1b[1 q";
    if (o.at.row != want.row || o.at.col != want.col) {
      MoveCursor(out, want.row, want.col);
      o.at = {want.row, want.col};
    }
    if (!cursorKnown || !r.cursor.visible) out += "\x1b[?25h";
  }

  r.frontValid = true;
  r.cursor = want;
  r.shownFadePercent = fade;
  r.pen = o.pen;
  r.atRow = o.at.row;
  r.atCol = o.at.col;
  return out;
}

void InvalidateFrame(Renderer& r) {
  r.frontValid = false;
  r.pen = -1;
  r.atRow = r.atCol = 0;
}

}  // namespace tally
