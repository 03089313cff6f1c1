// tally --summary on the data files of the current directory: to standard
// output, to a file or as a PDF, under the collection's lock, reading an
// interrupted AudioFile save as the screen would, and its refusals.
#include "shell/summary_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audio_record.h"
#include "audio/song_record.h"
#include "inventory/inventory_record.h"
#include "output/pdf/pdf_writer.h"
#include "platform/collection_lock.h"
#include "platform/dos_clock.h"
#include "shell/command_line.h"
#include "shell/value_summary.h"
#include "tests/support/record_bytes.h"
#include "tests/support/text_field.h"
#include "tests/support/local_time.h"
#include "tests/support/pdf_text.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;



InventoryRecord Item(const std::string& location, const std::string& item, int cost) {
  InventoryRecord r{};
  testing::Put(r.location, location);
  testing::Put(r.item, item);
  r.quantity = 1;
  r.cost = cost;
  return r;
}

AudioRecord Album(const std::string& title, int number) {
  AudioRecord a{};
  testing::Put(a.title, title);
  a.albumNumber = static_cast<std::int16_t>(number);
  a.category = 6;
  return a;
}

struct CommandRun {
  int status;
  std::string out, err;
};

class SummaryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is set to 15 June 1993, which the expected "06-15-1993" depends on. The member dir
    // already exists by now, so the inventory lands in the directory that the command reads.
    SetHostClockForTesting(testing::LocalMicros(1993, 6, 15, 14, 5, 9));
    ResetClockOffsetForTesting();
    PdfWriter().helperPath = (testing::StageDir() / "tally-pdf").string();
    dir.write("INVENTRY.TLD", testing::FileBytes(items));
  }
  void TearDown() override {
    // The helper path and the clock are shared by the whole process and outlive the fixture, so
    // both are put back for the tests that follow.
    PdfWriter().helperPath.clear();
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
  }

  CommandRun Summary(std::vector<std::string> args) {
    args.insert(args.begin(), "--summary");
    std::ostringstream out, err;
    // -1 stands for no status at all from RunCommandLine, so that case cannot pass for a 0 exit.
    const std::optional<int> status = RunCommandLine(args, out, err);
    return {status.value_or(-1), out.str(), err.str()};
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
    return names;
  }

  const std::vector<InventoryRecord> items = {Item("Kitchen", "Refrigerator", 825), Item("Den", "Piano", 2500),
                                              Item("Caf\x82", "Espresso machine", 0)};
  testing::TempDir dir;
  testing::ScopedEnv locale{"LC_ALL", "C.UTF-8"};
};

