// The delivered TALLY.API and TALLY.HLP against the program: every entry it
// loads is there, every form object sits on the record field the program
// reads, the buttons end the dialogs with the status values the program
// expects, every help number has its page, and every background fits the
// window it is shown in. The files are read with the kit's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "audio/audio_record.h"
#include "audio/disc_count_buffer.h"
#include "audio/song_editor_buffer.h"
#include "audio/song_record.h"
#include "inventory/inventory_record.h"
#include "output/report_options.h"
#include "shell/date_time_dialogs.h"
#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "tools/tallyres/record_fields.h"
#include "tools/tallyres/resource_build.h"
#include "ui/resources/byte_reader.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/resources/resource_file.h"
#include "ui/resources/screen_library.h"
#include "ui/windows/window_internals.h"
#include "collection/search_text.h"
#include "collection/sort_key_choice.h"
#include "video/video_record.h"

namespace tally {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a staged file whole, in binary so that no byte is translated. A file that cannot be opened
// yields an empty vector, not an error, so a caller has to notice the emptiness itself.
Bytes ReadStaged(const char* name) {
  std::ifstream in(testing::StageDir() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The function-local static reads the file on the first call and keeps it for the whole run. Spans
// and readers made over it stay valid between tests as long as nobody changes the bytes.
const Bytes& Api() {
  static const Bytes bytes = ReadStaged("TALLY.API");
  return bytes;
}
const Bytes& Hlp() {
  static const Bytes bytes = ReadStaged("TALLY.HLP");
  return bytes;
}

// The objects of a form as the loader reads them.
std::vector<FormObject> FormObjects(int entry) {
  std::vector<FormObject> objects;
  const std::int64_t start = LookUpEntry(std::span<const std::uint8_t>(Api()), reskind::Form, entry);
  // A negative position means the entry is not in the file. The empty result then shows up as a
  // wrong object count in the tests that compare sizes.
  if (start < 0) return objects;
  ByteReader in{std::span<const std::uint8_t>(Api())};
  in.seek(static_cast<std::uint64_t>(start));
  const int count = in.i16();
  for (int i = 0; i < count && in.ok(); ++i) {
    FormObject o{};
    // The bytes are copied straight into the struct, so the memory layout of FormObject has to
    // equal the layout in the file. A file cut short gives fewer objects than the count says, and
    // the size checks report that.
    if (in.take(&o, sizeof o)) objects.push_back(o);
  }
  return objects;
}

// The menu blocks of an entry: a bar set (kind 2) or one menu (kind 3).
std::vector<Menu> Menus(int kind, int entry) {
  std::vector<Menu> menus;
  const std::int64_t start = LookUpEntry(std::span<const std::uint8_t>(Api()), kind, entry);
  if (start < 0) return menus;
  ByteReader in{std::span<const std::uint8_t>(Api())};
  in.seek(static_cast<std::uint64_t>(start));
  // A bar set begins with a 16-bit count of its menus. A single menu has no count, so its block
  // starts at the entry position itself and nothing may be read before it.
  const int count = kind == reskind::MenuBar ? in.i16() : 1;
  for (int i = 0; i < count; ++i) {
    Menu menu;
    // A block that cannot be read ends the list but keeps the menus before it, so callers compare
    // the size before they index.
    if (!ReadMenuBlock(in, menu)) break;
    menus.push_back(menu);
  }
  return menus;
}

// An empty optional stands for a screen that does not parse. Callers have to test it before they
// reach into head or cells.
std::optional<ScreenRecord> Screen(int number) {
  ScreenRecord record;
  if (!ParseScreen(Hlp(), number, true, record)) return std::nullopt;
  return record;
}

// The screen count is the 16-bit word at byte 80, low byte first: the bytes 44 and 1 make 44 + 256
// = 300. A file shorter than 82 bytes counts as having no screens.
int ScreenCount() { return Hlp().size() >= 82 ? Hlp()[80] | (Hlp()[81] << 8) : 0; }

// The position table follows the count, with four bytes per screen, low byte first. Screen 3 has
// its position at byte 82 + 12 = 94. A number whose slot lies beyond the end of the file gives 0.
std::uint32_t ScreenPosition(int number) {
  const std::size_t at = 82 + 4 * static_cast<std::size_t>(number);
  if (at + 4 > Hlp().size()) return 0;
  // The top byte is widened to unsigned before its shift, because a byte of 128 or more shifted by
  // 24 does not fit a signed int.
  return static_cast<std::uint32_t>(Hlp()[at] | (Hlp()[at + 1] << 8) | (Hlp()[at + 2] << 16)) |
         (static_cast<std::uint32_t>(Hlp()[at + 3]) << 24);
}

// A help number leads to a page of its own: within the table and not the
// "no help" screen 0 that numbers without a page share.
bool HasOwnPage(int number) {
  // The range tests come first so that the table is only read at slots it has. Parsing comes last,
  // and it turns a position that leads to no readable screen into a failure as well.
  return number > 0 && number < ScreenCount() && ScreenPosition(number) != ScreenPosition(0) && Screen(number);
}

std::string Caption(const FormObject& o) {
  // The text is a fixed array filled up with blanks, so its length comes from sizeof and not from
  // a terminator. "VHS" followed by blanks becomes "VHS".
  std::string text(o.text, sizeof o.text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool HotLetterIn(char hot, const std::string& text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 can have.
  const auto up = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  return std::any_of(text.begin(), text.end(), [&](char c) { return up(c) == up(hot); });
}

// Every form the program loads: its background screen and the size the
// program shows it at, its buffer and the number of objects it relies on.
struct FormUse {
  int entry;
  int screen;
  int rows, cols;
  // Upper limit for the offset plus length of each object, and the size of the buffer the kit
  // tests hand to the form.
  std::size_t bufferSize;
  int objects;
};
// The order matters as well as the content: some tests take a row by index, where 4 is form 6 and
// 8 is form 11. Insert new rows at the end, or adjust those indexes.
const std::vector<FormUse>& FormUses() {
  static const std::vector<FormUse> uses = {
      {1, 3, 22, 72, sizeof(AudioRecord), 38},      {2, 5, 11, 45, sizeof(SongRecord), 6},
      {4, 7, 10, 40, sizeof(SearchText), 4},        {5, 9, 22, 50, sizeof(SongEditorBuffer), 6},
      {6, 20, 14, 35, sizeof(ReportOptions), 7},    {8, 8, 12, 30, sizeof(SortKeyChoice), 7},
      {9, 13, 7, 35, sizeof(DateDialogBuffer), 3},  {10, 14, 7, 35, sizeof(TimeDialogBuffer), 3},
      {11, 15, 21, 74, sizeof(VideoRecord), 36},    {12, 17, 12, 50, sizeof(SortKeyChoice), 14},
      {13, 18, 13, 55, sizeof(InventoryRecord), 9}, {14, 19, 11, 30, sizeof(SortKeyChoice), 7},
      {15, 10, 7, 36, sizeof(DiscCountBuffer), 3},
  };
  return uses;
}

// --- entries ----------------------------------------------------------------

TEST(DeliveredResources, EveryEntryTheProgramLoadsIsPresent) {
  ASSERT_FALSE(Api().empty()) << "TALLY.API was not staged";
  const std::span<const std::uint8_t> api(Api());
  for (const FormUse& use : FormUses())
    EXPECT_GE(LookUpEntry(api, reskind::Form, use.entry), 0) << "form " << use.entry;
  for (int bar = 1; bar <= 3; ++bar) EXPECT_GE(LookUpEntry(api, reskind::MenuBar, bar), 0) << "menu bar " << bar;
  for (int menu = 1; menu <= 2; ++menu) EXPECT_GE(LookUpEntry(api, reskind::Menu, menu), 0) << "menu " << menu;
  const std::int64_t colours = LookUpEntry(api, reskind::MenuColours, 1);
  ASSERT_GE(colours, 0);
  // The colour block is checked for 46 bytes, which is 23 words of two bytes. Words 13 and 15
  // begin at bytes 26 and 30, so both lie inside it.
  EXPECT_LE(static_cast<std::size_t>(colours) + 46, Api().size());
  for (int word : {13, 15}) {
    const int style = Api()[static_cast<std::size_t>(colours) + 2 * word];
    EXPECT_LE(style, 31) << "border style word " << word;
  }
}

TEST(DeliveredResources, FormsHaveTheirObjectsInIdOrderWithinTheirBuffers) {
  for (const FormUse& use : FormUses()) {
    SCOPED_TRACE("form " + std::to_string(use.entry));
    const std::vector<FormObject> objects = FormObjects(use.entry);
    // A wrong count ends the test here, because the loop below would otherwise report mismatches
    // that only follow from the missing or extra object.
    ASSERT_EQ(static_cast<int>(objects.size()), use.objects);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const FormObject& o = objects[i];
      SCOPED_TRACE("object " + std::to_string(i + 1));
      // Ids run from 1 without gaps, so object n is at index n - 1. ExpectBindings and the tests
      // that index FormObjects directly depend on this. The unary plus makes an int of the field,
      // so that a failure prints a number even for a char-sized type.
      EXPECT_EQ(+o.id, static_cast<int>(i + 1));
      EXPECT_EQ(+o.window, 0);
      EXPECT_EQ(+o.changed, 0);
      // The last byte of an object has to lie inside the record. One byte too many and editing
      // that object would reach past the buffer given to the form.
      EXPECT_LE(+o.offset + +o.length, static_cast<int>(use.bufferSize));
      EXPECT_GE(+o.objectType, 1);
      EXPECT_LE(+o.objectType, 10);
      if (o.objectType == objtype::Field) {
        EXPECT_GE(+o.dataType, 1);
        EXPECT_LE(+o.dataType, 32);
        // The index is the data type itself, and the first six zeros only fill the places below
        // type 6. So type 6 takes 2 bytes, types 7 and 8 take 4, and types 9 and 10 take 8.
        const int sizes[] = {0, 0, 0, 0, 0, 0, 2, 4, 4, 8, 8};
        if (o.dataType >= 6 && o.dataType <= 10) {
          EXPECT_EQ(+o.length, sizes[+o.dataType]);
        } else {
          EXPECT_EQ(+o.length, +o.width) << "a text or masked field is read with its width, written with its length";
        }
        // Type 18 is shown through the mask "99/99/99", which is 8 characters with its slashes.
        // The length counts the mask's fixed characters too.
        if (o.dataType == 18) {
          EXPECT_EQ(+o.length, 8);
        }
        if (o.dataType == 13 || o.dataType == 21) {
          EXPECT_EQ(+o.length, 5);
        }
      } else {
        // Anything that is not a field stores a 16-bit number: type 6 with length 2, the same pair
        // that the size table gives for number fields.
        EXPECT_EQ(+o.dataType, 6);
        EXPECT_EQ(+o.length, 2);
      }
      if (o.objectType == objtype::PushButton || o.objectType == objtype::RadioButton ||
          o.objectType == objtype::CheckBox) {
        // The drawn width is the caption plus four cells, so "VHS" needs 3 + 4 = 7. A caption
        // edited without its width fails here.
        EXPECT_EQ(+o.width, static_cast<int>(Caption(o).size()) + 4);
        // A blank hot key means that the object has none. Radio buttons and check boxes may do
        // without, while push buttons may not, as the check further down demands.
        if (o.hotKey != ' ') {
          EXPECT_TRUE(HotLetterIn(o.hotKey, Caption(o))) << Caption(o);
        }
      }
      if (o.objectType == objtype::PushButton) {
        EXPECT_NE(+o.hotKey, ' ') << "buttons have hot letters: " << Caption(o);
      }
    }
  }
}

// The record field at an offset, from the program's own definitions.
struct Bound {
  // The object's id, counted from 1.
  int id;
  int objectType;
  std::size_t offset;
  std::size_t length;
};

// Checks only the objects that are listed, so a caller may leave some out. The ASSERT returns from
// this helper alone; the test that called it goes on with its next form.
void ExpectBindings(int entry, const std::vector<Bound>& expected) {
  const std::vector<FormObject> objects = FormObjects(entry);
  for (const Bound& b : expected) {
    SCOPED_TRACE("form " + std::to_string(entry) + " object " + std::to_string(b.id));
    ASSERT_LE(b.id, static_cast<int>(objects.size()));
    const FormObject& o = objects[static_cast<std::size_t>(b.id - 1)];
    EXPECT_EQ(+o.objectType, b.objectType);
    EXPECT_EQ(+o.offset, b.offset);
    EXPECT_EQ(static_cast<std::size_t>(+o.length), b.length);
  }
}

constexpr int kField = objtype::Field, kButton = objtype::PushButton, kRadio = objtype::RadioButton,
              kCheck = objtype::CheckBox;

TEST(DeliveredResources, DialogFormsBindTheObjectsTheProgramNames) {
  // Objects that share a field share its offset: the two radio buttons both write destination, and
  // the three buttons all write formStatus. The value stored there tells which one was pressed.
  ExpectBindings(6, {{1, kField, offsetof(ReportOptions, copies), 2},
                     {2, kRadio, offsetof(ReportOptions, destination), 2},
                     {3, kRadio, offsetof(ReportOptions, destination), 2},
                     {4, kField, offsetof(ReportOptions, fileName), 12},
                     {5, kButton, offsetof(ReportOptions, formStatus), 2},
                     {6, kButton, offsetof(ReportOptions, formStatus), 2},
                     {7, kButton, offsetof(ReportOptions, formStatus), 2}});
  ExpectBindings(4, {{1, kField, offsetof(SearchText, searchText), 30},
                     {3, kButton, offsetof(SearchText, formStatus), 2}});
  ExpectBindings(9, {{1, kField, offsetof(DateDialogBuffer, date), 8},
                     {3, kButton, offsetof(DateDialogBuffer, formStatus), 2}});
  ExpectBindings(10, {{1, kField, offsetof(TimeDialogBuffer, time), 5},
                      {3, kButton, offsetof(TimeDialogBuffer, formStatus), 2}});
  ExpectBindings(15, {{1, kField, offsetof(DiscCountBuffer, discCount), 2},
                      {3, kButton, offsetof(DiscCountBuffer, formStatus), 2}});
  ExpectBindings(2, {{1, kField, offsetof(SongRecord, side), 2},
                     {2, kField, offsetof(SongRecord, track), 2},
                     {3, kField, offsetof(SongRecord, songTitle), 29},
                     {4, kField, offsetof(SongRecord, time), 5},
                     {5, kButton, offsetof(SongRecord, formStatus), 2}});
  ExpectBindings(5, {{2, kButton, offsetof(SongEditorBuffer, formStatus), 2},
                     {5, kButton, offsetof(SongEditorBuffer, formStatus), 2}});
  // The eleven sort keys and three buttons make up all 14 objects of form 12, so a loop over the
  // ids covers the whole form.
  std::vector<Bound> keys;
  for (int id = 1; id <= 11; ++id) keys.push_back({id, kRadio, offsetof(SortKeyChoice, sortKey), 2});
  for (int id = 12; id <= 14; ++id) keys.push_back({id, kButton, offsetof(SortKeyChoice, formStatus), 2});
  ExpectBindings(12, keys);
  // Offsets 0 and 2 are sortKey and formStatus of SortKeyChoice, written as plain numbers here.
  // They have to follow if that struct is rearranged.
  ExpectBindings(14, {{1, kRadio, 0, 2}, {4, kRadio, 0, 2}, {5, kButton, 2, 2}, {6, kButton, 2, 2}, {7, kButton, 2, 2}});
  ExpectBindings(8, {{1, kRadio, 0, 2}, {5, kRadio, 0, 2}, {6, kButton, 2, 2}, {7, kButton, 2, 2}});
  // The data type selects the mask, so a date field with another type would still have the right
  // place and length but be edited in the wrong pattern.
  EXPECT_EQ(+FormObjects(9)[0].dataType, 18);   // "99/99/99"
  EXPECT_EQ(+FormObjects(10)[0].dataType, 21);  // "99:99"
}

// How many objects of each kind sit on each field of a record form.
std::map<std::string, std::vector<int>> KindsByField(int entry, const char* buffer) {
  std::map<std::string, std::vector<int>> out;
  for (const FormObject& o : FormObjects(entry)) {
    // An object that matches no known field is filed under "?", and the callers require that key
    // to be absent. Both offset and size have to agree, so a field that starts in the right place
    // with the wrong length lands there too.
    std::string name = "?";
    for (const res::RecordField& f : res::RecordFields())
      if (std::string(f.buffer) == buffer && f.offset() == o.offset && f.size() == o.length) name = f.field;
    out[name].push_back(o.objectType);
  }
  return out;
}

TEST(DeliveredResources, RecordFormsEditEveryFieldOfTheirRecord) {
  // The checks below add up to the whole form: 12 text fields, 5 numbers, 3 check boxes and 16
  // radio buttons are its 36 objects. A field without an object makes at() throw, which fails the
  // test.
  const auto video = KindsByField(11, "VideoRecord");
  EXPECT_EQ(video.count("?"), 0u);
  for (const char* text : {"title", "star1", "star2", "star3", "star4", "star5", "star6", "producer", "director",
                           "company", "category", "recordingSpeed"})
    EXPECT_EQ(video.at(text), std::vector<int>{kField}) << text;
  for (const char* number : {"year", "minutes", "tapeNumber", "counterStartA", "counterStartB"})
    EXPECT_EQ(video.at(number), std::vector<int>{kField}) << number;
  for (const char* flag : {"closedCaption", "noiseReduction", "surroundSound"})
    EXPECT_EQ(video.at(flag), std::vector<int>{kCheck}) << flag;
  const std::map<std::string, std::size_t> radios = {
      {"industryRating", 5}, {"colorMode", 2}, {"soundMode", 2}, {"format", 3}, {"myRating", 4}};
  // The round brackets build a vector of count copies of kRadio, so this compares both the kind
  // and the number of buttons. For format that is three radio buttons and nothing else.
  for (const auto& [field, count] : radios) EXPECT_EQ(video.at(field), std::vector<int>(count, kRadio)) << field;
  for (const FormObject& o : FormObjects(11))
    if (o.objectType == kField && o.length == 2) {
      EXPECT_EQ(+o.dataType, 6) << "video number field " << +o.id;
    }
  EXPECT_EQ(+FormObjects(11)[0].offset, offsetof(VideoRecord, title));

  const auto album = KindsByField(1, "AudioRecord");
  EXPECT_EQ(album.count("?"), 0u);
  for (const char* text : {"title", "artist", "producer", "year", "memo"})
    EXPECT_EQ(album.at(text), std::vector<int>{kField}) << text;
  // These are 30 radio buttons. With the 5 text fields and the 2 buttons they make 37 objects, and
  // the inactive object 38 is the remaining one.
  const std::map<std::string, std::size_t> albumRadios = {
      {"discs", 3}, {"condition", 5}, {"rating", 5}, {"format", 5}, {"category", 12}};
  for (const auto& [field, count] : albumRadios) EXPECT_EQ(album.at(field), std::vector<int>(count, kRadio)) << field;
  // The outer parentheses are needed because the preprocessor would take the comma inside the
  // braces as the end of a macro argument.
  EXPECT_EQ(album.at("formStatus"), (std::vector<int>{kButton, kButton}));
  EXPECT_EQ(+FormObjects(1)[0].offset, offsetof(AudioRecord, title));
  EXPECT_EQ(+FormObjects(1)[36].offset, offsetof(AudioRecord, formStatus));  // object 37, the last in the tab order
  EXPECT_EQ(+FormObjects(1)[37].active, 0) << "object 38 is never edited";

  const auto items = KindsByField(13, "InventoryRecord");
  EXPECT_EQ(items.count("?"), 0u);
  for (const char* field : {"location", "quantity", "item", "model", "serialNumber", "purchaseYear",
                            "purchasedFrom", "cost", "comments"})
    EXPECT_EQ(items.at(field), std::vector<int>{kField}) << field;
  EXPECT_EQ(+FormObjects(13)[0].offset, offsetof(InventoryRecord, location));
  for (const FormObject& o : FormObjects(13)) {
    if (o.offset == offsetof(InventoryRecord, cost)) {
      // Cost is a four-byte number and quantity, below, a two-byte one. The types have to match
      // the record members, or a value would be read with the wrong size.
      EXPECT_EQ(+o.dataType, 7);
    }
    if (o.offset == offsetof(InventoryRecord, quantity)) {
      EXPECT_EQ(+o.dataType, 6);
    }
  }
}

// --- forms on the kit -------------------------------------------------------

class FormsOnTheKit : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    // The base class prepares the kit first, and only then are the resources copied and the masks
    // set. The masks must be there before a test opens form 9 or 10, whose fields have types 18
    // and 21.
    HeadlessKit::SetUp();
    testing::CopyStagedResources(dir_);
    SetMask(18, "99/99/99");
    SetMask(21, "99:99");
  }
  // Background, buffer and form as the program builds a dialog; the window.
  int Open(const FormUse& use, void* buffer) {
    // The order is fixed: the hidden screen creates the window, the window is given its buffer,
    // and the form is loaded into that window. The buffer belongs to the caller and has to outlive
    // the window, because presses and typed keys write into it.
    EXPECT_EQ(LoadScreenHidden(use.screen, HelpControl{}), 1);
    const int window = LastLoadedScreenWindow();
    EXPECT_NE(window, 0);
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded by EXPECT
    // and passed on as window 0. The callers stop on that.
    if (window == 0) return 0;
    SetFormBuffer(window, buffer, use.bufferSize);
    EXPECT_EQ(LoadForm("TALLY.API", use.entry, window), 1);
    return window;
  }
  testing::TempDir dir_;
};

TEST_F(FormsOnTheKit, EveryDialogLoadsDrawsAndShowsAtTheSizeThePartsGive) {
  for (const FormUse& use : FormUses()) {
    SCOPED_TRACE("form " + std::to_string(use.entry));
    // A zeroed buffer of the record's size stands in for the real record, which is enough for
    // loading and drawing.
    std::vector<std::uint8_t> buffer(use.bufferSize, 0);
    const int window = Open(use, buffer.data());
    ASSERT_NE(window, 0);
    EXPECT_EQ(FormObjectCount(window), use.objects);
    DrawForm();
    ShowWindow(window, 0, 0, use.rows, use.cols);
    const Window& w = WindowAt(window);
    EXPECT_EQ(w.visibleRows, use.rows);
    EXPECT_EQ(w.visibleCols, use.cols);
    EXPECT_EQ(w.outerRows, use.rows) << "the background is exactly the shown window";
    EXPECT_EQ(w.outerCols, use.cols);
    // The title is looked for on the row where the window really stands, taken from w.row, because
    // the zeros passed to ShowWindow are not its place on the screen.
    testing::Present();
    EXPECT_NE(testing::RowText(w.row).find(w.title), std::string::npos) << "the title is on the frame";
    CloseWindow(window);
  }
}

TEST_F(FormsOnTheKit, ButtonsEndTheDialogsWithTheStatusThePartsRead) {
  struct Press {
    int entry;
    int id;
    // Byte offset of the status word in the form's buffer.
    std::size_t statusAt;
    int status;
  };
  // The status counts down in the order of a form's buttons: on form 5 objects 2 to 5 give -1, -2,
  // -3 and -4. Where the offset is a plain 2, it is the formStatus that follows a two-byte first
  // member.
  const std::vector<Press> presses = {
      {4, 2, offsetof(SearchText, formStatus), -1},       {4, 3, offsetof(SearchText, formStatus), -2},
      {4, 4, offsetof(SearchText, formStatus), -3},       {6, 5, offsetof(ReportOptions, formStatus), -1},
      {6, 6, offsetof(ReportOptions, formStatus), -2},    {6, 7, offsetof(ReportOptions, formStatus), -3},
      {9, 2, offsetof(DateDialogBuffer, formStatus), -1}, {9, 3, offsetof(DateDialogBuffer, formStatus), -2},
      {10, 3, offsetof(TimeDialogBuffer, formStatus), -2}, {12, 12, 2, -1},
      {12, 13, 2, -2},                                     {12, 14, 2, -3},
      {14, 5, 2, -1},                                      {14, 6, 2, -2},
      {14, 7, 2, -3},                                      {8, 6, 2, -1},
      {8, 7, 2, -2},                                       {15, 3, 2, -2},
      {5, 2, 2, -1},                                       {5, 3, 2, -2},
      {5, 4, 2, -3},                                       {5, 5, 2, -4},
      {1, 36, offsetof(AudioRecord, formStatus), -1},      {1, 37, offsetof(AudioRecord, formStatus), -2},
      {2, 5, offsetof(SongRecord, formStatus), -1},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE("form " + std::to_string(p.entry) + " object " + std::to_string(p.id));
    // The result of the search is used directly, so each form in the table above must have a row
    // in FormUses.
    const FormUse& use = *std::find_if(FormUses().begin(), FormUses().end(),
                                       [&](const FormUse& u) { return u.entry == p.entry; });
    std::vector<std::uint8_t> buffer(use.bufferSize, 0);
    std::int16_t one = 1;
    // The status starts at 1, while all expected values are negative, so a button that stores
    // nothing cannot pass. It is copied with memcpy because the buffer is plain bytes and not an
    // int16_t object.
    std::memcpy(buffer.data() + p.statusAt, &one, 2);
    const int window = Open(use, buffer.data());
    ASSERT_NE(window, 0);
    PressObject(p.id, 2);
    std::int16_t status = 0;
    std::memcpy(&status, buffer.data() + p.statusAt, 2);
    EXPECT_EQ(status, p.status);
    CloseWindow(window);
  }
}

TEST_F(FormsOnTheKit, KeyButtonsStoreTheirKeyNumber) {
  // Each pair is a form and its number of sort keys. The keys are objects 1 to that number, and
  // the buttons follow them, so the object id is also the key that should be stored.
  for (const auto& [entry, keys] : std::vector<std::pair<int, int>>{{12, 11}, {14, 4}, {8, 5}}) {
    // The capture entry = entry makes a copy under the same name, because C++17 does not let a
    // lambda capture a structured binding by itself.
    const FormUse& use = *std::find_if(FormUses().begin(), FormUses().end(),
                                       [&, entry = entry](const FormUse& u) { return u.entry == entry; });
    for (int key = 1; key <= keys; ++key) {
      SortKeyChoice choice{1, 1};
      const int window = Open(use, &choice);
      ASSERT_NE(window, 0);
      PressObject(key, 1);
      EXPECT_EQ(choice.sortKey, key) << "form " << entry;
      // Choosing a key must leave the status alone; only a button may change it and so end the
      // dialog.
      EXPECT_EQ(choice.formStatus, 1);
      CloseWindow(window);
    }
  }
  // A radio button of the video form stores its position in the choice list.
  VideoRecord record{};
  const int window = Open(FormUses()[8], &record);
  // The button is found by its field and caption rather than by its id, so moving objects around
  // in the form does not break this check.
  for (const FormObject& o : FormObjects(11))
    if (o.offset == offsetof(VideoRecord, format) && Caption(o) == "VHS") PressObject(o.id, 1);
  EXPECT_EQ(record.format, 2);
  CloseWindow(window);
}

// Files are opened by their exact name: the report file name keeps the case
// it is typed in.
TEST_F(FormsOnTheKit, TheReportFileNameKeepsItsCase) {
  ReportOptions options{};
  // Text fields are padded with blanks, so the name starts as 12 blanks, just as an empty field
  // looks. The nine characters typed below leave three of them, which is why the expected string
  // ends in three blanks.
  std::memset(options.fileName, ' ', sizeof options.fileName);
  const int window = Open(FormUses()[4], &options);
  ASSERT_NE(window, 0);
  // Object 4 is the one bound to fileName, as the binding test for form 6 establishes.
  GoToField(4);
  for (char c : std::string("notes.TXT")) {
    Event event;
    FormTakeInput(KeyInput(static_cast<std::uint8_t>(c)), event);
  }
  EXPECT_EQ(std::string(options.fileName, sizeof options.fileName), "notes.TXT   ");
  CloseWindow(window);
}

// --- menus ------------------------------------------------------------------

std::set<int> SelectableValues(const std::vector<Menu>& menus, int firstNumber) {
  // A value is the menu number times 100 plus the item number: item 4 of the second menu in a bar
  // is 204. With firstNumber 0 a single menu gives the bare item numbers. Item 0 is the menu's
  // title and is left out, and a state above 128 marks an item that can be chosen.
  std::set<int> values;
  for (std::size_t m = 0; m < menus.size(); ++m)
    for (int i = 1; i <= menus[m].itemCount; ++i)
      if (menus[m].items[i].state > 128) values.insert((firstNumber + static_cast<int>(m)) * 100 + i);
  return values;
}

TEST(DeliveredResources, MenuBarsOfferExactlyTheValuesTheCollectionsActOn) {
  const std::set<int> common = {101, 102, 201, 202, 204, 301, 302, 401, 402};
  for (int bar = 1; bar <= 3; ++bar) {
    SCOPED_TRACE("menu bar " + std::to_string(bar));
    const std::vector<Menu> menus = Menus(reskind::MenuBar, bar);
    ASSERT_EQ(menus.size(), 5u);
    std::set<int> values = SelectableValues(menus, 1);
    // The values of menu 5 are moved to a set of their own, since the test only demands that there
    // are some and not which ones. erase returns the next position, so the iterator is advanced by
    // hand only when nothing was removed.
    std::set<int> leave;
    for (auto it = values.begin(); it != values.end();)
      if (*it / 100 == 5) {
        leave.insert(*it);
        it = values.erase(it);
      } else {
        ++it;
      }
    EXPECT_FALSE(leave.empty()) << "menu 5 leaves the collection";
    std::set<int> expected = common;
    if (bar == 1) expected.insert({304, 404});  // AudioFile's full report
    EXPECT_EQ(values, expected);
  }
}

TEST(DeliveredResources, MainScreenPopUpsHaveSelectableItemsExactlyWhereTheShellActs) {
  const std::vector<Menu> main = Menus(reskind::Menu, 1);
  const std::vector<Menu> options = Menus(reskind::Menu, 2);
  ASSERT_EQ(main.size(), 1u);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(SelectableValues(main, 0), (std::set<int>{1, 3, 5, 7, 9}));
  EXPECT_EQ(SelectableValues(options, 0), (std::set<int>{2, 5, 6, 8, 9, 11}));
  // The item count includes the rows that cannot be chosen: nine rows hold five choices here, and
  // the eleven rows of the options menu hold six.
  EXPECT_EQ(main[0].itemCount, 9);
  EXPECT_EQ(options[0].itemCount, 11);
  // A pop-up is width + 4 wide: both fit over their title panels' columns.
  EXPECT_LE(main[0].width + 4, 80);
  EXPECT_LE(options[0].width + 4, 80);
}

TEST(DeliveredResources, EveryMenuItemHasAHotLetterInItsText) {
  std::vector<std::vector<Menu>> all;
  for (int bar = 1; bar <= 3; ++bar) all.push_back(Menus(reskind::MenuBar, bar));
  for (int menu = 1; menu <= 2; ++menu) all.push_back(Menus(reskind::Menu, menu));
  for (const auto& menus : all)
    for (const Menu& menu : menus) {
      SCOPED_TRACE(menu.items[0].text);
      // The set is new for each menu, so a letter may return in another menu but not within the
      // same one. The title's letter is not entered, as it does not compete with the items.
      std::set<char> letters;
      EXPECT_TRUE(HotLetterIn(menu.items[0].hotLetter, menu.items[0].text));
      for (int i = 1; i <= menu.itemCount; ++i) {
        const MenuItem& item = menu.items[i];
        if (item.state <= 128) continue;
        EXPECT_TRUE(HotLetterIn(item.hotLetter, item.text)) << item.text;
        // insert reports false in second when the letter is already there. Letters are stored in
        // upper case, so "s" and "S" count as the same key.
        EXPECT_TRUE(letters.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(item.hotLetter)))).second)
            << "hot letter used twice: " << item.text;
        EXPECT_LE(static_cast<int>(item.text.size()), menu.width);
      }
    }
}

