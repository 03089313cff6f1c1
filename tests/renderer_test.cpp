// The renderer: the bytes it sends for small and large changes, colour codes,
// cursor, fades; and, through a small model of a terminal, that its output
// really turns the old screen into the new one.
#include "ui/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
  s.at(3, 1) = Cell{'Z', 0x4E};
  EXPECT_EQ(RenderFrame(r, s, CursorState{}), "\x1b[3HZ");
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

TEST(Renderer, FadeNeedsDirectColour) {
  ScreenImage s = Filled('x', 0x07);
  Renderer plain = Drawn(s);
  plain.fadePercent = 50;
  EXPECT_EQ(RenderFrame(plain, s, CursorState{}), "");

  Renderer r;
  r.directColour = true;
  RenderFrame(r, s, CursorState{});
  r.fadePercent = 50;
  std::string out = RenderFrame(r, s, CursorState{});
  EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);  // repainted in place, not cleared
  EXPECT_NE(out.find("38;2;85;85;85;48;2;0;0;0"), std::string::npos) << out.substr(0, 40);
  EXPECT_EQ(Count(out, "x"), kScreenRows * kScreenCols);
  r.fadePercent = 0;
  out = RenderFrame(r, s, CursorState{});
  EXPECT_NE(out.find("38;2;0;0;0;48;2;0;0;0"), std::string::npos);
  r.fadePercent = 100;
  out = RenderFrame(r, s, CursorState{});
  EXPECT_NE(out.find("37;40m"), std::string::npos);
  EXPECT_EQ(out.find("38;2"), std::string::npos);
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
      } else if (n == 5) {
        blink = true;
      } else if (n == 25) {
        blink = false;
      } else if (n == 22) {
        // normal intensity: never bold here anyway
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
    cells[(row - 1) * kScreenCols + (col - 1)] = ModelCell{cp, fg, bg, blink};
    if (col == kScreenCols)
      wrapPending = true;
    else
      ++col;
  }

  void Apply(const std::string& s) {
    for (std::size_t i = 0; i < s.size() && error.empty();) {
      auto b = static_cast<unsigned char>(s[i]);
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
        } else if (f == 'm') {
          Sgr(v);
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

  std::string Mismatch(const ScreenImage& want) const {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int r = 1; r <= kScreenRows; ++r)
      for (int c = 1; c <= kScreenCols; ++c) {
        const Cell& w = want.at(r, c);
        const ModelCell& m = cells[(r - 1) * kScreenCols + (c - 1)];
        int wantFg = kAnsi[w.attr & 7] + (w.attr & 8);
        int wantBg = kAnsi[(w.attr >> 4) & 7];
        if (m.glyph != Cp437ToUnicode(w.ch) || m.fg != wantFg || m.bg != wantBg ||
            m.blink != ((w.attr & 0x80) != 0))
          return "cell " + std::to_string(r) + "," + std::to_string(c);
      }
    return "";
  }
};

TEST(Renderer, OutputTurnsTheOldScreenIntoTheNew) {
  std::mt19937 rng(80 * 25);
  Renderer r;
  ModelTerminal term;
  ScreenImage s = Filled(' ', 0x07);
  for (int round = 0; round < 300; ++round) {
    // A few runs of changed cells, as windows and typing make them.
    int runs = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < runs; ++k) {
      int row = 1 + static_cast<int>(rng() % kScreenRows);
      int col = 1 + static_cast<int>(rng() % kScreenCols);
      int len = 1 + static_cast<int>(rng() % 30);
      auto attr = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() : 0x17);
      for (int i = 0; i < len; ++i) {
        int cell = (row - 1) * kScreenCols + (col - 1) + i;
        if (cell >= kScreenRows * kScreenCols) break;
        s.cells[static_cast<std::size_t>(cell)] = Cell{static_cast<std::uint8_t>(rng()), attr};
      }
    }
    if (round % 50 == 49) InvalidateFrame(r);
    CursorState cursor{rng() % 2 == 0, rng() % 2 == 0, 1 + static_cast<int>(rng() % kScreenRows),
                       1 + static_cast<int>(rng() % kScreenCols)};
    term.Apply(RenderFrame(r, s, cursor));
    ASSERT_EQ(term.error, "") << "round " << round;
    ASSERT_EQ(term.Mismatch(s), "") << "round " << round;
    if (cursor.visible) {
      ASSERT_EQ(term.row, cursor.row) << "round " << round;
      ASSERT_EQ(term.col, cursor.col) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace tally
