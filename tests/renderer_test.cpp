// The renderer: the bytes it sends for small and large changes, colour codes,
// cursor, fades; and, through a small model of a terminal, that its output
// really turns the old screen into the new one.
#include "ui/terminal/renderer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "tests/support/colour_model.h"
#include "ui/terminal/cp437.h"

namespace tally {
namespace {

ScreenImage Filled(std::uint8_t ch, std::uint8_t attr) {
  ScreenImage s;
  for (Cell& c : s.cells) c = Cell{ch, attr};
  return s;
}

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// A renderer that has already drawn `base` with a hidden cursor.
Renderer Drawn(const ScreenImage& base) {
  Renderer r;
  RenderFrame(r, base, CursorState{});
  return r;
}

TEST(Renderer, NothingChangedSendsNothing) {
  ScreenImage s = Filled('.', 0x17);
  Renderer r = Drawn(s);
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "");
}

TEST(Renderer, OneCellChangeIsShort) {
  ScreenImage s = Filled(' ', 0x17);
  Renderer r = Drawn(s);
  s.at(12, 40) = Cell{'X', 0x4E};
  std::string out = RenderFrame(r, s, CursorState{});
  EXPECT_LT(out.size(), 20u) << out;
  EXPECT_EQ(out, "\x1b[12;40H\x1b[93;41mX");
  // Same colours as the pen already has: no colour code at all.
  s.at(3, 7) = Cell{'Y', 0x4E};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[3;7HY");
  // The cursor is where the last frame left it: back along the row is shorter.
  s.at(3, 1) = Cell{'Z', 0x4E};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\rZ");
  s.at(3, 70) = Cell{'W', 0x4E};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[68CW");
  s.at(3, 60) = Cell{'V', 0x4E};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[11DV");
}

TEST(Renderer, ColourCodesFollowThePcOrder) {
  struct {
    std::uint8_t attr;
    const char* sgr;
  } table[] = {
      {0x07, "\x1b[0;37;40m"},   {0x01, "\x1b[0;34;40m"},   {0x02, "\x1b[0;32;40m"},
      {0x03, "\x1b[0;36;40m"},   {0x04, "\x1b[0;31;40m"},   {0x05, "\x1b[0;35;40m"},
      {0x06, "\x1b[0;33;40m"},   {0x08, "\x1b[0;90;40m"},   {0x09, "\x1b[0;94;40m"},
      {0x0C, "\x1b[0;91;40m"},   {0x0E, "\x1b[0;93;40m"},   {0x0F, "\x1b[0;97;40m"},
      {0x1F, "\x1b[0;97;44m"},   {0x4E, "\x1b[0;93;41m"},   {0x70, "\x1b[0;30;47m"},
      {0x60, "\x1b[0;30;43m"},   {0x30, "\x1b[0;30;46m"},   {0x8F, "\x1b[0;97;40;5m"},
      {0xF0, "\x1b[0;30;47;5m"},
  };
  for (auto [attr, sgr] : table) {
    Renderer r;
    std::string out = RenderFrame(r, Filled('a', attr), CursorState{});
    EXPECT_EQ(Count(out, "m"), 2) << int{attr};  // the reset before the clear, and this one
    EXPECT_NE(out.find(sgr), std::string::npos) << int{attr} << ": " << out.substr(0, 40);
  }
}

TEST(Renderer, OnlyTheChangedPartOfTheAttributeIsSent) {
  struct {
    std::uint8_t from, to;
    const char* sgr;
  } table[] = {{0x07, 0x87, "\x1b[5m"},   {0x87, 0x07, "\x1b[25m"},   {0x17, 0x1E, "\x1b[93m"},
               {0x17, 0x27, "\x1b[42m"},   {0x1F, 0x17, "\x1b[22;37m"},  {0x17, 0xA0, "\x1b[30;42;5m"}};
  for (auto [from, to, sgr] : table) {
    ScreenImage s = Filled(' ', from);
    Renderer r = Drawn(s);
    s.at(1, 1) = Cell{'q', to};
    EXPECT_EQ(RenderFrame(r, s, CursorState{}), std::string("\x1b[H") + sgr + "q") << int{from};
  }
}

TEST(Renderer, NearbyChangesAvoidCursorMoves) {
  ScreenImage s = Filled(' ', 0x07);
  Renderer r = Drawn(s);
  s.at(5, 10) = Cell{'a', 0x07};
  s.at(5, 11) = Cell{'b', 0x07};
  s.at(5, 13) = Cell{'c', 0x07};  // one unchanged blank between: written again
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[5;10Hab c");
  s.at(5, 40) = Cell{'d', 0x07};  // farther along the row: a forward move
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[26Cd");
  s.at(5, 41) = Cell{'e', 0x07};  // where the last frame left the cursor
  s.at(5, 60) = Cell{'f', 0x07};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "e\x1b[18Cf");
  s.at(6, 1) = Cell{'g', 0x07};  // after the last column: CR LF, no reliance on wrapping
  s.at(5, 80) = Cell{'h', 0x07};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[19Ch\r\ng");
  s.at(9, 3) = Cell{'i', 0x07};  // another row: a cursor position
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[9;3Hi");
}

TEST(Renderer, FullRepaintWhenInvalid) {
  ScreenImage s = Filled(0xB0, 0x17);
  s.at(1, 1) = Cell{'T', 0x70};
  Renderer r;
  std::string out = RenderFrame(r, s, CursorState{});
  EXPECT_EQ(out.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[2J", 0), 0u) << out.substr(0, 30);
  EXPECT_EQ(Count(out, "\xE2\x96\x91"), kScreenRows * kScreenCols - 1);
  EXPECT_EQ(Count(out, "\r\n"), kScreenRows - 1);
  EXPECT_LT(out.size(), 6200u);
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "");
  InvalidateFrame(r);
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), out);
}

TEST(Renderer, CursorShapeAndVisibility) {
  ScreenImage s = Filled(' ', 0x07);
  Renderer r = Drawn(s);
  CursorState c{true, false, 5, 10};
  EXPECT_EQ(RenderFrame(r, s, c), "\x1b[1 q\x1b[5;10H\x1b[?25h");
  EXPECT_EQ(RenderFrame(r, s, c), "");
  c.underline = true;
  EXPECT_EQ(RenderFrame(r, s, c), "\x1b[3 q");
  c.col = 11;
  EXPECT_EQ(RenderFrame(r, s, c), "\x1b[5;11H");
  // Typing at the cursor: the character, and the cursor is already where it belongs.
  s.at(5, 11) = Cell{'k', 0x07};
  c.col = 12;
  EXPECT_EQ(RenderFrame(r, s, c), "k");
  c.visible = false;
  EXPECT_EQ(RenderFrame(r, s, c), "\x1b[?25l");
  r.cursorShapes = false;
  c.visible = true;
  EXPECT_EQ(RenderFrame(r, s, c), "\x1b[?25h");
}

TEST(Renderer, FadeDimsThePaletteWithoutRedrawingCells) {
  ScreenImage s = Filled('x', 0x07);
  Renderer plain = Drawn(s);
  plain.fadePercent = 50;
  EXPECT_EQ(RenderFrame(plain, s, CursorState{}), "");

  Renderer r;
  r.directColour = true;
  r.colours = 256;
  RenderFrame(r, s, CursorState{});
  r.fadePercent = 50;
  std::string out = RenderFrame(r, s, CursorState{});
  // Grey #AAAAAA at half is #555555 in the grey's entry; blue #0000AA in its own.
  EXPECT_EQ(out.rfind("\x1b]4;16;rgb:00/00/00;19;rgb:00/00/55;", 0), 0u) << out.substr(0, 60);
  EXPECT_NE(out.find(";248;rgb:55/55/55;"), std::string::npos);
  EXPECT_NE(out.find(";231;rgb:7f/7f/7f\x1b\\"), std::string::npos);
  EXPECT_EQ(Count(out, "x"), 0);
  EXPECT_LT(out.size(), 400u);
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "");
  r.fadePercent = 100;
  out = RenderFrame(r, s, CursorState{});
  EXPECT_EQ(out.rfind("\x1b]4;16;rgb:00/00/00;19;rgb:00/00/aa;", 0), 0u) << out.substr(0, 60);
  EXPECT_NE(out.find("\x1b\\\x1b]104;16;19;34;37;124;127;130;248;240;63;83;87;203;207;227;231\x1b\\"),
            std::string::npos);
  // On sixteen colours the ANSI entries are dimmed.
  Renderer ansi;
  ansi.directColour = true;
  RenderFrame(ansi, s, CursorState{});
  ansi.fadePercent = 0;
  EXPECT_EQ(RenderFrame(ansi, s, CursorState{}).rfind("\x1b]4;0;rgb:00/00/00;4;rgb:00/00/00;", 0), 0u);
}

TEST(Renderer, ABlankShowsOnlyItsBackground) {
  ScreenImage s = Filled(' ', 0x17);
  Renderer r = Drawn(s);
  s.at(3, 3) = Cell{' ', 0x1E};  // another foreground, same background: nothing to send
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "");
  s.at(3, 4) = Cell{'A', 0x1E};
  s.at(3, 5) = Cell{' ', 0x47};  // a blank on red keeps the pen's yellow
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[3;4H\x1b[93mA\x1b[41m ");
}

TEST(Renderer, AsciiWithoutUtf8) {
  ScreenImage s = Filled(' ', 0x07);
  Renderer r;
  r.utf8 = false;
  RenderFrame(r, s, CursorState{});
  s.at(2, 2) = Cell{0xC4, 0x07};
  s.at(2, 3) = Cell{0xB3, 0x07};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[2;2H-|");
}

// The 256-colour entries nearest the VGA palette: cube colours for the
// colours, the grey ramp for the two greys.
constexpr int kEntry256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

// The single-line frame glyphs and their VT100 line-drawing characters.
constexpr std::pair<std::uint8_t, char> kSingleLines[] = {
    {0xC4, 'q'}, {0xB3, 'x'}, {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'},
    {0xC3, 't'}, {0xB4, 'u'}, {0xC2, 'w'}, {0xC1, 'v'}, {0xC5, 'n'},
};

// A terminal's line-drawing set as xterm's terminfo describes it.
void UseLineDrawing(Renderer& r) {
  r.utf8 = false;
  r.acsOn = "\x1b(0";
  r.acsOff = "\x1b(B";
  for (char c : std::string("`afgijklmnopqrstuvwxyz{|}~")) r.acsMap[static_cast<std::size_t>(c)] = c;
}

// A minimal terminal: 80 columns, the sequences the renderer may use, and a
// pending wrap after the last column that must never be relied upon.
struct ModelTerminal {
  struct ModelCell {
    char32_t glyph = U' ';
    int fg = -1, bg = -1;
    bool blink = false;
  };
  std::vector<ModelCell> cells = std::vector<ModelCell>(kScreenRows * kScreenCols);
  int row = 1, col = 1;
  bool wrapPending = false;
  int fg = -1, bg = -1;
  bool blink = false;
  bool lineDrawing = false;  // ESC ( 0 in force: glyphs stored as 0x10000 + the character
  bool fillsTerminal = true;  // else the terminal is larger: nothing may colour past the screen
  std::string error;

  std::vector<int> Numbers(const std::string& p) {
    std::vector<int> v;
    int n = -1;
    for (char c : p) {
      if (c == ';') {
        v.push_back(n);
        n = -1;
      } else if (c >= '0' && c <= '9') {
        n = (n < 0 ? 0 : n * 10) + (c - '0');
      }
    }
    v.push_back(n);
    return v;
  }

  void Sgr(const std::vector<int>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      int n = v[i] < 0 ? 0 : v[i];
      if (n == 0) {
        fg = bg = -1;
        blink = false;
      } else if (n >= 30 && n <= 37) {
        fg = n - 30;
      } else if (n >= 90 && n <= 97) {
        fg = n - 90 + 8;
      } else if (n >= 40 && n <= 47) {
        bg = n - 40;
      } else if (n >= 100 && n <= 107) {
        bg = n - 100 + 8;
      } else if (n == 5) {
        blink = true;
      } else if (n == 25) {
        blink = false;
      } else if (n == 22) {
        // normal intensity: never bold here anyway
      } else if ((n == 38 || n == 48) && i + 2 < v.size() && v[i + 1] == 5) {
        (n == 38 ? fg : bg) = 2000 + v[i + 2];
        i += 2;
      } else if ((n == 38 || n == 48) && i + 4 < v.size() && v[i + 1] == 2) {
        int rgb = v[i + 2] << 16 | v[i + 3] << 8 | v[i + 4];
        (n == 38 ? fg : bg) = 1000 + rgb;
        i += 4;
      } else {
        error = "unexpected SGR " + std::to_string(n);
      }
    }
  }

  void Put(char32_t cp) {
    if (wrapPending) error = "wrote past the last column";
    if (row < 1 || row > kScreenRows || col < 1 || col > kScreenCols) {
      error = "wrote outside the screen";
      return;
    }
    if (lineDrawing) cp += 0x10000;
    cells[(row - 1) * kScreenCols + (col - 1)] = ModelCell{cp, fg, bg, blink};
    if (col == kScreenCols)
      wrapPending = true;
    else
      ++col;
  }

  void Apply(const std::string& s) {
    for (std::size_t i = 0; i < s.size() && error.empty();) {
      auto b = static_cast<unsigned char>(s[i]);
      if (b == 0x1B && i + 1 < s.size() && s[i + 1] == ']') {
        const std::size_t end = s.find("\x1b\\", i);
        if (end == std::string::npos) {
          error = "unterminated string";
          return;
        }
        i = end + 2;
        continue;
      }
      if (b == 0x1B && i + 2 < s.size() && s[i + 1] == '(') {
        lineDrawing = s[i + 2] == '0';
        i += 3;
        continue;
      }
      if (b == 0x1B) {
        if (i + 1 >= s.size() || s[i + 1] != '[') {
          error = "bare escape";
          return;
        }
        std::size_t j = i + 2;
        while (j < s.size() && (s[j] < 0x40 || s[j] > 0x7E)) ++j;
        if (j >= s.size()) {
          error = "unterminated sequence";
          return;
        }
        std::string params = s.substr(i + 2, j - i - 2);
        char f = s[j];
        i = j + 1;
        std::vector<int> v = Numbers(params);
        if (f == 'H') {
          row = v[0] < 1 ? 1 : v[0];
          col = v.size() > 1 && v[1] >= 1 ? v[1] : 1;
          wrapPending = false;
        } else if (f == 'C') {
          col += v[0] < 1 ? 1 : v[0];
          if (col > kScreenCols) error = "moved past the last column";
          wrapPending = false;
        } else if (f == 'D') {
          if (wrapPending) error = "moved back from a pending wrap";
          col -= v[0] < 1 ? 1 : v[0];
          if (col < 1) error = "moved before the first column";
        } else if (f == 'm') {
          Sgr(v);
        } else if ((f == 'K' || (f == 'J' && (fg != -1 || bg != -1))) && !fillsTerminal) {
          error = std::string("coloured past the screen with ") + f;
        } else if (f == 'X' || f == 'K') {
          // Erased cells take the pen's background; the cursor stays.
          const int n = f == 'K' ? kScreenCols - col + 1 : (v[0] < 1 ? 1 : v[0]);
          if (col + n - 1 > kScreenCols) error = "erased past the last column";
          for (int k = 0; k < n && col + k <= kScreenCols; ++k)
            cells[(row - 1) * kScreenCols + (col - 1 + k)] = ModelCell{U' ', fg, bg, false};
        } else if (f == 'J' || f == 'h' || f == 'l' || f == 'q') {
          if (f == 'J') {
            for (auto& c : cells) c = ModelCell{U' ', fg, bg, false};
          }
        } else {
          error = std::string("unexpected final ") + f;
        }
        continue;
      }
      if (b == '\r') {
        col = 1;
        wrapPending = false;
        ++i;
        continue;
      }
      if (b == '\n') {
        if (row == kScreenRows) error = "scrolled";
        if (wrapPending) error = "line feed from a pending wrap";
        ++row;
        ++i;
        continue;
      }
      // UTF-8
      char32_t cp = b;
      int len = 1;
      if (b >= 0xF0) {
        cp = b & 0x07;
        len = 4;
      } else if (b >= 0xE0) {
        cp = b & 0x0F;
        len = 3;
      } else if (b >= 0xC0) {
        cp = b & 0x1F;
        len = 2;
      }
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += static_cast<std::size_t>(len);
      Put(cp);
    }
  }

  // Blanks are compared by their background only: that is all they show.
  std::string Mismatch(const ScreenImage& want, const Renderer& r, const CursorState& cursor) const {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int row = 1; row <= kScreenRows; ++row)
      for (int c = 1; c <= kScreenCols; ++c) {
        const Cell& w = want.at(row, c);
        const ModelCell& m = cells[(row - 1) * kScreenCols + (c - 1)];
        int wantFg = kAnsi[w.attr & 7] + (w.attr & 8);
        int wantBg = kAnsi[(w.attr >> 4) & 7];
        if (r.colours >= 256 && !r.ownPalette) {
          wantFg = 2000 + kEntry256[w.attr & 15];
          wantBg = 2000 + kEntry256[(w.attr >> 4) & 7];
        }
        // Bright white on a light background: the background a shade darker.
        if (ShadedBackgroundEntry(w.attr) >= 0) wantBg = r.colours >= 256 ? 2000 + ShadedBackgroundEntry(w.attr) : 8;
        char32_t glyph = r.utf8 ? Cp437ToUnicode(w.ch) : static_cast<char32_t>(Cp437ToAscii(w.ch));
        if (!r.utf8 && !r.acsOn.empty())
          for (const auto& [cp437, vt] : kSingleLines)
            if (cp437 == w.ch) glyph = 0x10000 + static_cast<char32_t>(vt);
        // The cursor shows its cell's foreground: that cell must be exact.
        const bool erasable = w.ch == ' ' && !(cursor.visible && row == cursor.row && c == cursor.col);
        if (m.glyph != glyph || m.bg != wantBg ||
            (!erasable && (m.fg != wantFg || m.blink != ((w.attr & 0x80) != 0))))
          return "cell " + std::to_string(row) + "," + std::to_string(c) + " attr " + std::to_string(w.attr) +
                 " ch " + std::to_string(w.ch) + " model fg " + std::to_string(m.fg) + " bg " + std::to_string(m.bg) +
                 " want " + std::to_string(wantFg) + "/" + std::to_string(wantBg);
      }
    return "";
  }
};

// Random runs of changes, in each way the renderer can draw: the ANSI
// colours, the 256-colour palette with erasing, and the line-drawing set.
TEST(Renderer, OutputTurnsTheOldScreenIntoTheNew) {
  struct Setup {
    const char* what;
    int colours;
    bool erase, lineDrawing;
    bool ownPalette = false, fillsTerminal = true;
  };
  for (const Setup& setup :
       {Setup{"ANSI", 16, false, false}, Setup{"256 with erase", 256, true, false},
        Setup{"line drawing with erase", 16, true, true},
        Setup{"256 with the program's palette", 256, true, false, true},
        Setup{"a larger terminal", 256, true, false, false, false}}) {
    std::mt19937 rng(80 * 25);
    Renderer r;
    r.colours = setup.colours;
    r.erase = setup.erase;
    r.ownPalette = setup.ownPalette;
    r.fillsTerminal = setup.fillsTerminal;
    if (setup.lineDrawing) UseLineDrawing(r);
    ModelTerminal term;
    term.fillsTerminal = setup.fillsTerminal;
    ScreenImage s = Filled(' ', 0x07);
    auto randomChar = [&]() -> std::uint8_t {
      switch (rng() % 4) {
        case 0: return ' ';
        case 1: return kSingleLines[rng() % std::size(kSingleLines)].first;
        default: return static_cast<std::uint8_t>(setup.lineDrawing ? 'a' + rng() % 26 : rng());
      }
    };
    for (int round = 0; round < 300; ++round) {
      // A few runs of changed cells, as windows and typing make them.
      int runs = 1 + static_cast<int>(rng() % 6);
      for (int k = 0; k < runs; ++k) {
        int row = 1 + static_cast<int>(rng() % kScreenRows);
        int col = 1 + static_cast<int>(rng() % kScreenCols);
        int len = 1 + static_cast<int>(rng() % 30);
        // The dialogs' and fields' colours among them: white on grey, cyan
        // and green take a shade.
        static constexpr std::uint8_t kCommon[] = {0x17, 0x70, 0x7F, 0xFF, 0x3F, 0x2F};
        auto attr = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : kCommon[rng() % 6]);
        const bool blanks = rng() % 3 == 0;
        for (int i = 0; i < len; ++i) {
          int cell = (row - 1) * kScreenCols + (col - 1) + i;
          if (cell >= kScreenRows * kScreenCols) break;
          s.cells[static_cast<std::size_t>(cell)] = Cell{blanks ? std::uint8_t{' '} : randomChar(), attr};
        }
      }
      if (round % 50 == 49) InvalidateFrame(r);
      CursorState cursor{rng() % 2 == 0, rng() % 2 == 0, 1 + static_cast<int>(rng() % kScreenRows),
                         1 + static_cast<int>(rng() % kScreenCols)};
      term.Apply(RenderFrame(r, s, cursor));
      ASSERT_EQ(term.error, "") << setup.what << " round " << round;
      ASSERT_EQ(term.Mismatch(s, r, cursor), "") << setup.what << " round " << round;
      ASSERT_FALSE(term.lineDrawing) << setup.what << ": a frame must end in the normal set";
      if (cursor.visible) {
        ASSERT_EQ(term.row, cursor.row) << setup.what << " round " << round;
        ASSERT_EQ(term.col, cursor.col) << setup.what << " round " << round;
      }
    }
  }
}

using testing::ContrastRatio;
using testing::RgbOf256Entry;

TEST(Renderer, On256ColoursEveryPcColourIsItsPaletteEntry) {
  for (int pc = 0; pc < 16; ++pc) {
    Renderer r;
    r.colours = 256;
    const std::string out = RenderFrame(r, Filled('a', static_cast<std::uint8_t>(pc)), CursorState{});
    const std::string want = "38;5;" + std::to_string(kEntry256[pc]) + ";48;5;16m";
    EXPECT_NE(out.find(want), std::string::npos) << pc << ": " << out.substr(0, 40);
    if (pc < 8) {
      Renderer onBackground;
      onBackground.colours = 256;
      const std::string bg = RenderFrame(onBackground, Filled('a', static_cast<std::uint8_t>(pc << 4 | 14)),
                                         CursorState{});
      EXPECT_NE(bg.find("48;5;" + std::to_string(kEntry256[pc]) + "m"), std::string::npos) << pc;
    }
  }
  // A colour change is still one short sequence, with both colours where
  // both change: bright white on light grey takes the shaded grey.
  ScreenImage s = Filled(' ', 0x70);
  Renderer r;
  r.colours = 256;
  RenderFrame(r, s, CursorState{});
  s.at(5, 5) = Cell{'Y', 0x74};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[5;5H\x1b[38;5;124mY");
  s.at(5, 6) = Cell{'Z', 0x7F};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[38;5;231;48;5;244mZ");
  // The shades give bright white 3:1 or better where the PC's light
  // backgrounds gave less; other text keeps the PC's colours.
  const std::uint32_t white = RgbOf256Entry(kEntry256[15]);
  for (const int bg : {2, 3, 7}) {
    EXPECT_LT(ContrastRatio(white, RgbOf256Entry(kEntry256[bg])), 3.0) << bg;
    EXPECT_GE(ContrastRatio(white, RgbOf256Entry(ShadedBackgroundEntry(bg << 4 | 15))), 3.0) << bg;
    EXPECT_EQ(ShadedBackgroundEntry(bg << 4 | 14), -1) << bg;
  }
}

TEST(Renderer, BlankRunsBecomeEraseSequencesWhereTheTerminalErasesInColour) {
  ScreenImage s = Filled('.', 0x17);
  Renderer r;
  r.erase = true;
  RenderFrame(r, s, CursorState{});
  for (int c = 11; c <= 80; ++c) s.at(3, c) = Cell{' ', 0x70};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[3;11H\x1b[47m\x1b[K");
  for (int c = 11; c <= 30; ++c) s.at(4, c) = Cell{' ', 0x70};
  s.at(4, 31) = Cell{'Z', 0x70};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\n\x1b[20X\x1b[20C\x1b[30mZ");
  // A short run is cheaper written out; the last on its row a little less short.
  for (int c = 11; c <= 14; ++c) s.at(5, c) = Cell{' ', 0x70};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\n\x1b[21D    ");
  for (int c = 11; c <= 15; ++c) s.at(6, c) = Cell{' ', 0x70};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\n\x1b[4D\x1b[5X");

  // A full repaint clears in the commonest blank colour and skips those cells.
  Renderer fresh;
  fresh.erase = true;
  const std::string first = RenderFrame(fresh, Filled(' ', 0x17), CursorState{});
  EXPECT_EQ(first, "\x1b[?25l\x1b[0;37;44m\x1b[H\x1b[2J");
  // Without the terminal's promise to erase in colour, blanks are written.
  Renderer plain;
  EXPECT_GT(RenderFrame(plain, Filled(' ', 0x17), CursorState{}).size(), 2000u);
}

TEST(Renderer, WithoutUtf8FramesUseTheTerminalsLineDrawingSet) {
  ScreenImage s = Filled(' ', 0x07);
  Renderer r;
  UseLineDrawing(r);
  RenderFrame(r, s, CursorState{});
  const std::uint8_t box[] = {0xDA, 0xC4, 0xBF, 'a', 0xC9, 0xCD, 0xBB, 0xFB};
  for (int i = 0; i < 8; ++i) s.at(2, 2 + i) = Cell{box[i], 0x07};
  // Double lines take the single ones; a glyph the set lacks its ASCII look-alike.
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[2;2H\x1b(0lqk\x1b(Ba\x1b(0lqk\x1b(B" + std::string(1, Cp437ToAscii(0xFB)));
  // A glyph the terminal's acsc leaves out is an ASCII look-alike as well.
  r.acsMap['q'] = 0;
  s.at(3, 2) = Cell{0xC4, 0x07};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\n\x1b[8D-");
}

}  // namespace
}  // namespace tally
