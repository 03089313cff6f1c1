// Every colour pair the program draws text in, read 3:1 or better (the WCAG
// contrast ratio) on each terminal a user meets: xterm as Debian sets it up
// (TERM=xterm) and with TERM=xterm-256color, kitty, the Linux console and
// tmux, each with and without the program's own palette where the terminal
// may take it, in colour and in monochrome. The pairs are those the program
// shows on a tour of its screens, forms, menus and dialogs, and every
// colour its resource files give a glyph; each goes through the renderer, and
// its codes through a model of the terminal's palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/colour_model.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "ui/forms/form_object.h"
#include "ui/resources/resource_file.h"
#include "ui/resources/screen_library.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/terminal/renderer.h"
#include "ui/windows/windows.h"

namespace tally {
namespace {

using testing::StagedInstall;

constexpr std::uint8_t kShadowAttr = 0x08;  // a shadow dims what it falls on, on purpose
// The menu colour set's colours: bar, pull-down and pop-up (the words after
// them are border and shadow styles).
constexpr int kMenuColourWordsDrawn = 13;

using Palette = std::array<std::uint32_t, 16>;
constexpr Palette kXterm = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
                            0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
constexpr Palette kKitty = {0x000000, 0xcc0403, 0x19cb00, 0xcecb00, 0x0d73cc, 0xcb1ed1, 0x0dcdcd, 0xdddddd,
                            0x767676, 0xf2201f, 0x23fd00, 0xfffd00, 0x1a8fff, 0xfd28ff, 0x14ffff, 0xffffff};
constexpr Palette kVga = {0x000000, 0xaa0000, 0x00aa00, 0xaa5500, 0x0000aa, 0xaa00aa, 0x00aaaa, 0xaaaaaa,
                          0x555555, 0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff};

// The program's own palette: ANSI entry n holds the PC colour drawn there.
Palette OwnPalette() {
  static constexpr int kPcOfAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  Palette p{};
  for (int e = 0; e < 16; ++e) p[static_cast<std::size_t>(e)] = PcColourRgb(kPcOfAnsi[e]);
  return p;
}

// The 256-colour palette whose first sixteen entries are `ansi`.
std::uint32_t Entry256(int entry, const Palette& ansi) {
  return entry < 16 ? ansi[static_cast<std::size_t>(entry)] : testing::RgbOf256Entry(entry);
}

struct Terminal {
  const char* name;
  int colours;              // as the renderer is told: 16 or 256
  bool ownPalette;          // the terminal told its palette and took the program's
  bool brightBackgrounds;   // SGR 100-107 (the Linux console: 40-47)
  Palette ansi;             // the sixteen entries the terminal draws
};

std::vector<Terminal> Terminals() {
  return {
      {"xterm TERM=xterm", 16, false, true, kXterm},
      {"xterm TERM=xterm, own palette", 16, true, true, OwnPalette()},
      {"xterm TERM=xterm-256color", 256, false, true, kXterm},
      {"xterm TERM=xterm-256color, own palette", 256, true, true, OwnPalette()},
      {"kitty", 256, false, true, kKitty},
      {"kitty, own palette", 256, true, true, OwnPalette()},
      {"Linux console", 16, false, false, kVga},
      {"tmux", 256, false, true, kXterm},  // tmux tells no palette it was not given
  };
}

// The colours a glyph in `attr` shows: the renderer's codes for it, read as
// the terminal reads them.
std::pair<std::uint32_t, std::uint32_t> Shown(const Terminal& t, int attr) {
  Renderer r;
  r.colours = t.colours;
  r.ownPalette = t.ownPalette;
  r.brightBackgrounds = t.brightBackgrounds;
  ScreenImage frame;
  for (Cell& c : frame.cells) c = Cell{'X', static_cast<std::uint8_t>(attr)};
  const std::string out = RenderFrame(r, frame, CursorState{});
  std::uint32_t fg = 0xffffff, bg = 0x000000;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == 'X') break;
    if (out.compare(i, 2, "\x1b[") != 0) continue;
    const std::size_t end = out.find_first_not_of("0123456789;", i + 2);
    if (end == std::string::npos || out[end] != 'm') continue;
    std::vector<int> p;
    std::stringstream in(out.substr(i + 2, end - i - 2));
    for (std::string n; std::getline(in, n, ';');) p.push_back(n.empty() ? 0 : std::stoi(n));
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int n = p[k];
      if (n >= 30 && n <= 37) fg = t.ansi[static_cast<std::size_t>(n - 30)];
      if (n >= 90 && n <= 97) fg = t.ansi[static_cast<std::size_t>(n - 90 + 8)];
      if (n >= 40 && n <= 47) bg = t.ansi[static_cast<std::size_t>(n - 40)];
      if (n >= 100 && n <= 107) bg = t.ansi[static_cast<std::size_t>(n - 100 + (t.brightBackgrounds ? 8 : 0))];
      if ((n == 38 || n == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (n == 38 ? fg : bg) = Entry256(p[k + 2], t.ansi);
        k += 2;
      }
    }
    i = end;
  }
  return {fg, bg};
}

