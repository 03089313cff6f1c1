// Screens and help pages: head statements, then an image of |...| rows and
// an optional paint block of colour letters of the same shape.
#include <map>

#include "tools/tallyres/build_error.h"
#include "tools/tallyres/object_kinds.h"
#include "tools/tallyres/resource_sources.h"

namespace tally::res {

namespace {

constexpr int kScreenRows = 25, kScreenCols = 80;

bool IsTopicName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_')) return false;
  return true;
}

// The rows of an image or paint block, as code points kept in UTF-8.
std::vector<std::string> ReadBlock(const std::vector<SourceLine>& lines, std::size_t& i, const char* what) {
  // The keyword's own line is kept for the error about a missing 'end', which is noticed only
  // after the last line of the file.
  const SourceLine& start = lines[i];
  if (start.words.size() != 1) Fail(start.where(), std::string(what) + " takes no words on its line");
  std::vector<std::string> rows;
  for (++i; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    // i stays on the 'end' line; the caller's loop then steps past it. An image row reading |end|
    // does not close the block, since its only word is "|".
    if (line.words.size() == 1 && line.words[0] == "end") return rows;
    std::string text;
    if (line.words[0] != "|" || !ImageRowText(line.raw, text))
      Fail(line.where(), std::string("a row of the ") + what + " must be written between two | (or 'end' to close it)");
    rows.push_back(text);
  }
  Fail(start.where(), std::string("the ") + what + " has no 'end'");
}

// Turns the collected statements of one screen into its final cells. The image is converted first,
// as its size decides the window; then the window is checked against image and screen, and last
// the colours are laid over the cells. It needs all statements of the screen to have been read.
void Finish(ScreenSource& source, const std::vector<std::string>& image, const std::vector<SourceLine>& imageLines,
            const std::vector<std::string>& paint, int paintLine, const std::map<char, int>& letters,
            bool visibleGiven) {
  HelpScreen& s = source.screen;
  if (image.empty()) Fail(source.where, "the screen has no image");
  std::vector<std::string> rows;
  for (std::size_t r = 0; r < image.size(); ++r) {
    // Widths are compared after conversion: a line-drawing character takes three bytes in UTF-8
    // but one cell in code page 437.
    rows.push_back(ToCp437(imageLines[r], image[r]));
    if (rows[r].size() != rows[0].size())
      Fail(imageLines[r].where(), "image row " + std::to_string(r + 1) + " is " + std::to_string(rows[r].size()) +
                                      " wide; the first row is " + std::to_string(rows[0].size()));
  }
  s.imageRows = static_cast<int>(rows.size());
  s.imageCols = static_cast<int>(rows[0].size());
  if (s.imageCols == 0) Fail(source.where, "the image has no columns");
  if (s.imageRows > 255 || s.imageCols > 255) Fail(source.where, "the image is larger than 255 x 255");
  // A border takes one cell on each side, so a bordered image of 23 x 78 fills the whole 25 x 80
  // screen.
  const int frame = s.border != 0 ? 2 : 0;
  if (!visibleGiven) {
    // Only the height is capped. A bordered help page of 40 image rows gets a window of 25, while
    // an ordinary screen of that size fails the height check below, as 25 is not 42.
    s.visibleRows = std::min(s.imageRows + frame, kScreenRows);
    s.visibleCols = s.imageCols + frame;
  }
  const std::string size = std::to_string(s.imageRows) + " x " + std::to_string(s.imageCols);
  if (s.visibleCols != s.imageCols + frame)
    Fail(source.where, "the image (" + size + ") does not fit its window: visible width " +
                           std::to_string(s.visibleCols) + " needs an image " + std::to_string(s.visibleCols - frame) +
                           " wide");
  // A help page may have more rows than its window shows; any other screen must match its window
  // exactly.
  if (s.helpPage ? s.visibleRows > s.imageRows + frame : s.visibleRows != s.imageRows + frame)
    Fail(source.where, "the image (" + size + ") does not fit its window: visible height " +
                           std::to_string(s.visibleRows) + " needs " + std::to_string(s.visibleRows - frame) +
                           (s.helpPage ? " image rows or more" : " image rows"));
  if (s.visibleRows > kScreenRows || s.visibleCols > kScreenCols)
    Fail(source.where, "the window is larger than the 25 x 80 screen");
  // Positions count from 1, and 0 skips the check for that direction. A window of 23 rows fits at
  // row 3, ending on 25, but not at row 4.
  if ((s.row != 0 && s.row + s.visibleRows - 1 > kScreenRows) || (s.col != 0 && s.col + s.visibleCols - 1 > kScreenCols))
    Fail(source.where, "the window at row " + std::to_string(s.row) + ", column " + std::to_string(s.col) +
                           " reaches past the edge of the screen");
  if (s.titlePosition != 0 && static_cast<int>(s.title.size()) > s.visibleCols - 2)
    Fail(source.where, "the title is longer than the window is wide");
  // Cells are stored row after row without separators, which the index into attrs further down
  // depends on.
  for (const std::string& row : rows)
    for (const char c : row) s.chars.push_back(static_cast<std::uint8_t>(c));
  s.attrs.assign(s.chars.size(), static_cast<std::uint8_t>(s.attr));
  // Source lines are numbered from 1, so 0 can mean that no paint block was given.
  if (paintLine == 0) return;
  const std::string where = source.where;
  // Paint rows may stop early: the cells after them keep the window colour.
  if (paint.size() > rows.size())
    Fail(where, "the paint block has " + std::to_string(paint.size()) + " rows; the image has " +
                    std::to_string(rows.size()));
  for (std::size_t r = 0; r < paint.size(); ++r) {
    // Paint is not converted, so its width is counted in bytes. That is enough, because 'colours'
    // can declare only one-byte letters.
    if (paint[r].size() > rows[0].size())
      Fail(where, "paint row " + std::to_string(r + 1) + " is wider than the image");
    for (std::size_t c = 0; c < paint[r].size(); ++c) {
      const char letter = paint[r][c];
      // Both characters leave the window colour in place, which is why 'colours' refuses them as
      // letters.
      if (letter == '.' || letter == ' ') continue;
      const auto it = letters.find(letter);
      if (it == letters.end())
        Fail(where, std::string("paint letter '") + letter + "' in row " + std::to_string(r + 1) +
                        " is not declared by 'colours'");
      // In an image 40 columns wide, r = 2 and c = 5 give cell 85.
      s.attrs[r * rows[0].size() + c] = static_cast<std::uint8_t>(it->second);
    }
  }
}

}  // namespace

