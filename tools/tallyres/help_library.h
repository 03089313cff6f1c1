#pragma once
// TALLY.HLP as the compiler holds it: screens by number, each a window head
// and its R x W cells, and the library's byte layout.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tally::res {

struct HelpScreen {
  std::string topic;  // a help page's name; empty for numbered screens
  int border = 1, shadow = 1, effect = 0;
  bool helpPage = false;
  int attr = 0x1F;
  int row = 0, col = 0;
  int visibleRows = 0, visibleCols = 0;  // frame included
  int imageRows = 0, imageCols = 0;
  int flags = 0;
  int titlePosition = 0;
  std::string title;               // code page 437
  std::vector<std::uint8_t> chars;  // imageRows x imageCols
  std::vector<std::uint8_t> attrs;
};

struct HelpLibrary {
  std::map<int, HelpScreen> screens;
};

inline constexpr int kHlpHeaderBytes = 80;
inline constexpr int kFirstHelpPage = 21;

std::uint16_t PackStyle(const HelpScreen& screen);
// One screen record: 20-byte head, title, attribute plane, character plane.
std::vector<std::uint8_t> EncodeScreen(const HelpScreen& screen);
// Screens missing below the highest number share screen 0's record, so that
// every slot of the position table leads to a whole screen.
std::vector<std::uint8_t> EncodeHlp(const HelpLibrary& library);
HelpLibrary DecodeHlp(const std::vector<std::uint8_t>& bytes);
std::string DumpHlp(const HelpLibrary& library);

}  // namespace tally::res