// --- help -------------------------------------------------------------------

TEST(DeliveredResources, EveryHelpNumberHasItsPage) {
  // The misses are collected instead of failing one by one, so a single message gives their number
  // and the first place to look.
  std::vector<std::string> missing;
  for (const FormUse& use : FormUses())
    for (const FormObject& o : FormObjects(use.entry))
      if (o.objectType != objtype::VScrollBar && o.objectType != objtype::HScrollBar && !HasOwnPage(o.helpScreen))
        missing.push_back("form " + std::to_string(use.entry) + " object " + std::to_string(o.id));
  std::vector<std::pair<std::string, std::vector<Menu>>> all;
  for (int bar = 1; bar <= 3; ++bar) all.push_back({"menu bar " + std::to_string(bar), Menus(reskind::MenuBar, bar)});
  for (int menu = 1; menu <= 2; ++menu) all.push_back({"pop-up " + std::to_string(menu), Menus(reskind::Menu, menu)});
  // Here the loop starts at item 0, so the menu titles need a page as well when their state marks
  // them as selectable.
  for (const auto& [name, menus] : all)
    for (const Menu& menu : menus)
      for (int i = 0; i <= menu.itemCount; ++i)
        if (menu.items[i].state > 128 && !HasOwnPage(menu.items[i].helpScreen))
          missing.push_back(name + " " + menu.items[0].text + " item " + std::to_string(i));
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " help references without a page, first: " << missing.front();
}

