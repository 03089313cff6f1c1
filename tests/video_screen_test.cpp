// The ZevavOdor screen driven by keys on the headless screen: paging,
// storing, adding, deleting, the browse list, search, sort, the capacity,
// and leaving with the save under faults.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collection/collection_screen.h"
#include "collection/text_search.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "tests/support/text_field.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "video/video_record.h"
#include "video/video_screen.h"

namespace tally {
namespace {

constexpr std::size_t kSize = sizeof(VideoRecord);

using testing::LastFrameText;
using testing::Put;

VideoRecord Titled(const std::string& title) {
  VideoRecord r{};
  Put(r.title, sizeof r.title, title);
  r.format = 2;
  return r;
}

std::string Bytes(const std::vector<VideoRecord>& records) {
  std::string s;
  for (const VideoRecord& r : records) s.append(reinterpret_cast<const char*>(&r), kSize);
  return s;
}

std::vector<VideoRecord> Parse(const std::string& bytes) {
  std::vector<VideoRecord> out(bytes.size() / kSize);
  std::memcpy(out.data(), bytes.data(), out.size() * kSize);
  return out;
}

std::string Title(const VideoRecord& r) {
  std::string t(r.title, sizeof r.title);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  return t;
}

std::vector<VideoRecord> Numbered(int n) {
  std::vector<VideoRecord> v;
  for (int i = 1; i <= n; ++i) {
    char t[16];
    std::snprintf(t, sizeof t, "Film %03d", i);
    v.push_back(Titled(t));
  }
  return v;
}

void Key(std::uint16_t k) { HeadlessPushKey(k); }
void Menu(char menu, char item) {
  HeadlessPush(KeyInput(AltLetterKey(menu)));
  HeadlessPushKey(static_cast<std::uint16_t>(item));
}
void ScriptLeave() { Menu('X', 's'); }
// A run the script stopped left its windows: start the kit afresh.
void Again() {
  ResetKit();
  HeadlessReset();
}

class VideoScreenTest : public testing::ArmedShell {
 protected:
  void SetUp() override {
    ArmedShell::SetUp();
    Shell().videoSortKey = 1;
    VideoScreen().search = SearchState{};
    SharedSearchText() = SearchText{};
  }
  void Store(const std::vector<VideoRecord>& records) const {
    install.dir().write("VIDEOFLE.TLD", Bytes(records));
  }
  std::string File() const { return install.dir().read("VIDEOFLE.TLD"); }
  // Runs the screen on the scripted keys; false when the script ran out first.
  static bool Run() {
    try {
      RunVideoScreen();
      return true;
    } catch (const HeadlessScriptEnded&) {
      return false;
    }
  }
  testing::StagedInstall install;
};

TEST_F(VideoScreenTest, AnEmptyCollectionIsOneEmptyRecordWrittenAsZeroBytes) {
  Shell().videoSortKey = 0;
  Key(key::PgDn);  // no title: nothing moves
  ScriptLeave();
  ASSERT_TRUE(Run());
  // The format default is shown, but a record without a title is stored
  // only by leaving's save of slot 1, which was never written: all zero bytes.
  EXPECT_EQ(File(), std::string(kSize, '\0'));
  EXPECT_EQ(Shell().videoSortKey, 1);  // no key yet: sorted by title on entry
  EXPECT_FALSE(FileExists("TEMP.VID"));
}

TEST_F(VideoScreenTest, PgDnStoresOnlyWithATitleAndDefaultsTheFormat) {
  HeadlessPushText("Alien");
  Key(key::PgDn);
  Key(key::PgDn);  // slot 2 has no title: stays
  HeadlessPushText("Brazil");
  Key(key::PgUp);
  Key(key::PgDn);
  Key(key::PgDn);
  ScriptLeave();
  ASSERT_TRUE(Run());
  const auto records = Parse(File());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Title(records[0]), "Alien");
  EXPECT_EQ(Title(records[1]), "Brazil");
  EXPECT_EQ(int{records[0].format}, 2);  // VHS, shown on entry
  EXPECT_EQ(int{records[1].format}, 2);  // and on the next slot
}

TEST_F(VideoScreenTest, TabbingOnFromTheLastObjectIsNext) {
  HeadlessPushText("Alien");
  Key(key::ShiftTab);  // back from object 1 to object 36
  Key(key::Tab);       // and on to object 1: the next record
  HeadlessPushText("Brazil");
  ScriptLeave();  // the menu command stores the form
  ASSERT_TRUE(Run());
  const auto records = Parse(File());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Title(records[1]), "Brazil");
}

