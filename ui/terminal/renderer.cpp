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

constexpr std::uint32_t RgbOfEntry(int entry) {
  if (entry >= 232) {
    const auto v = static_cast<std::uint32_t>(8 + 10 * (entry - 232));
    return v << 16 | v << 8 | v;
  }
  const int i = entry - 16;
  return static_cast<std::uint32_t>(kCubeLevel[i / 36]) << 16 |
         static_cast<std::uint32_t>(kCubeLevel[(i / 6) % 6]) << 8 | static_cast<std::uint32_t>(kCubeLevel[i % 6]);
}

// A background the renderer draws: a PC colour 0-7, or kShaded + one of
// them, drawn a shade darker.
constexpr int kShaded = 8;
// The 256-colour entries of the darker shades: green, cyan and light grey.
constexpr int kShadeEntry[8] = {-1, -1, 28, 30, -1, -1, -1, 244};

// The background a cell shows: bright white text on a light one gets a
// darker shade of it, so that it reads at 3:1 or better on every palette.
int ShownBackground(int attr) {
  const int bg = (attr >> 4) & 0x07;
  return (attr & 0x0F) == 15 && kShadeEntry[bg] >= 0 ? kShaded + bg : bg;
}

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

bool AnsiCodes(const Renderer& r) { return r.ownPalette || r.colours < 256; }

void AppendForeground(Output& o, int pcColour) {
  if (!AnsiCodes(o.r)) {
    o.out += "38;5;";
    AppendNumber(o.out, kPalette.entry[static_cast<std::size_t>(pcColour & 15)]);
    return;
  }
  AppendNumber(o.out, (pcColour & 8 ? 90 : 30) + kAnsiOfPc[pcColour & 7]);
}

void AppendBackground(Output& o, int shown) {
  if (shown >= kShaded) {
    if (o.r.colours >= 256) {
      o.out += "48;5;";
      AppendNumber(o.out, kShadeEntry[shown - kShaded]);
    } else {
      // The dark grey; where backgrounds have no bright half, black.
      o.out += o.r.brightBackgrounds ? "100" : "40";
    }
    return;
  }
  if (!AnsiCodes(o.r)) {
    o.out += "48;5;";
    AppendNumber(o.out, kPalette.entry[static_cast<std::size_t>(shown)]);
    return;
  }
  AppendNumber(o.out, 40 + kAnsiOfPc[shown & 7]);
}

// One SGR for all that changes.
void SetPen(Output& o, int attr) {
  if (o.pen == attr) return;
  const int fg = attr & 0x0F;
  const int bg = ShownBackground(attr);
  const bool blink = (attr & 0x80) != 0;
  o.out += "\x1b[";
  if (o.pen < 0) {
    // Unknown state: reset everything (bold, reverse ...) and set it all.
    o.out += "0;";
    AppendForeground(o, fg);
    o.out.push_back(';');
    AppendBackground(o, bg);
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
      AppendForeground(o, fg);
    }
    if (ShownBackground(o.pen) != bg) {
      sep();
      AppendBackground(o, bg);
    }
    if (((o.pen & 0x80) != 0) != blink) {
      sep();
      o.out += blink ? "5" : "25";
    }
  }
  o.out.push_back('m');
  o.pen = attr;
}

// A blank shows only its background: it keeps the pen's foreground and
// blink, unless that would change the background it shows.
int PenFor(const Output& o, const Cell& cell) {
  if (cell.ch != ' ' || o.pen < 0) return cell.attr;
  const int kept = (o.pen & 0x8F) | (cell.attr & 0x70);
  return ShownBackground(kept) == ShownBackground(cell.attr) ? kept : cell.attr;
}

