// The TALLY.HLP reader against small hand-made libraries and screen files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/byte_writer.h"
#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/resources/resource_file.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::ByteWriter;
using testing::EncodePlane;
using testing::ScreenLibrary;
using testing::ScreenRecordBytes;
using testing::ScreenSpec;
using testing::TempDir;

// Views the string's own storage without copying it, so the string must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// ---- Planes and the packed style ------------------------------------------

std::string Expanded(const std::string& plane, std::uint8_t escape, std::size_t cells,
                     bool attributes = false) {
  // Each cell starts as a dot with attribute 0, so cells that ExpandPlane leaves alone show up as
  // dots in a character test. The plane "abc" over five cells therefore reads "abc..".
  std::vector<Cell> out(cells, Cell{'.', 0});
  ExpandPlane(Bytes(plane), escape, out, attributes);
  std::string text;
  for (const Cell& c : out) text.push_back(static_cast<char>(attributes ? c.attr : c.ch));
  return text;
}

TEST(ScreenPlanes, RunsAndLiterals) {
  struct Case {
    const char* name;
    std::string plane;
    std::size_t cells;
    std::string expected;
  };
  // A run is the escape byte, the value to repeat and a two-byte count with the low byte first:
  // "\x03\x00" means 3 and "\x00\x01" means 256. The counts are built with an explicit length
  // because a NUL would otherwise end the literal.
  const std::string esc(1, '\x1C');
  // The edge cases fix what happens at either end of a run. A count of 0 writes nothing, so the
  // following "q" lands in the first cell; a count of 16 into four cells stops at the fourth; and
  // a run whose count lacks its second byte is dropped whole, leaving dots after "ab".
  const Case cases[] = {
      {"literals", "abc", 5, "abc.."},
      {"run", esc + "x" + std::string("\x03\x00", 2) + "y", 5, "xxxy."},
      {"run of one", "a" + esc + "b" + std::string("\x01\x00", 2) + "c", 3, "abc"},
      {"escape value as run", esc + esc + std::string("\x02\x00", 2), 3, "\x1C\x1C."},
      {"run of zero", esc + "z" + std::string("\x00\x00", 2) + "q", 2, "q."},
      {"run past the last cell", esc + "r" + std::string("\x10\x00", 2), 4, "rrrr"},
      {"literals past the last cell", "abcdef", 3, "abc"},
      {"run cut short", "ab" + esc + "r" + std::string("\x05", 1), 5, "ab..."},
      {"long count", esc + "w" + std::string("\x00\x01", 2), 300, std::string(256, 'w') + std::string(44, '.')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Expanded(c.plane, 28, c.cells), c.expected);
  }
}

TEST(ScreenPlanes, AttributePlaneUsesItsOwnEscape) {
  // 28 is a plain attribute; 136 starts a run.
  const std::string plane = std::string("\x1C\x88\x1F\x02\x00\x88\x88\x01\x00", 9);
  // The nine bytes give four cells: 0x1C as a literal, 0x1F twice from a run of two, and 0x88 from
  // a run of one. An attribute equal to the escape has to be stored as a run, since on its own it
  // would start one.
  EXPECT_EQ(Expanded(plane, 136, 4, true), "\x1C\x1F\x1F\x88");
}

TEST(ScreenPlanes, EncoderAndExpanderAgree) {
  // The literal is split where letters follow \x1C because a hex escape takes in all the hex
  // digits after it, and "b", "c" and "d" are such digits. The 300 blanks exceed what a single
  // count byte can state.
  const std::string cells = std::string("aaaaaa\x1C" "bc\x1C\x1C" "ddd") + std::string(300, ' ');
  EXPECT_EQ(Expanded(EncodePlane(cells, 28), 28, cells.size()), cells);
}