// Reads one head line, then its statements up to the next head or the end of the file, and hands
// them to Finish. Because Finish runs last, the statements may come in any order: 'colours' may
// follow the paint block, and 'border' the image.
std::vector<ScreenSource> ParseScreens(const std::vector<SourceLine>& lines) {
  std::vector<ScreenSource> screens;
  std::size_t i = 0;
  while (i < lines.size()) {
    const SourceLine& head = lines[i];
    ScreenSource source;
    source.where = head.where();
    if (head.words[0] == "screen" && head.words.size() == 2) {
      // Fixed numbers must stay below kFirstHelpPage; a page keeps number -1 here.
      source.number = static_cast<int>(ParseNumberIn(head, head.words[1], 0, kFirstHelpPage - 1));
    } else if (head.words[0] == "page" && head.words.size() == 2) {
      if (!IsTopicName(head.words[1]))
        Fail(head.where(), "a page's topic is lower-case letters, digits, '.', '-' and '_': " + head.words[1]);
      source.screen.topic = head.words[1];
      source.screen.helpPage = true;
    } else {
      Fail(head.where(), "expected 'screen NUMBER' or 'page TOPIC', found: " + head.raw);
    }
    HelpScreen& s = source.screen;
    std::vector<std::string> image, paint;
    std::vector<SourceLine> imageLines;
    std::map<char, int> letters;
    int paintLine = 0;
    bool visibleGiven = false;
    for (++i; i < lines.size(); ++i) {
      const SourceLine& line = lines[i];
      const std::vector<std::string>& w = line.words;
      const std::string& key = w[0];
      // The next head is left unread, so the outer loop starts the next screen on it.
      if (key == "screen" || key == "page") break;
      if (key == "title") {
        if (w.size() < 2 || w.size() > 3) Fail(line.where(), "title \"TEXT\" [POSITION]");
        s.title = ToCp437(line, Unquote(line, w[1]));
        // A title without a position word gets position 2; a result of 0 marks a word that is not
        // a position.
        s.titlePosition = w.size() == 3 ? TitlePositionOfWord(w[2]) : 2;
        if (s.titlePosition == 0)
          Fail(line.where(), "title positions: top-left top-centre top-right bottom-left bottom-centre bottom-right");
        if (s.title.size() > 255) Fail(line.where(), "the title is too long");
      } else if (key == "at" && w.size() == 3) {
        s.row = static_cast<int>(ParseNumberIn(line, w[1], 0, kScreenRows));
        s.col = static_cast<int>(ParseNumberIn(line, w[2], 0, kScreenCols));
      } else if (key == "visible" && w.size() == 3) {
        s.visibleRows = static_cast<int>(ParseNumberIn(line, w[1], 1, kScreenRows));
        s.visibleCols = static_cast<int>(ParseNumberIn(line, w[2], 1, kScreenCols));
        visibleGiven = true;
      } else if (key == "border" || key == "shadow" || key == "effect") {
        // Any of the three words may open the line and the others may follow in any order, as in
        // "shadow 1 border 2". Words must come in pairs, so an odd count fails before w[k + 1]
        // could run past the end.
        if (w.size() % 2 != 0) Fail(line.where(), "border N shadow N effect N");
        for (std::size_t k = 0; k < w.size(); k += 2) {
          if (w[k] == "border")
            s.border = static_cast<int>(ParseNumberIn(line, w[k + 1], 0, 31));
          else if (w[k] == "shadow")
            s.shadow = static_cast<int>(ParseNumberIn(line, w[k + 1], 0, 3));
          else if (w[k] == "effect")
            s.effect = static_cast<int>(ParseNumberIn(line, w[k + 1], 0, 15));
          else
            Fail(line.where(), "unknown word " + w[k]);
        }
      } else if (key == "colour" && w.size() == 2) {
        s.attr = static_cast<int>(ParseNumberIn(line, w[1], 0, 255));
      } else if (key == "flags" && w.size() == 2) {
        s.flags = static_cast<int>(ParseNumberIn(line, w[1], 0, 0xFFFF));
      } else if (key == "name" && w.size() == 2) {
        source.name = CheckedName(line, w[1]);
      } else if (key == "help-page" && w.size() == 1) {
        // Gives a numbered screen the looser height rule of a topic page.
        s.helpPage = true;
      } else if (key == "colours") {
        for (std::size_t k = 1; k < w.size(); ++k) {
          const std::string& pair = w[k];
          if (pair.size() < 3 || pair[1] != '=' || pair[0] == '.' || pair[0] == ' ')
            Fail(line.where(), "colours: LETTER=ATTRIBUTE, e.g. a=0x1E");
          // A letter declared again takes the later attribute.
          letters[pair[0]] = static_cast<int>(ParseNumberIn(line, pair.substr(2), 0, 255));
        }
      } else if (key == "image") {
        if (!image.empty()) Fail(line.where(), "the screen has a second image");
        // ReadBlock moves i, so the place of the first row is noted before the call. The rows
        // stand one after another in lines, which lets each keep its source line for error
        // messages in Finish.
        const std::size_t first = i + 1;
        image = ReadBlock(lines, i, "image");
        for (std::size_t k = 0; k < image.size(); ++k) imageLines.push_back(lines[first + k]);
      } else if (key == "paint") {
        if (paintLine != 0) Fail(line.where(), "the screen has a second paint block");
        // Also serves as the mark that a paint block was seen, even one without rows.
        paintLine = line.number;
        paint = ReadBlock(lines, i, "paint");
      } else {
        Fail(line.where(), "unknown statement: " + line.raw);
      }
    }
    // Help pages are exempt, as their number is still -1.
    if (source.number >= 0 && source.name.empty())
      Fail(source.where, "screen " + std::to_string(source.number) + " needs a 'name' for the program to load it by");
    Finish(source, image, imageLines, paint, paintLine, letters, visibleGiven);
    screens.push_back(std::move(source));
  }
  return screens;
}

}  // namespace tally::res