std::string ReadStaged(const char* name) {
  std::ifstream in(testing::StageDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every colour the resource files give a glyph: each screen's frame and
// cells, each form object's colours (buttons show their hot letter in the
// focus colour), each menu colour.
std::bitset<256> ResourceColours() {
  std::bitset<256> seen;
  const std::string hlp = ReadStaged("TALLY.HLP");
  const std::span<const std::uint8_t> library(reinterpret_cast<const std::uint8_t*>(hlp.data()), hlp.size());
  const int screens = hlp.size() > 82 ? (static_cast<std::uint8_t>(hlp[80]) | static_cast<std::uint8_t>(hlp[81]) << 8) : 0;
  for (int n = 0; n < screens; ++n) {
    ScreenRecord record;
    if (!ParseScreen(library, n, true, record)) continue;
    if (record.head.border != 0) seen.set(static_cast<std::size_t>(record.head.attr & 0xFF));
    for (const Cell& c : record.cells)
      if (c.ch != ' ' && c.ch != 0 && c.ch != 0xFF) seen.set(c.attr);
  }
  const std::string api = ReadStaged("TALLY.API");
  for (int entry = 1;; ++entry) {
    const std::int64_t at = LookUpEntry(api, reskind::Form, entry);
    if (at < 0) break;
    std::int16_t count = 0;
    std::memcpy(&count, api.data() + at, sizeof count);
    for (int i = 0; i < count; ++i) {
      FormObject o{};
      const std::size_t from = static_cast<std::size_t>(at) + 2 + static_cast<std::size_t>(i) * sizeof o;
      if (from + sizeof o > api.size()) break;
      std::memcpy(&o, api.data() + from, sizeof o);
      seen.set(static_cast<std::size_t>(o.attr & 0xFF));
      seen.set(static_cast<std::size_t>(o.focusAttr & 0xFF));

    }
  }
  const std::int64_t colours = LookUpEntry(api, reskind::MenuColours, 1);
  EXPECT_GE(colours, 0) << "TALLY.API has its menu colours";
  for (int word = 0; colours >= 0 && word < kMenuColourWordsDrawn; ++word) {
    std::int16_t attr = 0;
    std::memcpy(&attr, api.data() + colours + 2 * word, sizeof attr);
    seen.set(static_cast<std::size_t>(attr & 0xFF));
  }
  return seen;
}

// A visit of every kind of screen: the monitor question and its help, the
// opening screen, the main and options menus with help, a date dialog, and
// in each collection its form with typing, the key list, help, every menu,
// the search, sort, delete and report dialogs, the browse list, then Quit.
std::bitset<256> ToursColours(char monitor) {
  StagedInstall install;
  HeadlessReset();
  HeadlessSetIdleLimit(500);
  HeadlessPushKey(key::F1);
  HeadlessPushKey(key::Esc);
  HeadlessPushKey(static_cast<std::uint16_t>(monitor));
  testing::ScriptPastOpening();
  for (std::uint16_t k : {key::F1, key::Esc, std::uint16_t{'o'}, key::F1, key::Esc, std::uint16_t{'d'}, key::Esc,
                          key::Esc})
    HeadlessPushKey(k);
  for (int collection = 0; collection < 3; ++collection) {
    testing::ScriptMainMenuItem(collection);
    HeadlessPushText("Hall");
    for (std::uint16_t k : {key::F2, key::Esc, key::F1, key::Esc, key::F10, key::Right, key::Right, key::Right,
                            key::Right, key::Esc, key::Esc})
      HeadlessPushKey(k);
    for (const char menu : {'S', 'E', 'V', 'P'}) {
      HeadlessPushKey(AltLetterKey(menu));
      HeadlessPushKey(key::Enter);  // the menu's first command
      HeadlessPushKey(key::Esc);
      HeadlessPushKey(key::Esc);
    }
    for (std::uint16_t k : {AltLetterKey('E'), key::Down, key::Enter, std::uint16_t{'n'}}) HeadlessPushKey(k);  // Delete?
    for (std::uint16_t k : {AltLetterKey('E'), key::Up, key::Enter, key::Esc}) HeadlessPushKey(k);  // Sort...
    HeadlessPushKey(AltLetterKey('X'));
    HeadlessPushKey(key::Enter);
  }
  testing::ScriptQuit('Y');
  install.run(monitor == 'm' ? "/M" : "/C");
  return HeadlessGlyphAttributes();
}

class ColourContrast : public testing::HeadlessKit {};

TEST_F(ColourContrast, EveryPairThatIsDrawnReadsAtThreeToOneOnEveryTerminal) {
  std::bitset<256> resources = ResourceColours();
  const std::bitset<256> colour = ToursColours('c') | resources;
  std::bitset<256> mono = ToursColours('m');
  for (int a = 0; a < 256; ++a)
    if (resources[static_cast<std::size_t>(a)]) mono.set(static_cast<std::size_t>(MonoAttr(a)));
  // The tour did reach the dialogs, forms and menus: their colours are there.
  for (int attr : {0x70, 0x7F, 0x71, 0x1F, 0x4F, 0x17})
    EXPECT_TRUE(colour[static_cast<std::size_t>(attr)]) << std::hex << attr;
  EXPECT_GE(colour.count(), 12u);
  EXPECT_GE(mono.count(), 3u);

  std::ostringstream figures;
  for (const Terminal& t : Terminals()) {
    for (const bool monochrome : {false, true}) {
      const std::bitset<256>& pairs = monochrome ? mono : colour;
      double worst = 99;
      int worstAttr = -1;
      for (int attr = 0; attr < 256; ++attr) {
        if (!pairs[static_cast<std::size_t>(attr)] || (!monochrome && attr == kShadowAttr)) continue;
        const auto [fg, bg] = Shown(t, attr);
        const double ratio = testing::ContrastRatio(fg, bg);
        EXPECT_GE(ratio, 3.0) << t.name << (monochrome ? ", monochrome" : "") << ": attribute 0x" << std::hex
                              << attr << std::dec << " is " << ratio << ":1 (" << std::hex << fg << " on " << bg
                              << ")";
        if (ratio < worst) worst = ratio, worstAttr = attr;
      }
      figures << t.name << (monochrome ? ", monochrome" : ", colour") << ": lowest " << std::fixed
              << std::setprecision(2) << worst << ":1 (0x" << std::hex << worstAttr << std::dec << ")\n";
    }
  }
  RecordProperty("lowest_contrast_per_terminal", figures.str());
  std::cout << figures.str();
}

}  // namespace
}  // namespace tally