TEST_F(VideoScreenTest, DeleteCases) {
  struct Case {
    const char* what;
    int records;
    int pgdns;  // how far to page before deleting
    std::size_t bytes;
    const char* firstTitle;
  };
  const Case cases[] = {{"the only record", 1, 0, 0, nullptr},
                        {"a record never stored", 2, 2, 2 * kSize, "Film 001"},
                        {"one of ten", 10, 3, 9 * kSize, "Film 001"}};
  for (const Case& c : cases) {
    Again();
    Store(Numbered(c.records));
    for (int i = 0; i < c.pgdns; ++i) Key(key::PgDn);
    Menu('E', 'd');
    HeadlessPushKey('y');
    ScriptLeave();
    ASSERT_TRUE(Run()) << c.what;
    const std::string file = File();
    EXPECT_EQ(file.size(), c.bytes) << c.what;
    EXPECT_FALSE(FileExists("TEMP.VID")) << c.what;
    if (c.firstTitle) {
      EXPECT_EQ(Title(Parse(file)[0]), c.firstTitle) << c.what;
    }
  }
  // One of ten: the fourth is gone, the rest in table order.
  const auto nine = Parse(File());
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_EQ(Title(nine[3]), "Film 005");
  EXPECT_EQ(File().size(), 2259u);
}

TEST_F(VideoScreenTest, ACollectionOfTwoHundredIsFull) {
  Store(Numbered(200));
  Menu('E', 'a');
  ASSERT_FALSE(Run());  // waits in the dialog
  EXPECT_NE(LastFrameText().find("ZevavOdor database is full."), std::string::npos);

  // Next on slot 200 stores the form there and shows the same dialog.
  Again();
  Store(Numbered(200));
  for (int i = 0; i < 199; ++i) Key(key::PgDn);
  Key(key::End);  // to the end of the title field
  HeadlessPushText("!");
  Key(key::PgDn);
  ASSERT_FALSE(Run());
  EXPECT_NE(LastFrameText().find("ZevavOdor database is full."), std::string::npos);
  Again();
  Key(key::Enter);
  ScriptLeave();
  ASSERT_TRUE(Run());
}

TEST_F(VideoScreenTest, AFileOfMoreRecordsThanSlotsIsRefusedAndKept) {
  const std::string big = Bytes(Numbered(201));
  install.dir().write("VIDEOFLE.TLD", big);
  ASSERT_FALSE(Run());
  EXPECT_NE(LastFrameText().find("ZevavOdor database is full."), std::string::npos);
  Again();
  Key(key::Enter);
  ASSERT_TRUE(Run());  // back to the caller after the dialog
  EXPECT_EQ(File(), big);
}

TEST_F(VideoScreenTest, AFileThatCannotBeReadIsNeverShownNorSaved) {
  const std::string old = Bytes(Numbered(10));
  install.dir().write("VIDEOFLE.TLD", old);
  InjectFault("read", "VIDEOFLE.TLD", code::DeviceIoError);
  HeadlessPushKey('c');  // Continue: the screen does not open on a table it could not read
  ASSERT_TRUE(Run());
  EXPECT_NE(LastFrameText().find("Error  57"), std::string::npos);
  EXPECT_EQ(File(), old);
  EXPECT_EQ(Shell().activeArea, area::ZevavOdor);
  EXPECT_FALSE(WindowExists(OpenCollection().formWindow));
}

TEST_F(VideoScreenTest, TheBrowseListShowsTwentyOneSlotsFromTheTop) {
  Store(Numbered(30));
  Menu('V', 'b');
  Key(key::End);
  ASSERT_FALSE(Run());
  EXPECT_EQ(testing::TextAt(3, 2, 8), "Film 010");
  EXPECT_EQ(testing::TextAt(23, 2, 8), "Film 030");
  EXPECT_EQ(testing::TextAt(2, 2, 5), "Title");
  EXPECT_EQ(testing::TextAt(25, 2, 47), "PgUp/Dn=Next  Home=First  End=Last  Esc=Cancel ");
}