bool LooksSame(const Cell& a, const Cell& b) {
  return a == b || (a.ch == ' ' && b.ch == ' ' && ShownBackground(a.attr) == ShownBackground(b.attr));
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

int ColumnMoveLength(int from, int to) {
  if (from == to) return 0;
  if (to == 1) return 1;  // CR
  const int n = from < to ? to - from : from - to;
  return n == 1 ? 3 : 3 + Digits(n);
}

void AppendColumnMove(std::string& out, int from, int to) {
  if (from == to) return;
  if (to == 1) {
    out.push_back('\r');
    return;
  }
  const int n = from < to ? to - from : from - to;
  out += "\x1b[";
  if (n > 1) AppendNumber(out, n);
  out.push_back(from < to ? 'C' : 'D');
}

// Brings the cursor to (row, col) by the cheapest of: cursor position,
// cursor forward or back along the row, line feeds down with a column move
// (the line discipline adds no carriage return: output is raw), or writing
// the unchanged cells in between again.
void MoveTo(Output& o, const ScreenImage& back, int row, int col) {
  if (o.at.row == row && o.at.col == col) return;
  int best = CupLength(row, col);
  enum { Cup, Forward, Back, Rewrite, Down } how = Cup;
  int gap = 0;
  // Column 81 is a pending wrap: where a line feed goes from there differs.
  const bool known = o.at.row >= 1 && o.at.col >= 1 && o.at.col <= kScreenCols;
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
  } else if (o.at.row == row && known && col < o.at.col) {
    // A menu's highlight moving on starts where the last frame ended.
    const int backward = ColumnMoveLength(o.at.col, col);
    if (backward < best) {
      best = backward;
      how = Back;
    }
  } else if (o.at.row >= 1 && row > o.at.row && (known || col == 1)) {
    // A carriage return first ends a pending wrap too.
    const int down = row - o.at.row + (col == 1 ? (o.at.col == 1 ? 0 : 1) : ColumnMoveLength(o.at.col, col));
    if (down < best) {
      best = down;
      how = Down;
    }
  }
  switch (how) {
    case Cup: MoveCursor(o.out, row, col); break;
    case Forward:
      o.out += "\x1b[";
      if (gap > 1) AppendNumber(o.out, gap);
      o.out.push_back('C');
      break;
    case Back: AppendColumnMove(o.out, o.at.col, col); break;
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
    case Down:
      if (col == 1 && o.at.col != 1) o.out.push_back('\r');
      for (int n = o.at.row; n < row; ++n) o.out.push_back('\n');
      if (col != 1) AppendColumnMove(o.out, o.at.col, col);
      break;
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
// skip the run afterwards); where nothing after the run on its row changes,
// from this many on (the cursor moves on from there anyway).
constexpr int kEraseCharsFrom = 9;
constexpr int kEraseLastCharsFrom = 5;
constexpr int kEraseLineFrom = 4;

// The background most blanks have: a full repaint clears the screen in it.
int CommonBlankAttr(const ScreenImage& back) {
  std::array<int, 2 * kShaded> count{};
  for (const Cell& c : back.cells)
    if (c.ch == ' ') ++count[static_cast<std::size_t>(ShownBackground(c.attr))];
  int best = 0;
  for (int b = 1; b < 2 * kShaded; ++b)
    if (count[static_cast<std::size_t>(b)] > count[static_cast<std::size_t>(best)]) best = b;
  return best >= kShaded ? ((best - kShaded) << 4 | 0x0F) : (best << 4 | 0x07);
}

int EntryOf(const Renderer& r, int pc) {
  return AnsiCodes(r) ? kAnsiOfPc[pc & 7] + (pc & 8) : kPalette.entry[static_cast<std::size_t>(pc)];
}

void AppendRgb(std::string& out, std::uint32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "rgb:";
  for (int shift = 16; shift >= 0; shift -= 8) {
    const auto v = static_cast<int>((rgb >> shift) & 0xFF);
    out.push_back(kHex[v >> 4]);
    out.push_back(kHex[v & 15]);
    if (shift > 0) out.push_back('/');
  }
}

std::uint32_t Dimmed(std::uint32_t rgb, int percent) {
  std::uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8)
    out |= (((rgb >> shift) & 0xFF) * static_cast<std::uint32_t>(percent) / 100) << shift;
  return out;
}

// The sixteen PC colours' palette entries set to percent of the PC's values
// (of the program's own palette where the terminal took it).
void AppendPaletteValues(std::string& out, const Renderer& r, int percent) {
  out += "\x1b]4";
  for (int pc = 0; pc < 16; ++pc) {
    out.push_back(';');
    AppendNumber(out, EntryOf(r, pc));
    out.push_back(';');
    AppendRgb(out, Dimmed(r.ownPalette ? PcColourRgb(pc) : kVgaRgb[pc], percent));
  }
  out += "\x1b\\";
}

// The fade dims the terminal's palette entries of the sixteen PC colours
// (one short sequence per step, no cell redrawn). Full colour sets the PC's
// values, for terminals that set entries but cannot reset them, then resets
// the entries to the terminal's own; where the program's own palette is in
// use it stays.
void AppendPalette(std::string& out, const Renderer& r, int fade) {
  AppendPaletteValues(out, r, fade);
  if (fade < 100 || r.ownPalette) return;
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
    // A clear in colour would colour the terminal's unused part too.
    const bool clearInColour = r.erase && r.fillsTerminal;
    if (!clearInColour) out += "\x1b[0m";  // else the pen below starts with a reset
    if (clearInColour) {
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
  const auto unchanged = [&](int row, int col) {
    const Cell& cell = back.at(row, col);
    if (want.visible && row == want.row && col == want.col) return cell == r.front.at(row, col);
    return full ? (clearedKnown && LooksSame(cell, cleared)) : LooksSame(cell, r.front.at(row, col));
  };
  const auto restOfRowUnchanged = [&](int row, int from) {
    for (int c = from; c <= kScreenCols; ++c)
      if (!unchanged(row, c)) return false;
    return true;
  };
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = back.at(row, col);
      const bool underCursor = want.visible && row == want.row && col == want.col;
      if (unchanged(row, col)) continue;
      if (r.erase && !underCursor) {
        int run = BlankRun(back, row, col);
        if (want.visible && row == want.row && col < want.col && col + run > want.col) run = want.col - col;
        // Erasing to the end of the line would reach past the screen's last column.
        const bool toEnd = col + run > kScreenCols && r.fillsTerminal;
        if ((toEnd && run >= kEraseLineFrom) || run >= kEraseCharsFrom ||
            (run >= kEraseLastCharsFrom && restOfRowUnchanged(row, col + run))) {
          MoveTo(o, back, row, col);
          SetPen(o, PenFor(o, cell));
          if (toEnd) {
            out += "\x1b[K";
          } else {
            out += "\x1b[";
            AppendNumber(out, run);
            out.push_back('X');
          }
          // Erased cells take the pen's colours but never its blink.
          for (int k = 0; k < run; ++k) r.front.at(row, col + k) = Cell{' ', static_cast<std::uint8_t>(o.pen & 0x7F)};
          col += run - 1;  // the cursor stays where the erase began
          continue;
        }
      }
      MoveTo(o, back, row, col);
      int pen = underCursor ? cell.attr : PenFor(o, cell);
      if (!underCursor && cell.ch == ' ' && pen != o.pen) {
        // Blanks that need a new pen anyway take the colour of the text
        // right after them, so that one sequence serves both.
        int next = col;
        while (next <= kScreenCols && back.at(row, next).ch == ' ' && !unchanged(row, next)) ++next;
        if (next <= kScreenCols && !unchanged(row, next)) {
          const int merged = (back.at(row, next).attr & 0x8F) | (cell.attr & 0x70);
          if (ShownBackground(merged) == ShownBackground(cell.attr)) pen = merged;
        }
      }
      SetPen(o, pen);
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

int ShadedBackgroundEntry(int attr) {
  const int shown = ShownBackground(attr);
  return shown >= kShaded ? kShadeEntry[shown - kShaded] : -1;
}

std::uint32_t PcColourRgb(int pc) { return RgbOfEntry(kPalette.entry[static_cast<std::size_t>(pc & 15)]); }

std::string OwnPalette() {
  std::string out = "\x1b]4";
  for (int pc = 0; pc < 16; ++pc) {
    out.push_back(';');
    AppendNumber(out, kAnsiOfPc[pc & 7] + (pc & 8));
    out.push_back(';');
    AppendRgb(out, PcColourRgb(pc));
  }
  return out + "\x1b\\";
}

void InvalidateFrame(Renderer& r) {
  r.frontValid = false;
  r.pen = -1;
  r.atRow = r.atCol = 0;
}

}  // namespace tally
