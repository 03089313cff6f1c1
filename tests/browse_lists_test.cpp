// The browse lists of the three collections, opened from their menus on the
// headless screen: their help, their columns and the record they open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_record.h"
#include "audio/audio_screen.h"
#include "audio/song_record.h"
#include "collection/browse_list.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_screen.h"
#include "shell/services/shell_state.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/record_bytes.h"
#include "tests/support/staged_install.h"
#include "tests/support/text_field.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "video/video_record.h"
#include "video/video_screen.h"

namespace tally {
namespace {

using testing::FileBytes;
using testing::Put;
using testing::RowText;
using testing::TextAt;

RecordTable& VideoTable() { return VideoScreen().table; }
RecordTable& InventoryTable() { return InventoryScreen().table; }
RecordTable& AlbumTable() { return AudioLists().albums; }

struct List {
  const char* name;
  void (*run)();
  char menu, item;      // the menu title's and the item's hot letters
  const char* title;    // of its help page
  const char* heading;  // the first on row 2
  RecordTable& (*table)();
  FieldRef key;         // what names the record in the form
  const char* lines[3]; // the record each of the first three lines shows in the form
  const char* first;    // the record the form shows on entering
};

const List kLists[] = {
    {"ZevavOdor", RunVideoScreen, 'V', 'b', " Browse List ", "Title", VideoTable,
     TALLY_FIELD_REF(VideoRecord, title), {"Alien", "Brazil", "Casablanca"}, "Alien"},
    {"Home Inventory", RunInventoryScreen, 'V', 'b', " Browse List ", "Qty", InventoryTable,
     TALLY_FIELD_REF(InventoryRecord, item), {"Chair", "Desk", "Lamp"}, "Chair"},
    {"AudioFile albums", RunAudioScreen, 'V', 'a', " Album List ", "Title", AlbumTable,
     TALLY_FIELD_REF(AudioRecord, title), {"Abbey Road", "Kind of Blue", "Blue Train"}, "Abbey Road"},
    // The songs in title order, each showing its album.
    {"AudioFile songs", RunAudioScreen, 'V', 's', " Song List ", "Song Title", AlbumTable,
     TALLY_FIELD_REF(AudioRecord, title), {"Kind of Blue", "Blue Train", "Abbey Road"}, "Abbey Road"},
};

// The record the form shows, by its name.
std::string FormKey(const List& l) {
  std::string text(reinterpret_cast<const char*>(l.table().form.data()) + l.key.offset,
                   static_cast<std::size_t>(l.key.width));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

VideoRecord Video(const char* title, int tape = 0) {
  VideoRecord r{};
  Put(r.title, sizeof r.title, title);
  r.format = 2;
  r.tapeNumber = static_cast<std::int16_t>(tape);
  return r;
}

InventoryRecord Item(const char* item, int quantity, std::int32_t cost, const char* location) {
  InventoryRecord r{};
  Put(r.location, sizeof r.location, location);
  r.quantity = static_cast<std::int16_t>(quantity);
  Put(r.item, sizeof r.item, item);
  r.cost = cost;
  return r;
}

AudioRecord Album(const char* title, int number) {
  AudioRecord r{};
  Put(r.title, sizeof r.title, title);
  Put(r.artist, sizeof r.artist, "Artist");
  r.albumNumber = static_cast<std::int16_t>(number);
  return r;
}

SongRecord Song(int album, int track, const char* title) {
  SongRecord s{};
  Put(s.songTitle, sizeof s.songTitle, title);
  s.albumNumber = static_cast<std::int16_t>(album);
  s.side = 1;
  s.track = static_cast<std::int16_t>(track);
  return s;
}

class BrowseLists : public testing::ArmedShell {
 protected:
  void SetUp() override {
    ArmedShell::SetUp();
    Start();
  }
  void TearDown() override {
    ClearAudioLists();
    ArmedShell::TearDown();
  }
  // A fresh kit, every collection sorted already and holding three records.
  void Start() {
    ResetKit();
    HeadlessReset();
    Shell().videoSortKey = Shell().audioSortKey = Shell().inventorySortKey = 1;
    ClearAudioLists();
    WriteVideos({Video("Alien"), Video("Brazil"), Video("Casablanca")});
    WriteItems({Item("Chair", 1, 50, "Den"), Item("Desk", 1, 90, "Den"), Item("Lamp", 2, 20, "Den")});
    install.dir().write(kAlbumFileName, FileBytes(std::vector{Album("Abbey Road", 1), Album("Kind of Blue", 2),
                                                              Album("Blue Train", 3)}));
    install.dir().write(kSongFileName,
                        FileBytes(std::vector{Song(1, 1, "Something"), Song(2, 1, "Blue in Green"),
                                              Song(3, 1, "Moment's Notice")}));
  }
  void WriteVideos(const std::vector<VideoRecord>& v) { install.dir().write("VIDEOFLE.TLD", FileBytes(v)); }
  void WriteItems(const std::vector<InventoryRecord>& v) { install.dir().write("INVENTRY.TLD", FileBytes(v)); }
  static void Open(const List& l) {
    HeadlessPushKey(AltLetterKey(l.menu));
    HeadlessPushKey(static_cast<std::uint16_t>(l.item));
  }
  // True when the screen was left before the script ran out.
  static bool Run(const List& l) {
    try {
      l.run();
      return true;
    } catch (const HeadlessScriptEnded&) {
      return false;
    }
  }
  testing::StagedInstall install;
};

TEST_F(BrowseLists, F1ShowsTheListsHelpAndReturnsToTheList) {
  for (const List& l : kLists) {
    SCOPED_TRACE(l.name);
    Start();
    const int width = static_cast<int>(std::string(l.heading).size());
    Open(l);
    HeadlessPushKey(key::F1);
    HeadlessPushStep([&] {
      testing::Present();
      const std::string help = testing::LastFrameText();
      EXPECT_NE(help.find(l.title), std::string::npos) << help;
      EXPECT_NE(help.find("Keys in the list"), std::string::npos) << help;
    });
    HeadlessPushKey(key::Esc);
    HeadlessPushStep([&] {
      testing::Present();
      EXPECT_EQ(testing::LastFrameText().find("Keys in the list"), std::string::npos);
      EXPECT_EQ(TextAt(2, 2, width), l.heading);
    });
    HeadlessPushKey(key::Esc);  // goes to the list again: it closes
    ASSERT_FALSE(Run(l));
    EXPECT_NE(TextAt(2, 2, width), l.heading);
    EXPECT_EQ(TextAt(25, 2, 8), "F1=Help ");
  }
}

TEST(BrowseList, TheHighlightKeepsItsRowWhileTheTopMovesAndMovesWhereTheTopCannot) {
  struct Case {
    int count, top, line, ev;
    int expectTop, expectLine;
  };
  const Case cases[] = {
      {5, 1, 1, event::Down, 1, 2},       {5, 1, 5, event::Down, 1, 5},
      {5, 1, 2, event::Up, 1, 1},         {5, 1, 1, event::Up, 1, 1},
      {5, 1, 2, event::PgDn, 1, 5},       {5, 1, 4, event::PgUp, 1, 1},
      {5, 1, 2, event::End, 1, 5},        {5, 1, 4, event::Home, 1, 1},
      {30, 1, 3, event::Down, 2, 4},      {30, 1, 3, event::WindowScrollDown, 2, 4},
      {30, 10, 12, event::Down, 10, 13},  {30, 10, 30, event::Down, 10, 30},
      {30, 10, 12, event::Up, 9, 11},     {30, 1, 3, event::PgDn, 10, 12},
      {30, 10, 12, event::PgDn, 10, 30},  {30, 10, 30, event::PgUp, 1, 21},
      {30, 1, 3, event::End, 10, 30},     {30, 10, 12, event::Home, 1, 1},
      {60, 1, 5, event::PgDn, 22, 26},    {30, 1, 3, event::OtherKey, 1, 3},
      {0, 1, 0, event::Down, 1, 0},       {0, 1, 0, event::End, 1, 0},
  };
  for (const Case& c : cases) {
    const int top = BrowseTopAfter(c.top, c.count, c.ev);
    EXPECT_EQ(top, c.expectTop) << c.count << " " << c.top << " " << c.ev;
    EXPECT_EQ(BrowseLineAfter(c.line, c.top, top, c.count, c.ev), c.expectLine)
        << c.count << " " << c.top << " " << c.line << " " << c.ev;
  }
}

// Thirty records, 21 shown: the wheel and the scroll bar's track move the
// list, and the thumb (column 80, rows 3 to 22) shows where it stands.
TEST_F(BrowseLists, TheWheelAndTheScrollBarMoveALongListAndTheThumbFollows) {
  std::vector<VideoRecord> videos;
  for (int i = 1; i <= 30; ++i) videos.push_back(Video(("Film " + std::to_string(100 + i)).c_str()));
  WriteVideos(videos);
  const auto wheel = [](MouseAction action) {
    InputEvent e;
    e.kind = InputKind::Mouse;
    e.action = action;
    e.row = 10;
    e.col = 30;
    HeadlessPush(e);
  };
  std::vector<std::string> tops;
  std::vector<int> thumbs;
  const auto note = [&] {
    tops.push_back(TextAt(3, 2, 8));
    int thumb = 0;
    for (int row = 3; row <= 22; ++row)
      if (testing::CharAt(row, 80) == 0xB2) thumb = row;
    thumbs.push_back(thumb);
  };
  const List& l = kLists[0];
  Open(l);
  HeadlessPushStep(note);
  for (int i = 0; i < 3; ++i) wheel(MouseAction::WheelDown);
  HeadlessPushStep(note);
  wheel(MouseAction::WheelUp);
  HeadlessPushStep(note);
  HeadlessPushClick(21, 80);  // the track below the thumb: a page on
  HeadlessPushStep(note);
  ASSERT_FALSE(Run(l));
  EXPECT_EQ(tops, (std::vector<std::string>{"Film 101", "Film 104", "Film 103", "Film 110"}));
  EXPECT_EQ(thumbs, (std::vector<int>{3, 9, 7, 22}));
}

TEST_F(BrowseLists, TheHighlightedLineStandsOut) {
  const List& l = kLists[0];
  Open(l);
  HeadlessPushKey(key::Down);
  ASSERT_FALSE(Run(l));
  const std::uint8_t line = testing::AttrAt(3, 2);
  EXPECT_NE(testing::AttrAt(4, 2), line);
  EXPECT_EQ(testing::AttrAt(4, 2), testing::AttrAt(4, 79));  // the whole line
  EXPECT_NE(testing::AttrAt(4, 2), testing::AttrAt(2, 2));   // apart from the headings
  EXPECT_EQ(testing::AttrAt(5, 2), line);
}

TEST_F(BrowseLists, EnterOrADoubleClickShowsTheLineInTheFormAndEscLeavesIt) {
  struct Case {
    const char* what;
    void (*script)();
    int line;  // whose record the form shows after; 0: the one it showed before
  };
  const Case cases[] = {
      {"Enter", [] { HeadlessPushKey(key::Enter); }, 1},
      {"Down, Enter",
       [] {
         HeadlessPushKey(key::Down);
         HeadlessPushKey(key::Enter);
       },
       2},
      {"End, Enter",
       [] {
         HeadlessPushKey(key::End);
         HeadlessPushKey(key::Enter);
       },
       3},
      {"a click on the second line, Enter",
       [] {
         HeadlessPushClick(4, 30);
         HeadlessPushKey(key::Enter);
       },
       2},
      {"a double click on the third line",
       [] {
         HeadlessPushClick(5, 30);
         HeadlessPushClick(5, 30);
       },
       3},
      {"a double click below the last line, Enter",
       [] {
         HeadlessPushClick(9, 30);
         HeadlessPushClick(9, 30);
         HeadlessPushKey(key::Enter);
       },
       1},
      {"Down, Esc",
       [] {
         HeadlessPushKey(key::Down);
         HeadlessPushKey(key::Esc);
       },
       0},
  };
  for (const List& l : kLists) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(l.name) + ": " + c.what);
      Start();
      Open(l);
      c.script();
      ASSERT_FALSE(Run(l));
      const int width = static_cast<int>(std::string(l.heading).size());
      EXPECT_NE(TextAt(2, 2, width), l.heading) << "the list closed";
      EXPECT_EQ(TextAt(25, 2, 8), "F1=Help ");
      EXPECT_EQ(FormKey(l), c.line == 0 ? l.first : l.lines[c.line - 1]);
    }
  }
}