TEST(ScreenStyle, UnpacksEveryField) {
  struct Case {
    int style, border, shadow, effect;
    bool help;
  };
  // The border is the low four bits, plus 16 when bit 15 is set; bits 4 and 5 are the shadow, bits
  // 6 to 9 the effect and bit 14 the help page. Bits 10 to 13 change none of them. For 0xC0A5 that
  // gives border 5 + 16 = 21, shadow 2, effect 2 and a help page.
  const Case cases[] = {
      {0x0000, 0, 0, 0, false}, {0x0001, 1, 0, 0, false},  {0x000F, 15, 0, 0, false},
      {0x8000, 16, 0, 0, false}, {0x8003, 19, 0, 0, false}, {0x800F, 31, 0, 0, false},
      {0x0030, 0, 3, 0, false}, {0x0010, 0, 1, 0, false},  {0x03C0, 0, 0, 15, false},
      {0x0080, 0, 0, 2, false}, {0x4000, 0, 0, 0, true},   {0x3C00, 0, 0, 0, false},
      {0xC0A5, 21, 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const ScreenHead head = UnpackStyle(static_cast<std::uint16_t>(c.style));
    EXPECT_EQ(head.border, c.border);
    EXPECT_EQ(head.shadow, c.shadow);
    EXPECT_EQ(head.effect, c.effect);
    EXPECT_EQ(head.helpPage, c.help);
  }
}

TEST(ScreenFileNames, LibraryOrSeparateFilesAfterThePath) {
  // Fills both fields with blanks over their full width, then lays the text at the front. The copy
  // has no bound of its own, so path and name must fit the arrays in HelpControl.
  const auto control = [](int separate, const std::string& path, const std::string& name) {
    HelpControl c;
    c.separateFiles = static_cast<std::int16_t>(separate);
    std::fill(std::begin(c.path), std::end(c.path), ' ');
    std::copy(path.begin(), path.end(), c.path);
    std::fill(std::begin(c.fileName), std::end(c.fileName), ' ');
    std::copy(name.begin(), name.end(), c.fileName);
    return c;
  };
  EXPECT_EQ(ScreenFileName(5, HelpControl{}), "TALLY.HLP");  // path all NULs
  EXPECT_EQ(ScreenFileName(5, control(0, "", "TALLY.HLP")), "TALLY.HLP");
  EXPECT_EQ(ScreenFileName(5, control(0, "help", "TALLY.HLP")), "help/TALLY.HLP");
  EXPECT_EQ(ScreenFileName(5, control(0, "help/", "TALLY.HLP")), "help/TALLY.HLP");
  // With separate files the name comes from the screen number and the stored file name is not
  // used: number 12 under "pages" gives "pages/12.TLK".
  EXPECT_EQ(ScreenFileName(12, control(1, "pages", "TALLY.HLP")), "pages/12.TLK");
  EXPECT_EQ(ScreenFileName(3, control(1, "", "")), "3.TLK");
  EXPECT_EQ(ScreenFileName(3, control(0, "help", "A\\B.HLP")), "A\\B.HLP");  // holds a "\"
}

// ---- Loading windows ---------------------------------------------------------

// A screen whose rows read "r1", "r2", ... at the left, in attribute 0x1E
// except an attribute of 136 in the first cell of row 2.
ScreenSpec NumberedScreen(int rows, int cols) {
  ScreenSpec s;
  s.rows = rows;
  s.cols = cols;
  std::string chars, attrs;
  for (int r = 1; r <= rows; ++r) {
    std::string line = "r" + std::to_string(r);
    line.resize(static_cast<std::size_t>(cols), ' ');
    chars += line;
    std::string a(static_cast<std::size_t>(cols), '\x1E');
    if (r == 2) a[0] = static_cast<char>(136);
    attrs += a;
  }
  s.charPlane = EncodePlane(chars, 28);
  s.attrPlane = EncodePlane(attrs, 136);
  return s;
}

// Row and column count from 1, while the image is one flat array of rows, each imageCols wide. In
// a 30-column image, row 6, column 1 is index 150. It reads the whole image and not the visible
// part, so it also works on a hidden window.
std::string ImageText(const Window& w, int row, int col, int width) {
  std::string out;
  for (int c = col; c < col + width; ++c)
    out.push_back(static_cast<char>(
        w.image[static_cast<std::size_t>((row - 1) * w.imageCols + (c - 1))].ch));
  return out;
}

class ScreenLoading : public testing::HeadlessKit {
 protected:
  TempDir dir;
  HelpControl control;
  void WriteLibrary(const std::vector<ScreenSpec>& screens, std::size_t gap = 0) {
    std::vector<std::string> records;
    for (const ScreenSpec& s : screens) records.push_back(ScreenRecordBytes(s));
    dir.write("TALLY.HLP", ScreenLibrary(records, gap));
  }
};

// A missing file returns 0. A file that is there but holds no usable record returns 1 instead and
// leaves LastLoadedScreenWindow at 0, so the return value alone does not tell whether a window was
// made.
TEST_F(ScreenLoading, AMissingFileReturnsZeroAndMakesNoWindow) {
  EXPECT_EQ(LoadScreen(1, control), 0);
  EXPECT_EQ(LoadScreenHidden(1, control), 0);
  EXPECT_EQ(NextFreeWindow(), 1);
}

TEST_F(ScreenLoading, HiddenScreenIsCreatedFilledAndCurrent) {
  ScreenSpec s = NumberedScreen(6, 30);
  s.style = 0x8002 | (1 << 4) | (3 << 6);  // border 18, shadow 1, effect 3
  s.attr = 0x4F;
  s.row = 4;
  s.col = 9;
  s.flags = wflag::CloseBox | wflag::Movable;
  s.titlePosition = 2;
  s.title = " Sort ";
  // A default spec takes number 0, so loading number 1 cannot pass by falling back to screen 0.
  WriteLibrary({ScreenSpec{}, s});
  ASSERT_EQ(LoadScreenHidden(1, control), 1);
  const int h = LastLoadedScreenWindow();
  ASSERT_NE(h, 0);
  EXPECT_EQ(CurrentWindow(), h);
  const Window& w = WindowAt(h);
  EXPECT_FALSE(w.shown);
  EXPECT_EQ(w.outerRows, 8);  // the image plus the frame
  EXPECT_EQ(w.outerCols, 32);
  EXPECT_EQ(w.imageRows, 6);
  EXPECT_EQ(w.imageCols, 30);
  EXPECT_EQ(w.attr, 0x4F);
  EXPECT_EQ(w.frameType, 18);
  EXPECT_EQ(w.shadowSide, 1);
  EXPECT_EQ(w.openEffect, 3);
  EXPECT_EQ(w.flags, wflag::CloseBox | wflag::Movable);
  EXPECT_EQ(w.title, " Sort ");
  EXPECT_EQ(w.titlePosition, 2);
  EXPECT_EQ(w.row, 4);
  EXPECT_EQ(w.col, 9);
  EXPECT_EQ(ImageText(w, 1, 1, 4), "r1  ");
  EXPECT_EQ(ImageText(w, 6, 1, 3), "r6 ");
  EXPECT_EQ(w.image[30].attr, 136);  // stored as a run of one
  EXPECT_EQ(w.image[31].attr, 0x1E);
  EXPECT_EQ(ShownWindows().size(), 0u);
}

TEST_F(ScreenLoading, ModeOneShowsAtTheHeadsPlaceAndRestoresTheCurrentWindow) {
  const int other = NextFreeWindow();
  // Gives the loader a current window to restore. Mode 1 puts the new window on top but leaves
  // "other" current, unlike the hidden load, which makes its own window current.
  CreateWindow(other, 5, 10, 0x07, 0, 0, 0, 0);
  ScreenSpec s = NumberedScreen(4, 12);
  s.row = 6;
  s.col = 20;
  WriteLibrary({s});
  control.mode = 1;
  ASSERT_EQ(LoadScreen(0, control), 1);
  const int h = LastLoadedScreenWindow();
  EXPECT_EQ(CurrentWindow(), other);
  ASSERT_EQ(TopWindow(), h);
  testing::Present();
  // Frame at row 6, column 20; the image from row 7, column 21.
  EXPECT_EQ(testing::CharAt(6, 20), 218);
  EXPECT_EQ(testing::TextAt(7, 21, 12), "r1          ");
  EXPECT_EQ(testing::TextAt(10, 21, 2), "r4");
  EXPECT_EQ(testing::AttrAt(8, 21), 136);
}

TEST_F(ScreenLoading, VisibleSizeSmallerThanTheImageShowsItsTopLeft) {
  ScreenSpec s = NumberedScreen(20, 50);
  s.visibleRows = 8;
  s.visibleCols = 30;
  s.row = 2;
  s.col = 2;
  WriteLibrary({s});
  control.mode = 1;
  ASSERT_EQ(LoadScreen(0, control), 1);
  const Window& w = WindowAt(LastLoadedScreenWindow());
  // The visible size counts the frame: eight rows from row 2 reach row 9, which leaves six for the
  // image, on rows 3 to 8.
  EXPECT_EQ(w.visibleRows, 8);
  EXPECT_EQ(w.visibleCols, 30);
  EXPECT_EQ(w.viewRow, 0);
  testing::Present();
  EXPECT_EQ(testing::TextAt(3, 3, 2), "r1");
  EXPECT_EQ(testing::TextAt(8, 3, 2), "r6");
  EXPECT_EQ(testing::CharAt(9, 2), 192);  // the bottom of the frame after six rows
}

TEST_F(ScreenLoading, ModeTwoMarksOnlyHelpPages) {
  ScreenSpec page = NumberedScreen(4, 12);
  page.style |= 0x4000;
  ScreenSpec plain = NumberedScreen(4, 12);
  plain.flags = wflag::HelpPage;  // the file cannot mark a window itself
  WriteLibrary({page, plain});
  struct Case {
    int mode, screen;
    bool marked;
  };
  // The mark takes both mode 2 and the style bit 0x4000. The same page in mode 1 stays unmarked,
  // and so does the plain screen in mode 2, although its stored flags ask for the mark.
  for (const Case c : {Case{2, 0, true}, Case{2, 1, false}, Case{1, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.screen));
    control.mode = static_cast<std::int16_t>(c.mode);
    ASSERT_EQ(LoadScreen(c.screen, control), 1);
    const Window& w = WindowAt(LastLoadedScreenWindow());
    EXPECT_TRUE(w.shown);
    EXPECT_EQ((w.flags & wflag::HelpPage) != 0, c.marked);
    CloseWindow(LastLoadedScreenWindow());
  }
}

TEST_F(ScreenLoading, ModeZeroPaintsTheBaseAndFreesTheWindow) {
  ScreenSpec s = NumberedScreen(3, 10);
  s.row = 10;
  s.col = 30;
  WriteLibrary({s});
  control.mode = 0;
  // Mode 0 uses a window only in passing: the picture goes to the base layer and the window is
  // freed, so no handle remains. A frame at row 10, column 30 puts the image at row 11, column 31,
  // and the "3" of "r3" at row 13, column 32.
  ASSERT_EQ(LoadScreen(0, control), 1);
  EXPECT_EQ(LastLoadedScreenWindow(), 0);
  EXPECT_EQ(NextFreeWindow(), 1);
  EXPECT_TRUE(ShownWindows().empty());
  EXPECT_EQ(BaseLayer().at(11, 31).ch, 'r');
  EXPECT_EQ(BaseLayer().at(13, 32).ch, '3');
  EXPECT_EQ(BaseLayer().at(10, 30).ch, 218);
}

TEST_F(ScreenLoading, ScreenNumberBeyondTheTableShowsScreenZero) {
  ScreenSpec zero = NumberedScreen(2, 10);
  zero.title = "zero";
  zero.titlePosition = 1;
  ScreenSpec one = zero;
  one.title = "one";
  WriteLibrary({zero, one});
  for (int screen : {2, 3, 500, -1}) {
    SCOPED_TRACE(screen);
    ASSERT_EQ(LoadScreenHidden(screen, control), 1);
    EXPECT_EQ(WindowAt(LastLoadedScreenWindow()).title, "zero");
    CloseWindow(LastLoadedScreenWindow());
  }
  ASSERT_EQ(LoadScreenHidden(1, control), 1);
  EXPECT_EQ(WindowAt(LastLoadedScreenWindow()).title, "one");
}

TEST_F(ScreenLoading, PositionsBeyondSixteenBitsAreFound) {
  ScreenSpec s = NumberedScreen(2, 10);
  s.title = "far";
  s.titlePosition = 1;
  WriteLibrary({s}, 70000);
  ASSERT_EQ(LoadScreenHidden(0, control), 1);
  EXPECT_EQ(WindowAt(LastLoadedScreenWindow()).title, "far");
}

TEST_F(ScreenLoading, SeparateFileModeReadsOneRecordFromTheStartAfterThePath) {
  std::filesystem::create_directory(dir.path() / "pages");
  ScreenSpec s = NumberedScreen(3, 8);
  s.title = "seven";
  s.titlePosition = 1;
  dir.write("pages/7.TLK", ScreenRecordBytes(s));
  control.separateFiles = 1;
  // The blanks after "pages" have to be dropped to reach pages/7.TLK.
  const std::string path = "pages   ";
  std::copy(path.begin(), path.end(), control.path);
  ASSERT_EQ(LoadScreenHidden(7, control), 1);
  const Window& w = WindowAt(LastLoadedScreenWindow());
  EXPECT_EQ(w.title, "seven");
  EXPECT_EQ(ImageText(w, 3, 1, 2), "r3");
  EXPECT_EQ(LoadScreenHidden(8, control), 0);
}

TEST_F(ScreenLoading, ShortPlanesLeaveTheRestBlank) {
  ScreenSpec s;
  s.rows = 2;
  s.cols = 5;
  s.attr = 0x30;
  // The planes are written by hand instead of through EncodePlane so that they end early: three
  // characters and one run of two attributes for ten cells. Cells not reached stay blank in the
  // head's attribute, 0x30.
  s.charPlane = "abc";
  s.attrPlane = std::string("\x88\x4E\x02\x00", 4);
  WriteLibrary({s});
  ASSERT_EQ(LoadScreenHidden(0, control), 1);
  const Window& w = WindowAt(LastLoadedScreenWindow());
  EXPECT_EQ(ImageText(w, 1, 1, 5), "abc  ");
  EXPECT_EQ(ImageText(w, 2, 1, 5), "     ");
  EXPECT_EQ(w.image[1].attr, 0x4E);
  EXPECT_EQ(w.image[2].attr, 0x30);
  EXPECT_EQ(w.image[9].attr, 0x30);
}

TEST_F(ScreenLoading, PlaneLengthsCountBytesAndAreCutAtTheEndOfTheFile) {
  ScreenSpec s = NumberedScreen(3, 6);
  // An attribute plane stated longer than the file takes the character
  // plane's bytes as attributes and leaves the characters blank.
  s.attrBytes = 60000;
  WriteLibrary({s});
  // A plane length that is too long still gives a window, unlike a cut head or title.
  ASSERT_EQ(LoadScreenHidden(0, control), 1);
  const Window& w = WindowAt(LastLoadedScreenWindow());
  EXPECT_EQ(ImageText(w, 1, 1, 6), "      ");
}

TEST_F(ScreenLoading, CutOrEmptyRecordsMakeNoWindow) {
  const std::string record = ScreenRecordBytes(NumberedScreen(3, 6));
  const std::string full = ScreenLibrary({record});
  const std::size_t head = full.size() - record.size();
  struct Case {
    const char* name;
    std::string file;
  };
  ScreenSpec empty = NumberedScreen(3, 6);
  empty.rows = 0;
  ScreenSpec titled = NumberedScreen(3, 6);
  titled.title = "a long title";
  // With both planes empty the title is the last thing in the record, so dropping one byte cuts
  // the title and not a plane.
  titled.attrPlane.clear();
  titled.charPlane.clear();
  const std::string titledRecord = ScreenRecordBytes(titled);
  ByteWriter zeroPosition{ScreenLibrary({record})};
  // Byte 82 is the first entry of the position table, right after the 80 leading bytes and the
  // two-byte count.
  zeroPosition.put32(82, 0);
  ByteWriter wildPosition{ScreenLibrary({record})};
  wildPosition.put32(82, 0xFFFFFFF0u);
  const Case cases[] = {
      {"no count", full.substr(0, 81)},
      {"no table", full.substr(0, 84)},
      {"no screens", ByteWriter{}.fill(80).u16(0).bytes},
      {"negative count", ByteWriter{}.fill(80).u16(-1).u32(90).fill(40).bytes},
      {"head cut", full.substr(0, head + 19)},
      {"title cut", ScreenLibrary({titledRecord.substr(0, titledRecord.size() - 1)})},
      {"no rows", ScreenLibrary({ScreenRecordBytes(empty)})},
      {"position 0", zeroPosition.bytes},
      {"position past the end", wildPosition.bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("TALLY.HLP", c.file);
    EXPECT_EQ(LoadScreenHidden(0, control), 1);
    EXPECT_EQ(LastLoadedScreenWindow(), 0);
    EXPECT_EQ(NextFreeWindow(), 1);
  }
}

}  // namespace
}  // namespace tally
