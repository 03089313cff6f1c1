// The resource compiler: its encoders against hand-checked bytes, and its
// refusals of sources that would give the program a broken file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/tallyres/api_library.h"
#include "tools/tallyres/build_error.h"
#include "tools/tallyres/help_library.h"
#include "tools/tallyres/resource_build.h"
#include "tools/tallyres/run_length.h"
#include "tools/tallyres/source_lines.h"
#include "ui/resources/resource_file.h"
#include "ui/resources/screen_library.h"

namespace tally {
namespace {

using Bytes = std::vector<std::uint8_t>;
using res::BuildError;

// --- run-length planes ------------------------------------------------------

struct PlaneCase {
  const char* name;
  Bytes cells;
  // The value that opens a run in this plane: 28 for characters, 136 for attributes. It also tells
  // the test which half of a cell to compare.
  std::uint8_t escape;
  Bytes expected;
};

Bytes Repeat(std::uint8_t value, std::size_t n) { return Bytes(n, value); }
// Concatenates the parts in order, so a long run can be written as Repeat between literals.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A run takes four bytes: the escape, the cell value and a 16-bit count, low byte first. That is
// why four equal cells stay literal and five do not. A cell equal to the escape must become a run
// even when it stands alone, or a decoder would take it for the start of one.
TEST(RunLengthPlane, EncodesLiteralsRunsAndEscapeValuesAsHandChecked) {
  // Two counts worked out: 300 is 0x012C, stored as 2C 01. 70000 is more than 65,535, so it splits
  // into 65,535 (FF FF) and 4,465, which is 0x1171, stored as 71 11.
  const std::vector<PlaneCase> cases = {
      {"literals stay literal", {'A', 'B', 'B', 'C'}, 28, {'A', 'B', 'B', 'C'}},
      {"four equal cells cost no more as literals", Repeat(' ', 4), 28, Repeat(' ', 4)},
      {"five equal cells become a run", Repeat(' ', 5), 28, {28, ' ', 5, 0}},
      {"a run between literals", Join({{'x'}, Repeat('-', 300), {'y'}}), 28, {'x', 28, '-', 0x2C, 0x01, 'y'}},
      {"a lone escape character is a run of one", {'a', 28, 'b'}, 28, {'a', 28, 28, 1, 0, 'b'}},
      {"two escape characters are one run of two", {28, 28}, 28, {28, 28, 2, 0}},
      {"attribute 136 is a run in the attribute plane", {0x1F, 136, 0x1F}, 136, {0x1F, 136, 136, 1, 0, 0x1F}},
      {"28 is a plain attribute", {28, 28, 28}, 136, {28, 28, 28}},
      {"136 is a plain character", {136, 136}, 28, {136, 136}},
      {"a run longer than a count holds is split", Repeat('.', 70000), 28,
       {28, '.', 0xFF, 0xFF, 28, '.', 0x71, 0x11}},
      {"nothing gives nothing", {}, 28, {}},
  };
  for (const PlaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes plane = res::EncodePlane(c.cells, c.escape);
    EXPECT_EQ(plane, c.expected);
    // The plane does not store its own cell count, so the decoder is told how many cells to
    // expect.
    EXPECT_EQ(res::DecodePlane(plane, c.escape, c.cells.size()), c.cells);
    // The kit's own expander reads the same cells back.
    std::vector<Cell> cells(c.cells.size());
    // The last argument selects the half of the cell to fill: true for attributes, false for
    // characters.
    EXPECT_EQ(ExpandPlane(plane, c.escape, cells, c.escape == 136), c.cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i)
      ASSERT_EQ(c.escape == 136 ? cells[i].attr : cells[i].ch, c.cells[i]) << "cell " << i;
  }
}

// The decoded cells must match the expected count exactly. In the first case the run has three of
// its four bytes, in the second two literals stand for three cells, and in the third a count of 9
// overruns an image of 3.
TEST(RunLengthPlane, DecodingRefusesPlanesThatDoNotFillTheImage) {
  EXPECT_THROW(res::DecodePlane({28, 'a', 5}, 28, 5), BuildError);     // run cut short
  EXPECT_THROW(res::DecodePlane({'a', 'b'}, 28, 3), BuildError);       // too few cells
  EXPECT_THROW(res::DecodePlane({28, 'a', 9, 0}, 28, 3), BuildError);  // too many cells
}

// --- TALLY.API --------------------------------------------------------------

FormObject SampleObject() {
  // Starts from all zeros, so the fields not set below are known to be zero in the encoded record.
  // The text field is padded with blanks, not zeros.
  FormObject o{};
  std::memset(o.text, ' ', sizeof o.text);
  std::memcpy(o.text, "OK", 2);
  o.hotKey = 'O';
  o.row = 3;
  // Two different bytes, so a swapped byte order would show.
  o.col = 0x0102;
  o.width = 6;
  o.attr = 0x70;
  o.focusAttr = 0x7F;
  o.helpScreen = 21;
  o.group = 1;
  o.objectType = 2;
  o.dataType = 6;
  o.id = 1;
  o.active = -1;
  // Above 0x7FFF, so reading the offset as a signed word would turn it negative and fail the
  // comparison.
  o.offset = 0xBEEF;
  o.length = 2;
  return o;
}

// The length adds up as 20 bytes of text, 1 of hot key and 17 words of 2 bytes. The single hot key
// byte puts the words at odd offsets, from 21 to 53.
TEST(ApiEncoding, FormObjectRecordIs55BytesInTheLoadersLayout) {
  Bytes out;
  res::AppendFormObject(out, SampleObject());
  ASSERT_EQ(out.size(), 55u);
  EXPECT_EQ(std::string(out.begin(), out.begin() + 20), "OK                  ");
  EXPECT_EQ(out[20], 'O');
  // Reads a word low byte first. The bytes are promoted to int, so an active value of -1 shows up
  // as 0xFFFF and not as -1.
  const auto word = [&](std::size_t at) { return out[at] | (out[at + 1] << 8); };
  EXPECT_EQ(word(21), 3);
  EXPECT_EQ(word(23), 0x0102);
  EXPECT_EQ(word(25), 6);
  EXPECT_EQ(word(29), 0x70);
  EXPECT_EQ(word(31), 0x7F);
  EXPECT_EQ(word(33), 21);
  EXPECT_EQ(word(35), 1);
  EXPECT_EQ(word(37), 2);
  EXPECT_EQ(word(39), 6);
  EXPECT_EQ(word(43), 1);
  EXPECT_EQ(word(45), 0);  // window: the loader's to fill
  EXPECT_EQ(word(47), 0xFFFF);
  EXPECT_EQ(word(49), 0);
  EXPECT_EQ(word(51), 0xBEEF);
  EXPECT_EQ(word(53), 2);
  // The kit reads the record straight into its struct.
  FormObject back{};
  // This copy relies on the struct having no padding: its size must be the record's 55 bytes, or
  // the fields would not line up and the copy would run past the vector.
  std::memcpy(&back, out.data(), sizeof back);
  // The unary plus passes a copy of the value, since EXPECT_EQ takes references and those cannot
  // bind to a misaligned packed field.
  EXPECT_EQ(+back.offset, 0xBEEF);
  EXPECT_EQ(+back.active, -1);
  EXPECT_EQ(std::memcmp(&back, out.data(), 55), 0);
}

// Builds a library with gaps on purpose: form 2 without form 1, one menu, one colour set, no menu
// bars and no words. That exercises both the zero position of an absent entry and a kind with no
// entries at all.
TEST(ApiEncoding, IndexHoldsOneBasedPositionsPerKindWithZeroForAbsentEntries) {
  res::ApiLibrary lib;
  lib.forms[2].objects.push_back(SampleObject());
  res::ApiMenu menu;
  // The first item is the menu's own title, and the selectable items and separators follow it.
  // Item 0 is therefore never counted as an item in the file.
  menu.items.push_back({129, 7, 'M', "Main"});
  menu.items.push_back({129, 8, 'Q', "Quit"});
  menu.items.push_back({125, 0, ' ', ""});
  lib.menus[1] = menu;
  std::array<std::int16_t, 23> colours{};
  // Only the first and last of the 23 words are set, which is enough to pin down both ends of the
  // record.
  colours[0] = 0x71;
  colours[22] = 0x55;
  lib.colourSets[1] = colours;
  const Bytes file = res::EncodeApi(lib);

  const auto word = [&](std::size_t at) { return file[at] | (file[at + 1] << 8); };
  // The word at 84 gives the number of kinds, and one count per kind follows from 86. A count is
  // the highest entry number, not the number of entries present, so form 2 alone gives 2.
  EXPECT_EQ(word(84), 5);  // kinds 1..5
  EXPECT_EQ(word(86), 2);  // forms 1 and 2
  EXPECT_EQ(word(88), 0);  // no menu bars
  EXPECT_EQ(word(90), 1);  // one menu
  EXPECT_EQ(word(92), 0);  // no words
  EXPECT_EQ(word(94), 1);  // one colour set
  // Index: 86 + 2K = 96: form 1, form 2, menu 1, colour set 1.
  EXPECT_EQ(word(96), 0);
  // Positions count from 1, which leaves 0 free to mean absent; subtracting 1 gives the offset in
  // the file.
  const std::size_t form2 = word(98) - 1;
  const std::size_t menu1 = word(100) - 1;
  const std::size_t colours1 = word(102) - 1;
  // The index starts at 96 and holds four words, one per counted entry, so it ends at 104.
  EXPECT_EQ(form2, 104u);  // right after the index
  EXPECT_EQ(word(form2), 2);      // the skipped word
  EXPECT_EQ(word(form2 + 2), 1);  // N
  EXPECT_EQ(file[form2 + 4 + 20], 'O');
  // The form before it takes the skipped word, the object count and one object of 55 bytes.
  EXPECT_EQ(menu1, form2 + 4 + 55);
  const Bytes menuBytes(file.begin() + static_cast<long>(menu1) + 2, file.begin() + static_cast<long>(colours1));
  // The item count is 2 because the title is left out, and the width 4 is the length of the
  // captions. Each item is a state byte, a help screen word, a hot key byte, a length word and
  // then the text; the separator has length 0 and so no text.
  const Bytes expected = {2, 0,  4, 0,                          // itemCount, width
                          129, 7, 0, 'M', 4, 0, 'M', 'a', 'i', 'n',  // title
                          129, 8, 0, 'Q', 4, 0, 'Q', 'u', 'i', 't',  //
                          125, 0, 0, ' ', 0, 0};
  EXPECT_EQ(menuBytes, expected);
  EXPECT_EQ(word(colours1 + 2), 0x71);
  // The last of the 23 words lies 22 x 2 = 44 bytes after the first. The whole record is the
  // skipped word plus 46 bytes, and it ends the file.
  EXPECT_EQ(word(colours1 + 2 + 44), 0x55);
  EXPECT_EQ(file.size(), colours1 + 2 + 46);

  // The kit's lookup agrees, absent and out-of-range entries included.
  EXPECT_EQ(LookUpEntry(std::span<const std::uint8_t>(file), 1, 2), static_cast<std::int64_t>(form2 + 2));
  // The three refusals differ: form 1 has position 0, form 3 is beyond the count of 2, and kind 6
  // is beyond the five kinds. A found entry is returned as a 0-based offset just after its skipped
  // word.
  EXPECT_EQ(LookUpEntry(std::span<const std::uint8_t>(file), 1, 1), -1);
  EXPECT_EQ(LookUpEntry(std::span<const std::uint8_t>(file), 1, 3), -1);
  EXPECT_EQ(LookUpEntry(std::span<const std::uint8_t>(file), 3, 1), static_cast<std::int64_t>(menu1 + 2));
  EXPECT_EQ(LookUpEntry(std::span<const std::uint8_t>(file), 5, 1), static_cast<std::int64_t>(colours1 + 2));
  EXPECT_EQ(LookUpEntry(std::span<const std::uint8_t>(file), 6, 1), -1);

  // And the dump tool reads back what was written.
  const res::ApiLibrary back = res::DecodeApi(file);
  // Comparing the text dumps covers the whole library at once and gives a readable difference on
  // failure, but it can only notice values that the dump prints.
  EXPECT_EQ(res::DumpApi(back), res::DumpApi(lib));
}

TEST(ApiEncoding, RefusesEntriesBeyondTheReachOfA16BitPosition) {
  res::ApiLibrary lib;
  // Only the start of an entry has to fit in 16 bits. By the layout checked above, a form of 100
  // objects takes 4 + 100 x 55 = 5,504 bytes. Eleven of them come to 60,544, so the twelfth starts
  // in reach although it ends past 65,535; twelve come to 66,048, which puts the thirteenth out of
  // reach.
  for (int entry = 1; entry <= 12; ++entry) lib.forms[entry].objects.assign(100, SampleObject());
  EXPECT_NO_THROW(res::EncodeApi(lib));  // 12 x 5502 bytes: the last one still starts in reach
  lib.forms[13].objects.assign(100, SampleObject());
  // The exception is caught by hand because its message is checked too; FAIL covers the case where
  // nothing is thrown.
  try {
    res::EncodeApi(lib);
    FAIL() << "an entry past 65,535 bytes was written";
  } catch (const BuildError& e) {
    EXPECT_NE(e.message.find("65,535"), std::string::npos) << e.message;
  }
}

// --- TALLY.HLP --------------------------------------------------------------

res::HelpScreen SmallScreen(std::uint8_t ch) {
  // The character passed in marks the screen, so a test can tell which one it got back. The image
  // is 1 x 3, so both planes need exactly three entries. The last character is 28, which forces an
  // escape in the character plane, while the attributes contain no 136 and stay literal.
  res::HelpScreen s;
  s.border = 17;  // the fifth bit lives in bit 15
  s.shadow = 2;
  s.effect = 5;
  s.helpPage = true;
  s.attr = 0x1F;
  s.row = 4;
  s.col = 7;
  s.visibleRows = 3;
  s.visibleCols = 5;
  s.imageRows = 1;
  s.imageCols = 3;
  s.flags = 1024;
  s.titlePosition = 2;
  s.title = "Hi";
  s.chars = {ch, ch, 28};
  s.attrs = {0x1F, 0x1F, 0x4E};
  return s;
}

// Screens 0 and 2 are present and 1 is missing, so the count is 3, the highest number plus one.
// Unlike TALLY.API, positions here take four bytes, and a missing screen gets the position of
// screen 0 instead of a zero.
TEST(HlpEncoding, LibraryHasCountPositionsAndHeadsAsHandChecked) {
  res::HelpLibrary lib;
  lib.screens[0] = SmallScreen('0');
  lib.screens[2] = SmallScreen('2');
  const Bytes file = res::EncodeHlp(lib);
  const auto word = [&](std::size_t at) { return file[at] | (file[at + 1] << 8); };
  const auto dword = [&](std::size_t at) { return static_cast<std::size_t>(word(at) | (word(at + 2) << 16)); };
  EXPECT_EQ(word(80), 3);
  const std::size_t p0 = dword(82), p1 = dword(86), p2 = dword(90);
  // The table runs from 82 for 3 x 4 bytes and ends at 94, so the first record has position 95.
  EXPECT_EQ(p0, 95u);  // 1-based, right after the table
  EXPECT_EQ(p1, p0);   // screen 1 is missing: it shows screen 0
  // Records follow one another without gaps, so screen 0's record ends where screen 2's begins.
  const Bytes record(file.begin() + static_cast<long>(p0 - 1), file.begin() + static_cast<long>(p2 - 1));
  // The first word is 0xC161: border 17 gives 1 in the low bits and 0x8000 for its fifth bit,
  // shadow 2 gives 0x20, effect 5 gives 0x140 and the help bit is 0x4000. A and B are the encoded
  // lengths of the two planes, 3 and 6 bytes; the attribute plane comes first, after the title.
  const Bytes expected = {0x61, 0xC1,  // border 17, shadow 2, effect 5, help bit
                          0x1F, 0, 0, 0, 4, 7, 3, 5, 1, 3,
                          3, 0,            // A: three literal attributes
                          6, 0,            // B: two literals and the escaped 28
                          0x00, 0x04,      // flags 1024
                          2, 2, 'H', 'i',  //
                          0x1F, 0x1F, 0x4E, '0', '0', 28, 28, 1, 0};
  EXPECT_EQ(record, expected);

  // The kit parses both screens from the library.
  ScreenRecord parsed;
  // An ASSERT, because the cells read below exist only if the parse succeeded.
  ASSERT_TRUE(ParseScreen(file, 2, true, parsed));
  EXPECT_EQ(parsed.head.border, 17);
  EXPECT_EQ(parsed.head.shadow, 2);
  EXPECT_EQ(parsed.head.effect, 5);
  EXPECT_TRUE(parsed.head.helpPage);
  EXPECT_EQ(parsed.head.title, "Hi");
  EXPECT_EQ(parsed.cells[0].ch, '2');
  // The escaped 28 comes back as an ordinary character with its own attribute.
  EXPECT_EQ(parsed.cells[2].ch, 28);
  EXPECT_EQ(parsed.cells[2].attr, 0x4E);
  EXPECT_EQ(res::DumpHlp(res::DecodeHlp(file)), res::DumpHlp(lib));
}

// Gaps in the numbering point at screen 0, so a library that lacks it has nothing to put in their
// place.
TEST(HlpEncoding, RefusesALibraryWithoutScreenZero) {
  res::HelpLibrary lib;
  lib.screens[3] = SmallScreen('3');
  EXPECT_THROW(res::EncodeHlp(lib), BuildError);
}

// --- sources ----------------------------------------------------------------

// A minimal resources folder; each case replaces one file to break one rule.
struct Sources {
  // Each Sources has its own directory, which is also the current directory while the object
  // lives.
  testing::TempDir dir;
  Sources() {
    // The folders must exist before the first put(), since writing a file does not create them.
    for (const char* sub : {"screens", "help", "forms", "menus", "manuals"})
      std::filesystem::create_directories(dir.path() / sub);
    // These five files form a set that compiles without warnings. They depend on each other: the
    // form lies on screen 7, and the form and the menu refer to both help pages. A test that
    // replaces one file must keep those references valid, or it will see a different error or
    // warning from the one it wants.
    put("screens/00-none.screen", kScreenZero);
    put("screens/07-search.screen", kSearchScreen);
    put("help/pages.screen", kPages);
    put("forms/04-search.form", kSearchForm);
    put("menus/main.menu", kMenu);
  }
  // Writing truncates, so a name already in use replaces the default source; a new name adds a
  // file beside them.
  void put(const std::string& name, const std::string& text) const { dir.write(name, text); }
  res::BuildResult build() const { return res::CompileSources(dir.path().string()); }
  // Returns the message of the build error so that a table of cases can search it. Other
  // exceptions pass through and fail the test.
  std::string error() const {
    try {
      build();
    } catch (const BuildError& e) {
      return e.message;
    }
    return "";
  }