TEST(DeliveredResources, HelpPagesAreMarkedAsHelpAndTheProgramsScreensExist) {
  for (int number : {0, 1, 16}) EXPECT_TRUE(Screen(number)) << "screen " << number;
  EXPECT_TRUE(Screen(0)->head.helpPage);
  EXPECT_TRUE(Screen(16)->head.helpPage);
  // The numbers from 21 on belong to help pages; the backgrounds in FormUses all lie at 20 or
  // below. Numbers that share the position of screen 0 have no page of their own and are passed
  // over.
  for (int n = 21; n < ScreenCount(); ++n)
    if (ScreenPosition(n) != ScreenPosition(0)) {
      EXPECT_TRUE(Screen(n)->head.helpPage) << "page " << n;
    }
}

// --- screens ----------------------------------------------------------------

TEST(DeliveredResources, EveryScreenFitsItsWindow) {
  ASSERT_GT(ScreenCount(), 20);
  for (int n = 0; n < ScreenCount(); ++n) {
    SCOPED_TRACE("screen " + std::to_string(n));
    const auto s = Screen(n);
    ASSERT_TRUE(s);
    // A border takes one cell on each side, so it adds 2 in both directions: an image 48 columns
    // wide needs a window of 50.
    const int frame = s->head.border != 0 ? 2 : 0;
    EXPECT_EQ(s->head.visibleCols, s->head.imageCols + frame);
    // A window may show fewer rows than the image has, but only on a help page. The check below
    // holds every other screen to the exact height.
    EXPECT_LE(s->head.visibleRows, s->head.imageRows + frame);
    if (!s->head.helpPage) {
      EXPECT_EQ(s->head.visibleRows, s->head.imageRows + frame);
    }
    EXPECT_LE(s->head.visibleRows, 25);
    EXPECT_LE(s->head.visibleCols, 80);
    // Row 0 gives no fixed place, so there is no edge to check. Otherwise the last row is row +
    // visibleRows - 1: 24 rows from row 2 end on 25 and fit, while 25 rows would end on 26.
    // Columns follow the same rule.
    if (s->head.row != 0) {
      EXPECT_LE(s->head.row + s->head.visibleRows - 1, 25);
    }
    if (s->head.col != 0) {
      EXPECT_LE(s->head.col + s->head.visibleCols - 1, 80);
    }
  }
}