// Every digit the form accepts, and a blank before the next column: the
// columns after a figure that outgrows its room move right.
TEST_F(BrowseLists, FiguresKeepEveryDigitAndABlankBeforeTheNextColumn) {
  const List& inventory = kLists[1];
  WriteItems({Item("Nails", 12345, 0, "Shed"), Item("Safe", 1, 1234567, "Hall"), Item("Piano", 2, 123457, "Garage")});
  Open(inventory);
  ASSERT_FALSE(Run(inventory));
  // The quantity takes 5 columns, so the rest moves 2 right; the cost takes 8
  // of its 6, so the location moves 2 more.
  EXPECT_EQ(TextAt(2, 2, 74), "Qty   Item Description               Model           Cost     Location    ");
  EXPECT_EQ(TextAt(3, 2, 12), "12345 Nails ");
  EXPECT_EQ(TextAt(3, 55, 14), "         Shed ");
  EXPECT_EQ(TextAt(4, 2, 12), "    1 Safe  ");
  EXPECT_EQ(TextAt(4, 55, 14), "$1234567 Hall ");
  EXPECT_EQ(TextAt(5, 55, 14), " $123457 Garag");

  // Figures that fit leave the columns where they always were.
  Start();
  Open(inventory);
  ASSERT_FALSE(Run(inventory));
  EXPECT_EQ(TextAt(2, 2, 67), "Qty Item Description               Model           Cost   Location ");
  EXPECT_EQ(TextAt(3, 2, 8), "  1 Chai");
  EXPECT_EQ(TextAt(3, 53, 11), "   $50 Den ");

  // ZevavOdor's largest tape number, right-aligned under its heading.
  Start();
  WriteVideos({Video("Alien", 32767), Video("Brazil", 7)});
  Open(kLists[0]);
  ASSERT_FALSE(Run(kLists[0]));
  EXPECT_EQ(TextAt(2, 68, 12), "Rated  Tape#");
  EXPECT_EQ(TextAt(3, 75, 5), "32767");
  EXPECT_EQ(TextAt(4, 75, 5), "    7");
}

TEST_F(BrowseLists, ACostTypedWithCentsShowsAsTheMoneyDoes) {
  const List& inventory = kLists[1];
  WriteItems({});
  HeadlessPushText("Garage");
  HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::CtrlY);
  HeadlessPushText("2");
  HeadlessPushKey(key::Tab);
  HeadlessPushText("Piano");
  for (int i = 0; i < 5; ++i) HeadlessPushKey(key::Tab);  // to the cost
  HeadlessPushKey(key::CtrlY);
  HeadlessPushText("123456.78");
  Open(inventory);  // the menu command stores the form first
  ASSERT_FALSE(Run(inventory));
  EXPECT_EQ(TextAt(3, 2, 9), "  2 Piano");
  EXPECT_EQ(TextAt(3, 53, 15), "$123457 Garage ");
}

}  // namespace
}  // namespace tally
