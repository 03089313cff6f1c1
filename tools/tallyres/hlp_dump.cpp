// TALLY.HLP back as text in the style of the sources: each screen's head,
// its image and, where cells differ from the window colour, a paint block.
#include <sstream>

#include "tools/tallyres/help_library.h"
#include "tools/tallyres/object_kinds.h"
#include "tools/tallyres/source_lines.h"

namespace tally::res {

// Builds the whole text in memory. The map hands out the screens by rising number, so equal
// libraries give equal text.
std::string DumpHlp(const HelpLibrary& lib) {
  std::ostringstream out;
  out << "# " << lib.screens.size() << " screens\n";
  for (const auto& [number, s] : lib.screens) {
    out << "\nscreen " << number << '\n';
    if (s.helpPage) out << "help-page\n";
    if (s.titlePosition != 0) {
      out << "title \"";
      for (const char c : FromCp437(s.title)) {
        // A quote inside the title would end it early, so quotes and backslashes get a backslash
        // in front.
        if (c == '"' || c == '\\') out << '\\';
        out << c;
      }
      out << "\" " << TitlePositionWord(s.titlePosition) << '\n';
    }
    out << "at " << s.row << ' ' << s.col << '\n';
    out << "visible " << s.visibleRows << ' ' << s.visibleCols << '\n';
    out << "border " << s.border << " shadow " << s.shadow << " effect " << s.effect << '\n';
    out << "colour " << Hex(s.attr) << '\n';
    out << "flags " << s.flags << '\n';
    // Letters for the other colours, in the order they first appear.
    std::string letters;
    // values[i] is the colour that letters[i] stands for; both grow together in letterOf.
    std::vector<int> values;
    const int windowAttr = s.attr;
    const auto letterOf = [&](int attr) -> char {
      // The window colour takes no letter, so values stays empty for a screen of one colour.
      if (attr == windowAttr) return '.';
      for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == attr) return letters[i];
      values.push_back(attr);
      // The value was added just before, so the first colour sees size 1 and gets 'a', the 26th
      // 'z' and the 27th 'A'.
      letters += static_cast<char>(values.size() <= 26 ? 'a' + values.size() - 1 : 'A' + values.size() - 27);
      return letters.back();
    };
    std::string paint;
    // Painted before anything is printed, because this loop finds the colours and their line must
    // stand above the image.
    for (int r = 0; r < s.imageRows; ++r) {
      paint += '|';
      for (int c = 0; c < s.imageCols; ++c)
        paint += letterOf(s.attrs[static_cast<std::size_t>(r * s.imageCols + c)]);
      paint += "|\n";
    }
    if (!values.empty()) {
      out << "colours";
      for (std::size_t i = 0; i < values.size(); ++i) out << ' ' << letters[i] << '=' << Hex(values[i]);
      out << '\n';
    }
    out << "image\n";
    for (int r = 0; r < s.imageRows; ++r) {
      // Row r starts at r * imageCols: row 2 of an 80-column image is cells 160 to 239.
      const auto begin = s.chars.begin() + static_cast<long>(r * s.imageCols);
      out << '|' << FromCp437(std::string(begin, begin + s.imageCols)) << "|\n";
    }
    out << "end\n";
    if (!values.empty()) out << "paint\n" << paint << "end\n";
  }
  return out.str();
}

}  // namespace tally::res