TEST(DeliveredResources, FormObjectsLieOnBlankCellsOfTheirBackground) {
  for (const FormUse& use : FormUses()) {
    SCOPED_TRACE("form " + std::to_string(use.entry) + " on screen " + std::to_string(use.screen));
    const auto s = Screen(use.screen);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->head.row, 0);
    EXPECT_EQ(s->head.col, 0);
    // Holds for each cell the id of the object that covers it. Ids start at 1, so 0 can mean free.
    std::vector<int> owner(s->cells.size(), 0);
    for (const FormObject& o : FormObjects(use.entry)) {
      int rows = 1, cols = o.width;
      // These two kinds are blocks: width holds their number of rows and decimals their number of
      // columns. Any other object is one row high and width cells wide.
      if (o.objectType == objtype::UserArea || o.objectType == objtype::ListBox) {
        rows = o.width;
        cols = o.decimals;
      }
      for (int r = o.row; r < o.row + rows; ++r)
        for (int c = o.col; c < o.col + cols; ++c) {
          // This must stay ahead of the cell lookup, because a position outside the image would
          // give an index outside the cells or on a neighbouring row.
          ASSERT_TRUE(r >= 1 && c >= 1 && r <= s->head.imageRows && c <= s->head.imageCols)
              << "object " << o.id << " at " << r << "," << c;
          // Rows and columns count from 1 and cells from 0: row 2, column 3 on an image 40 columns
          // wide is cell 40 + 2 = 42.
          const std::size_t cell = static_cast<std::size_t>((r - 1) * s->head.imageCols + (c - 1));
          EXPECT_EQ(s->cells[cell].ch, ' ') << "object " << +o.id << " hides text at " << r << "," << c;
          EXPECT_EQ(owner[cell], 0) << "objects " << owner[cell] << " and " << +o.id << " overlap";
          owner[cell] = o.id;
        }
    }
  }
}