TEST_F(SummaryCommandTest, StandardOutputOrAFileAndNothingElseWritten) {
  // The expected text comes from InventorySummary itself, so this test checks where the summary
  // goes and not how it is laid out.
  const std::string want = InventorySummary(items, {.utf8 = true, .date = "06-15-1993"});
  for (const std::vector<std::string>& args : {std::vector<std::string>{"inventory"}, {"inventory", "-"}}) {
    const CommandRun r = Summary(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, want);
    EXPECT_EQ(r.err, "");
  }
  // Comparing the names before and after catches leftovers such as a temporary or lock file; only
  // value.txt may be new.
  const std::set<std::string> before = Files();
  const CommandRun r = Summary({"inventory", "value.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.read("value.txt"), want);
  std::set<std::string> after = Files();
  after.erase("value.txt");
  EXPECT_EQ(after, before);
  EXPECT_EQ(dir.read("INVENTRY.TLD"), testing::FileBytes(items));
}

TEST_F(SummaryCommandTest, WithoutAUtf8LocaleTheBarsAreHashes) {
  // This setting covers the fixture's UTF-8 locale until the test ends, so the command sees "C"
  // when it chooses how to draw the bars.
  testing::ScopedEnv c{"LC_ALL", "C"};
  const CommandRun r = Summary({"inventory"});
  EXPECT_EQ(r.out, InventorySummary(items, {.utf8 = false, .date = "06-15-1993"}));
  EXPECT_NE(r.out.find("Den                       1         1       $2500  ####"), std::string::npos) << r.out;
}

TEST_F(SummaryCommandTest, APdfNameGivesAPdfWithTheTextAndDrawnBars) {
  const CommandRun r = Summary({"inventory", "Value.PDF"});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path pdf = dir.path() / "Value.PDF";
  EXPECT_EQ(testing::PdfInfo(pdf, "Title"), "Home Inventory Summary 06-15-1993");
  // The bars are drawn, not written: the text is the summary without them.
  std::string text = InventorySummary(items, {.utf8 = true, .date = "06-15-1993"});
  // The bar characters start with these two bytes and are three bytes long in UTF-8, so three are
  // removed at a time until none is left.
  for (std::size_t at; (at = text.find("\xe2\x96")) != std::string::npos;) text.erase(at, 3);
  EXPECT_EQ(testing::PdfShowsReport(pdf, text), "");
}

TEST_F(SummaryCommandTest, AnInterruptedAudioSaveIsCompletedFirst) {
  dir.write("AUDIOFLE.TLD", testing::FileBytes(std::vector<AudioRecord>{Album("Old", 1)}));
  dir.write("AUDIOSNG.TLD", "");
  // Both new files written, the marker says so; only the renames were missing.
  dir.write("temp.dat", testing::FileBytes(std::vector<AudioRecord>{Album("New one", 1), Album("New two", 2)}));
  dir.write("tempsong.dat", "");
  dir.write("tempdone.dat", "1");
  // temp.dat holds two albums and the old file one, so "Albums: 2" shows that the interrupted save
  // was completed before the data was read. The later checks show that the repair was made on
  // disk, with the marker and temp.dat gone.
  const CommandRun r = Summary({"audio"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Albums: 2\n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.read("AUDIOFLE.TLD").size(), 2 * sizeof(AudioRecord));
  EXPECT_FALSE(fs::exists(dir.path() / "tempdone.dat"));
  EXPECT_FALSE(fs::exists(dir.path() / "temp.dat"));
}

TEST_F(SummaryCommandTest, MissingFilesAreEmptyCollectionsAndStayMissing) {
  const CommandRun r = Summary({"video"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Recordings: 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(Summary({"audio"}).status, 0);
  // Reading a missing collection as empty must not create its files as a side effect.
  for (const char* name : {"VIDEOFLE.TLD", "AUDIOFLE.TLD", "AUDIOSNG.TLD"})
    EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
}

TEST_F(SummaryCommandTest, RefusalsWriteNothing) {
  // This lock plays the part of another running program. It is held through the whole loop, so the
  // case with three arguments also shows that the number of arguments is checked before the lock:
  // it gets its own message and not the one about the open inventory.
  CollectionLock screen;
  ASSERT_TRUE(screen.take("INVENTRY.TLD"));
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Status 2 is for a wrong number of arguments, 1 for a request with the right number that is
  // refused.
  const std::vector<Case> cases = {
      {{"inventory", "v.txt"}, 1,
       "tally: Home Inventory is open in another Tallyhold; leave it there first. Nothing was written.\n"},
      {{"songs", "v.txt"}, 1, "tally: --summary knows inventory, video and audio, not \"songs\"\n"},
      {{}, 2, "tally: --summary needs inventory, video or audio, and at most a FILE\n"},
      {{"inventory", "v.txt", "w.txt"}, 2, "tally: --summary needs inventory, video or audio, and at most a FILE\n"},
  };
  for (const Case& c : cases) {
    const CommandRun r = Summary(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.size();
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir.path() / "v.txt"));
  }
  PdfWriter().helperPath = (dir.path() / "no-such-helper").string();
  // The lock has to go before the PDF case. While held it would cause a refusal with the same
  // status 1, and the missing helper would never be reached.
  screen.release();
  const CommandRun r = Summary({"inventory", "v.pdf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("tally: "), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir.path() / "v.pdf"));
}

}  // namespace
}  // namespace tally
