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
  int fade;         // 100 unless direct colour dims the picture
  int pen = -1;     // attribute the terminal draws with now; -1 unknown
  Position at;
};

void AppendColour(Output& o, bool background, int pcColour) {
  if (o.fade < 100) {
    std::uint32_t rgb = kVgaRgb[pcColour & 15];
    o.out += background ? "48;2;" : "38;2;";
    AppendNumber(o.out, static_cast<int>(((rgb >> 16) & 0xFF) * o.fade / 100));
    o.out.push_back(';');
    AppendNumber(o.out, static_cast<int>(((rgb >> 8) & 0xFF) * o.fade / 100));
    o.out.push_back(';');
    AppendNumber(o.out, static_cast<int>((rgb & 0xFF) * o.fade / 100));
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
      if ((o.pen & 0x08) && !(fg & 0x08) && o.fade >= 100) {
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
      if (cell.attr != o.pen) {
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
      for (int c = o.at.col; c < col; ++c) o.out += GlyphOf(o.r, back.at(row, c).ch);
      break;
    case NewLine: o.out += "\r\n"; break;
  }
  o.at = {row, col};
}

}  // namespace

std::string RenderFrame(Renderer& r, const ScreenImage& back, const CursorState& cursor) {
  std::string out;
  int fade = r.directColour ? (r.fadePercent < 0 ? 0 : (r.fadePercent > 100 ? 100 : r.fadePercent))
                            : 100;
  bool full = !r.frontValid;
  bool everyCell = full || fade != r.shownFadePercent;
  Output o{out, r, fade};
  if (!full) {
    // A new fade changes every colour the terminal has: the pen too.
    o.pen = everyCell ? -1 : r.pen;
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

  if (full) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    o.at = {1, 1};
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell& cell = back.at(row, col);
      if (!everyCell && cell == r.front.at(row, col)) continue;
      MoveTo(o, back, row, col);
      SetPen(o, cell.attr);
      out += GlyphOf(r, cell.ch);
      o.at.col = col + 1;
    }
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

  r.front = back;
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