// A field's label is the background's text on its row between the object
// before it and the field; the letter highlighted there is the one Alt
// takes, so it must be the field's hot key.
TEST(DeliveredResources, EachLabelHighlightsItsFieldsHotKey) {
  const auto up = [](int c) { return std::toupper(c); };
  for (const FormUse& use : FormUses()) {
    SCOPED_TRACE("form " + std::to_string(use.entry) + " on screen " + std::to_string(use.screen));
    const auto s = Screen(use.screen);
    ASSERT_TRUE(s);
    const std::vector<FormObject> objects = FormObjects(use.entry);
    for (const FormObject& o : objects) {
      if (o.objectType != objtype::Field || o.hotKey == ' ' || o.hotKey == '\0') continue;
      int from = 1;  // just after the nearest object to its left on the row
      // The search starts behind the object that ends furthest right: one at column 5 with width
      // 10 moves it to column 15. An object always counts as at least one cell wide.
      for (const FormObject& other : objects)
        if (&other != &o && other.row == o.row && other.col < o.col)
          from = std::max(from, other.col + std::max<int>(other.width, 1));
      std::string highlighted;
      for (int c = from; c < o.col; ++c) {
        const Cell& cell = s->cells[static_cast<std::size_t>((o.row - 1) * s->head.imageCols + c - 1)];
        // A letter is highlighted when its attribute differs from the screen's base attribute.
        // Blanks are ignored, since their colour says nothing about the key.
        if (cell.ch != ' ' && cell.attr != s->head.attr) highlighted.push_back(static_cast<char>(cell.ch));
      }
      if (highlighted.empty()) continue;  // no label of its own on its row
      EXPECT_EQ(highlighted.size(), 1u) << "field " << +o.id << " highlights " << highlighted;
      EXPECT_EQ(up(static_cast<unsigned char>(highlighted[0])), up(static_cast<unsigned char>(o.hotKey)))
          << "field " << +o.id << " highlights " << highlighted << ", its hot key is " << o.hotKey;
    }
  }
}