  // The visible size includes a frame of one cell on every side, so a window of 3 x 12 holds an
  // image of 1 x 10.
  static constexpr const char* kScreenZero =
      "screen 0\nname no-help\nhelp-page\nvisible 3 12\nimage\n|No help.  |\nend\n";
  static constexpr const char* kSearchScreen =
      "screen 7\nname search\ntitle \"Search\"\nvisible 6 34\ncolour 0x70\nimage\n"
      "|Find:                           |\n|                                |\n"
      "|                                |\n|                                |\nend\n";
  // The pages stand in reverse alphabetical order on purpose, so that numbering by topic and
  // numbering by file order give different results.
  static constexpr const char* kPages =
      "page zeta.page\nvisible 4 10\nimage\n|zeta    |\n|        |\nend\n"
      "page alpha.page\nvisible 4 10\nimage\n|alpha   |\n|        |\nend\n";
  // The field takes columns 1 to 30 of row 2, below the text in row 1. A button is its caption
  // plus 4 cells wide, so OK covers columns 1 to 6 and Cancel 9 to 18. Both share formStatus as
  // one group.
  static constexpr const char* kSearchForm =
      "form 4 SearchText screen 7 name search\n"
      "  style button 0x70 0x7F\n"
      "  field 1 on searchText at 2 1 colour 0x1F focus 0x1E help alpha.page\n"
      "  button 2 \"OK\" on formStatus group 1 at 4 1 hot O help zeta.page\n"
      "  button 3 \"Cancel\" on formStatus group 1 at 4 9 hot C help zeta.page\n"
      "end\n";
  static constexpr const char* kMenu =
      "popup 1 \"Main\" hot M help alpha.page name main\n"
      "  item 1 \"Quit\" hot Q help zeta.page name quit\n"
      "  separator 2\n"
      "end\n"
      "colours 1 name standard\n  bar 1\n  bar-open 1\n  bar-hot 1\n  pulldown 1\n  pulldown-highlight 1\n"
      "  pulldown-hot 1\n  pulldown-separator 1\n  pulldown-pointer 1\n  popup 1\n  popup-highlight 1\n"
      "  popup-hot 1\n  popup-separator 1\n  popup-pointer 1\n  pulldown-border 1\n  pulldown-shadow 1\n"
      "  popup-border 1\n  popup-shadow 1\nend\n";
};

// The expected offsets come from the form's buffer: searchText is its first 30 bytes and
// formStatus the 2 bytes after it. The source gives only field names, and the compiler works out
// offset, length, width and type from them.
TEST(ResourceSources, BindsFormsByFieldNameAndNumbersPagesByTopic) {
  Sources s;
  const res::BuildResult r = s.build();
  EXPECT_TRUE(r.warnings.empty());
  // Pages get numbers from 21 up, although the highest numbered screen here is 7.
  EXPECT_EQ(r.topics.at("alpha.page"), 21);  // topic order, not file order
  EXPECT_EQ(r.topics.at("zeta.page"), 22);
  ASSERT_EQ(r.api.forms.at(4).objects.size(), 3u);
  const FormObject& field = r.api.forms.at(4).objects[0];
  EXPECT_EQ(+field.offset, 0);
  EXPECT_EQ(+field.length, 30);
  EXPECT_EQ(+field.width, 30);
  EXPECT_EQ(+field.dataType, 1);
  EXPECT_EQ(+field.helpScreen, 21);
  const FormObject& cancel = r.api.forms.at(4).objects[2];
  // Cancel is bound to the word after the 30 bytes of text; its width is 6 letters plus 4.
  EXPECT_EQ(+cancel.offset, 30);
  EXPECT_EQ(+cancel.length, 2);
  EXPECT_EQ(+cancel.width, 10);
  EXPECT_EQ(+cancel.objectType, 2);
  EXPECT_EQ(+cancel.helpScreen, 22);
  // The source has no help-page line for this one: the page keyword alone sets the flag.
  EXPECT_TRUE(r.hlp.screens.at(21).helpPage);
  // Item 0 is the popup's title, so item 1 is Quit and item 2 the separator with state 125.
  EXPECT_EQ(r.api.menus.at(1).items.at(1).helpScreen, 22);
  EXPECT_EQ(r.api.menus.at(1).items.at(2).state, 125);
}

// Leaves out zeta.page, which both buttons and the Quit item refer to. The build still succeeds,
// with those references set to screen 0.
TEST(ResourceSources, AMissingHelpPageIsAWarningAndShowsScreenZero) {
  Sources s;
  s.put("help/pages.screen", "page alpha.page\nvisible 4 10\nimage\n|alpha   |\n|        |\nend\n");
  const res::BuildResult r = s.build();
  ASSERT_EQ(r.warnings.size(), 1u);  // once per topic, not per reference
  EXPECT_NE(r.warnings[0].find("zeta.page"), std::string::npos);
  EXPECT_EQ(r.api.forms.at(4).objects[1].helpScreen, 0);
}

TEST(ResourceSources, TheHeaderNumbersWhatTheSourcesName) {
  Sources s;
  // The topic x has no page, which gives only a warning, so the build goes on. A command number is
  // the menu number times 100 plus the item number: Repeat Search is item 3 of menu 1 and becomes
  // 103, because the separator uses up number 2, and Add becomes 201.
  s.put("menus/video.menu",
        "menubar 2 name video\n"
        "  menu 1 \"Search\" hot S help x\n"
        "    item 1 \"Search for Text\" hot S help x name search\n"
        "    separator 2\n"
        "    item 3 \"Repeat Search\" hot R help x name search-again\n"
        "  end\n"
        "  menu 2 \"Edit\" hot E help x\n"
        "    item 1 \"Add\" hot A help x name add\n"
        "  end\n"
        "end\n");
  // Only the page with a name is in the header, under the number its topic gives it.
  s.put("help/pages.screen",
        "page zeta.page\nname zeta-list\nvisible 4 10\nimage\n|zeta    |\n|        |\nend\n"
        "page alpha.page\nvisible 4 10\nimage\n|alpha   |\n|        |\nend\n");
  const std::string header = res::ResourceIdsHeader(s.build().names);
  // The alpha page has no name line, so no constant may appear for it, though it still takes
  // number 21 and leaves 22 to zeta.
  EXPECT_EQ(header.find("Alpha"), std::string::npos) << header;
  // Hyphenated names turn into joined capitalised words, with a suffix for the kind. Items of a
  // popup keep their plain item number, so Quit is 1 and not 101.
  for (const char* line : {"inline constexpr int kSearchForm = 4;\n", "inline constexpr int kNoHelpScreen = 0;\n",
                           "inline constexpr int kZetaListHelpPage = 22;\n",
                           "inline constexpr int kSearchScreen = 7;\n", "inline constexpr int kVideoMenuBar = 2;\n",
                           "inline constexpr int kMainMenu = 1;\n", "inline constexpr int kStandardMenuColours = 1;\n",
                           "namespace video_command {\ninline constexpr int Search = 101;\n"
                           "inline constexpr int SearchAgain = 103;\ninline constexpr int Add = 201;\n}",
                           "namespace main_menu_item {\ninline constexpr int Quit = 1;\n}"})
    EXPECT_NE(header.find(line), std::string::npos) << line << "\nin:\n" << header;
}

TEST(ResourceSources, AnUnchangedHeaderIsNotWrittenAgain) {
  Sources s;
  // The out folder is not among those Sources creates, so the writer has to make it.
  const std::string path = (s.dir.path() / "out" / "resource_ids.h").string();
  res::WriteIdsHeader(s.build(), path);
  // Setting the time an hour back makes any rewrite visible, however coarse the file system's
  // clock is.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(path, old);
  res::WriteIdsHeader(s.build(), path);
  EXPECT_EQ(std::filesystem::last_write_time(path), old);
  std::string renamed = Sources::kSearchForm;
  // 11 is the length of "name search"; the replacement may be shorter, as replace() closes the
  // gap.
  renamed.replace(renamed.find("name search"), 11, "name find");
  s.put("forms/04-search.form", renamed);
  // The counterpart to the check above: once the content differs, the header must be written.
  res::WriteIdsHeader(s.build(), path);
  EXPECT_NE(s.dir.read("out/resource_ids.h").find("kFindForm = 4;"), std::string::npos);
}

// Each case puts one faulty file into an otherwise valid set and expects a message that contains
// the given words and the path of that file. To add a case, break a single rule, since another
// fault found earlier would change the message.
TEST(ResourceSources, RefusesSourcesThatWouldBreakTheProgram) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    const char* message;
  };
  // The pieces below are joined into whole forms. This one opens the form without closing it, and
  // the buttons piece ends with the closing line. Object numbers must run from 1, so a case that
  // uses the buttons needs an object 1 before them.
  const std::string form = "form 4 SearchText screen 7 name search\n  style button 0x70 0x7F\n";
  const std::string buttons =
      "  button 2 \"OK\" on formStatus group 1 at 4 1 hot O help zeta.page\n"
      "  button 3 \"Cancel\" on formStatus group 1 at 4 9 hot C help zeta.page\nend\n";
  const std::string field = "  field 1 on searchText at 2 1 colour 0x1F focus 0x1E help alpha.page\n";
  // Some of the limits worked out: a field of 30 cells at column 4 reaches column 33 of an image
  // 32 wide. OK covers columns 1 to 6, so Cancel at column 5 overlaps it. A window of 6 x 24 needs
  // 4 image rows, and the case gives one. The duplicate screen comes in an additional file, while
  // the default one with number 7 stays in place.
  const std::vector<Case> cases = {
      {"unknown field", "forms/04-search.form",
       form + "  field 1 on searchWord at 2 1 colour 1 focus 1 help alpha.page\n" + buttons, "unknown field searchWord"},
      {"unknown buffer", "forms/04-search.form", "form 4 SearchWords screen 7 name search\nend\n", "unknown form buffer"},
      {"a width that is not the text's length", "forms/04-search.form",
       form + "  field 1 on searchText at 2 1 width 20 colour 1 focus 1 help alpha.page\n" + buttons,
       "width is its length"},
      {"a number type on text", "forms/04-search.form",
       form + "  field 1 on searchText at 2 1 type 6 width 4 colour 1 focus 1 help alpha.page\n" + buttons,
       "data type 6 takes 2 bytes"},
      {"a mask longer than the field", "forms/04-search.form",
       form + "  field 1 on searchText at 2 1 type 18 colour 1 focus 1 help alpha.page\n" + buttons, "mask 18"},
      {"an empty mask", "forms/04-search.form",
       form + "  field 1 on searchText at 2 1 type 19 colour 1 focus 1 help alpha.page\n" + buttons, "mask 19 is empty"},
      {"overlapping objects", "forms/04-search.form",
       form + field +
           "  button 2 \"OK\" on formStatus group 1 at 4 1 hot O help zeta.page\n"
           "  button 3 \"Cancel\" on formStatus group 1 at 4 5 hot C help zeta.page\nend\n",
       "overlaps object 2"},
      {"an object over the screen's text", "forms/04-search.form",
       form + "  field 1 on searchText at 1 1 colour 1 focus 1 help alpha.page\n" + buttons, "covers text"},
      {"an object outside the image", "forms/04-search.form",
       form + "  field 1 on searchText at 2 4 colour 1 focus 1 help alpha.page\n" + buttons, "reaches outside"},
      {"a caption longer than 20", "forms/04-search.form",
       form + field + "  button 2 \"A very long caption text\" on formStatus group 1 at 4 1 help zeta.page\nend\n",
       "1 to 20 characters"},
      {"a hot letter not in the caption", "forms/04-search.form",
       form + field + "  button 2 \"OK\" on formStatus group 1 at 4 1 hot Z help zeta.page\nend\n", "not in the caption"},
      {"ids out of order", "forms/04-search.form", form + "  button 2 \"OK\" on formStatus group 1 at 4 1 help x\nend\n",
       "where object 1 comes next"},
      {"a group on two words", "forms/04-search.form",
       "form 4 SortKeyChoice screen 7 name search\n"
       "  radio 1 \"OK\" on sortKey group 1 at 4 1 colour 1 focus 1 help zeta.page\n"
       "  radio 2 \"No\" on formStatus group 1 at 4 9 colour 1 focus 1 help zeta.page\nend\n",
       "not on its field"},
      {"two objects on one word", "forms/04-search.form",
       form + field + "  check 2 \"OK\" on formStatus at 4 1 colour 1 focus 1 help zeta.page\n"
                      "  check 3 \"No\" on formStatus at 4 9 colour 1 focus 1 help zeta.page\nend\n",
       "shares bytes"},
      {"a form on a missing screen", "forms/04-search.form", "form 4 SearchText screen 9 name search\n" + field + "end\n",
       "screen 9 does not exist"},
      {"an image too narrow for its window", "screens/07-search.screen",
       "screen 7\nname search\nvisible 6 30\nimage\n|Find:                 |\nend\n", "does not fit its window"},
      {"an image too short for a dialog", "screens/07-search.screen",
       "screen 7\nname search\nvisible 6 24\nimage\n|Find:                 |\nend\n", "does not fit its window"},
      {"image rows of different widths", "screens/07-search.screen",
       "screen 7\nname search\nimage\n|Find: |\n|Find:  |\nend\n", "the first row is"},
      {"a window off the screen", "screens/07-search.screen",
       "screen 7\nname search\nat 20 70\nimage\n|Find:                 |\nend\n", "past the edge"},
      {"a character outside code page 437", "screens/07-search.screen",
       "screen 7\nname search\nimage\n|Find: \xE2\x82\xAC                |\nend\n", "code page 437"},
      {"an undeclared paint letter", "screens/07-search.screen",
       "screen 7\nname search\nimage\n|Find:                 |\nend\npaint\n|q|\nend\n", "not declared"},
      {"a title wider than the window", "screens/07-search.screen",
       "screen 7\nname search\ntitle \"A title far wider than this\"\nimage\n|Find:    |\nend\n", "title is longer"},
      {"a screen number taken twice", "screens/08-again.screen",
       "screen 7\nname again\nimage\n|Find:                 |\nend\n", "defined twice"},
      {"menu items out of order", "menus/main.menu", "popup 1 \"Main\" hot M help x name main\n  item 2 \"Quit\" hot Q help x name quit\nend\n",
       "where item 1 comes next"},
      {"a selectable item without a hot letter", "menus/main.menu",
       "popup 1 \"Main\" hot M help x name main\n  item 1 \"Quit\" help x name quit\nend\n", "needs a hot letter"},
      {"a hot letter used twice in a menu", "menus/main.menu",
       "popup 1 \"Main\" hot M help x name main\n  item 1 \"Quit\" hot Q help x name quit\n"
       "  item 2 \"Quiet\" hot Q help x name quiet\nend\n",
       "used twice"},
      {"a colour set without all its words", "menus/main.menu", "colours 1 name standard\n  bar 1\nend\n", "lacks bar-open"},
      {"a numbered screen without a name", "screens/07-search.screen",
       "screen 7\nimage\n|Find:                 |\nend\n", "needs a 'name'"},
      {"a form without a name", "forms/04-search.form", "form 4 SearchText screen 7\nend\n", "name NAME"},
      {"a name not in lower-case words", "forms/04-search.form", "form 4 SearchText screen 7 name Search\nend\n",
       "lower-case words"},
      {"a selectable item without a name", "menus/main.menu",
       "popup 1 \"Main\" hot M help x name main\n  item 1 \"Quit\" hot Q help x\nend\n", "needs a 'name'"},
      {"two items of one menu with one name", "menus/main.menu",
       "popup 1 \"Main\" hot M help x name main\n  item 1 \"Quit\" hot Q help x name quit\n"
       "  item 2 \"Quiet\" hot U help x name quit\nend\n",
       "given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new set for each case, so the faulty file of one cannot affect the next.
    Sources s;
    s.put(c.file, c.text);
    const std::string message = s.error();
    EXPECT_NE(message.find(c.message), std::string::npos) << "message: " << message;
    EXPECT_NE(message.find(c.file), std::string::npos) << "the message names the file: " << message;
  }
}

// The accented letter becomes the single byte 0x82 and the line-drawing character 0xC4. A form
// feed on a line of its own loses its line end and goes directly before the next line's text.
TEST(ResourceSources, ManualsBecomeCodePage437WithCrLf) {
  const res::Manual m = res::ConvertManual("manuals/tlguide.txt", "Caf\xC3\xA9 \xE2\x94\x80\n\f\nend\n");
  // The name is put in capitals and its extension changed to DOC.
  EXPECT_EQ(m.name, "TLGUIDE.DOC");
  EXPECT_EQ(m.bytes, std::string("Caf\x82 \xC4\r\n\fend\r\n"));
  // One line of 81 characters is refused, and so below is a file name whose stem has 12 characters
  // where the accepted one has 7.
  EXPECT_THROW(res::ConvertManual("manuals/x.txt", std::string(81, 'a') + "\n"), BuildError);
  EXPECT_THROW(res::ConvertManual("manuals/far-too-long.txt", "a\n"), BuildError);
}

// A round trip for each byte from 1 to 255; zero is left out. It also shows that no two bytes
// share a glyph, since one glyph could not turn back into both.
TEST(ResourceSources, EveryCodePage437GlyphCanBeTypedBack) {
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(res::ToCp437Text("glyph", res::FromCp437(byte)), byte) << "byte " << b;
  }
}

}  // namespace
}  // namespace tally