TEST_F(VideoScreenTest, SearchThenSearchAgain) {
  std::vector<VideoRecord> records = Numbered(10);
  Put(records[0].title, 25, "Lucky Star");
  Put(records[6].star3, 20, "Starr Ringo");
  Store(records);
  // Before any search of the run, search again does nothing.
  Menu('S', 'r');
  ASSERT_FALSE(Run());
  EXPECT_EQ(LastFrameText().find("No match found."), std::string::npos);
  EXPECT_EQ(testing::TextAt(25, 2, 47), std::string("F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel") + "     ");
  Again();
  Menu('S', 's');
  HeadlessPushText("star");
  Key(key::Tab);
  Key(key::Enter);
  ASSERT_FALSE(Run());
  EXPECT_EQ(VideoScreen().search.position, 7);
  EXPECT_EQ(VideoScreen().search.found, 1);
  EXPECT_EQ(testing::TextAt(25, 2, 47), std::string("F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel") + "     ");

  // Search again from slot 8 finds nothing; the next one starts over at 1.
  Again();
  Menu('S', 'r');
  ASSERT_FALSE(Run());
  EXPECT_NE(LastFrameText().find("No match found."), std::string::npos);
  EXPECT_EQ(VideoScreen().search.position, 11);
  EXPECT_EQ(VideoScreen().search.found, 0);
  Again();
  Key(key::Enter);
  Menu('S', 'r');
  ASSERT_FALSE(Run());
  EXPECT_EQ(VideoScreen().search.position, 7);
}

TEST_F(VideoScreenTest, SortDialogCancelAndHelpKeepTheKeyAndOkSorts) {
  std::vector<VideoRecord> records = {Titled("b"), Titled("a"), Titled("c")};
  records[0].year = 1990;
  records[1].year = 1995;
  records[2].year = 0;
  Store(records);
  Menu('E', 's');
  HeadlessPushKey('y');  // the Year button
  Key(key::Esc);
  Menu('E', 's');
  HeadlessPushKey('h');  // Help shows its page and returns to the dialog
  Key(key::Esc);         // closes the help page only
  HeadlessPushKey('y');
  HeadlessPushKey('o');  // OK
  ScriptLeave();
  ASSERT_TRUE(Run());
  EXPECT_EQ(Shell().videoSortKey, 6);
  const auto sorted = Parse(File());
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(Title(sorted[0]), "c");  // year 0 first
  EXPECT_EQ(Title(sorted[1]), "b");
  EXPECT_EQ(Title(sorted[2]), "a");
}

TEST_F(VideoScreenTest, AKeyTheTrailerCannotHoldCountsAsNone) {
  for (int key : {-1, 12, 99}) {
    Again();
    Store({Titled("b"), Titled("a")});
    Shell().videoSortKey = key;
    ScriptLeave();
    ASSERT_TRUE(Run()) << key;
    EXPECT_EQ(Shell().videoSortKey, 1) << key;
    EXPECT_EQ(Title(Parse(File())[0]), "a") << key;
  }
}

TEST_F(VideoScreenTest, AFailedSaveKeepsTheOldFileAndTheTable) {
  struct Case {
    const char* operation;
    int code;
    const char* message;  // of the handler's dialog
  };
  const std::string old = Bytes(Numbered(10));
  // Deletes the first record, leaves with the fault planned, then `answers`.
  auto play = [&](const Case& c, const std::vector<char>& answers, bool leaveAgain) {
    Again();
    ClearFaults();
    install.dir().write("VIDEOFLE.TLD", old);
    Menu('E', 'd');
    HeadlessPushKey('y');
    ScriptLeave();
    for (char a : answers) HeadlessPushKey(static_cast<std::uint16_t>(a));
    if (leaveAgain) ScriptLeave();
    InjectFault(c.operation, "TEMP.VID", c.code);
    return Run();
  };
  for (const Case c : {Case{"write", code::DiskFull, "Disk full"},
                       Case{"rename", code::DiskNotReady, "Disk error"},
                       Case{"open", code::DiskNotReady, "Disk error"},
                       Case{"write", code::DeviceIoError, "Error  57"}}) {
    // The handler's dialog stands over the screen; the old file is whole.
    ASSERT_FALSE(play(c, {}, false)) << c.code;
    EXPECT_NE(LastFrameText().find(c.message), std::string::npos) << c.code;
    EXPECT_EQ(File(), old) << c.operation << " " << c.code;
    EXPECT_FALSE(FileExists("TEMP.VID")) << c.operation;
    // Cancel, and Continue of the generic dialog, return to the screen with
    // the table as it was: leaving again saves it.
    ASSERT_TRUE(play(c, {'c'}, true)) << c.code;
    EXPECT_EQ(File().size(), 9 * kSize) << c.code;
    EXPECT_EQ(Title(Parse(File())[0]), "Film 002") << c.code;
    EXPECT_FALSE(FileExists("TEMP.VID")) << c.operation;
    if (c.code == code::DeviceIoError) continue;  // the generic dialog has no Retry
    // Retry repeats the save.
    ASSERT_TRUE(play(c, {'r'}, false)) << c.code;
    EXPECT_EQ(File().size(), 9 * kSize) << c.code;
  }
}

}  // namespace
}  // namespace tally