// The song-list editor takes the scroll bar's arrows, so its window has one.
TEST(DeliveredResources, TheSongListEditorHasAVerticalScrollBar) {
  // Screen 9 is the background of form 5, the one that uses SongEditorBuffer.
  const auto s = Screen(9);
  ASSERT_TRUE(s);
  EXPECT_NE(s->head.flags & wflag::VerticalScrollBar, 0);
  EXPECT_NE(s->head.border, 0) << "the bar lies on the right frame";
}

TEST(DeliveredResources, TheAlbumPanelLeavesRoomForTheSongWindow) {
  const auto panel = Screen(4);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->head.row, 2);
  EXPECT_EQ(panel->head.col, 1);
  // With the panel at column 1, its frame included, it may be at most 35 columns wide.
  EXPECT_LE(panel->head.col + panel->head.visibleCols - 1, 35) << "the song window starts at column 36";
  EXPECT_GE(panel->head.imageRows, 21) << "the rating is written at row 21";
  // Text from column 3 that is 30 wide ends on column 3 + 30 - 1 = 32.
  EXPECT_GE(panel->head.imageCols, 32) << "the title is written from column 3, 30 wide";
}

// --- the compiled files read as the sources do -------------------------------

TEST(DeliveredResources, DumpsOfTheStagedFilesReadAsTheSources) {
  const res::BuildResult built = res::CompileSources((testing::SourceDir() / "resources").string());
  // The comparison is byte for byte, so after a change to the sources the files have to be staged
  // again before this passes.
  EXPECT_EQ(res::EncodeApi(built.api), Api()) << "the staged TALLY.API is not the sources' build";
  EXPECT_EQ(res::EncodeHlp(built.hlp), Hlp()) << "the staged TALLY.HLP is not the sources' build";
  // Decoding the staged file and printing it must give the same text as printing the build
  // directly, which shows that nothing the dump prints is lost on the way through the binary form.
  const std::string api = res::DumpApi(res::DecodeApi(Api()));
  EXPECT_EQ(api, res::DumpApi(built.api));
  // The two dumps could agree and both be wrong, so a few lines are pinned as literal text. They
  // carry real layout values, such as the offset and the width of 7 for "VHS", and need updating
  // when the form or its record changes.
  EXPECT_NE(api.find("form 11   # 36 objects"), std::string::npos);
  EXPECT_NE(api.find("  radio 27 \"VHS\" at 14 23 width 7 type 6 offset 236 length 2 group 4"), std::string::npos);
  EXPECT_NE(api.find("menubar 2\n  menu 1 \"Search\" hot S"), std::string::npos);
  const std::string hlp = res::DumpHlp(res::DecodeHlp(Hlp()));
  EXPECT_EQ(hlp, res::DumpHlp(built.hlp));
  // The visible size of 21 by 74 is the one FormUses gives for form 11, which is shown on this
  // screen.
  EXPECT_NE(hlp.find("screen 15\ntitle \" ZevavOdor \" top-centre\nat 0 0\nvisible 21 74\n"), std::string::npos);
  // The manuals are staged as the build wrote them.
  for (const res::Manual& m : built.manuals) {
    std::ifstream in(testing::StageDir() / m.name, std::ios::binary);
    const std::string staged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(staged, m.bytes) << m.name;
  }
}

}  // namespace
}  // namespace tally
