// tally --report: the very bytes each collection's report and list write
// to a file through the screens, the saved or the named sort key, PDFs of
// them all, and its refusals.
#include "shell/report_command.h"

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
#include "shell/services/shell_state.h"
#include "tests/support/record_bytes.h"
#include "tests/support/text_field.h"
#include "tests/support/headless_kit.h"
#include "tests/support/local_time.h"
#include "tests/support/pdf_text.h"
#include "tests/support/staged_install.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/input_event.h"
#include "ui/terminal/key_codes.h"
#include "video/video_record.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using testing::StagedInstall;



// Names out of order, so that the sort shows; accented and line-drawing
// characters, so that the text is UTF-8 of code page 437.
const std::vector<std::string> kNames = {"Zorro", "caf\x82 society", "Alien", "M\x81nchen", "Brazil",
                                         "\xc4\xc4 Lines \xc4\xc4", "Yojimbo", "Heat", "Gattaca",
                                         "Ran", "Solaris", "Ikiru", "Oldboy"};
// Enough records for two pages of every list.
constexpr std::size_t kRecords = 70;

std::string Name(std::size_t i) { return kNames[i * 5 % kNames.size()] + " " + std::to_string(i); }

std::string VideoFile() {
  std::vector<VideoRecord> videos;
  for (std::size_t i = 0; i < kRecords; ++i) {
    VideoRecord v{};
    testing::Put(v.title, Name(i));
    testing::Put(v.star1, i % 2 ? "Star " + std::to_string(i % 3) : "");
    testing::Put(v.category, i % 3 ? "Drama" : "Thriller");
    v.year = static_cast<std::int16_t>(1950 + i % 40);
    // Some, the first among them, with none: the form shows VHS for it, but
    // a record only shown is stored as it was, so the report prints none.
    v.format = static_cast<std::int16_t>(i % 4);
    v.industryRating = static_cast<std::int16_t>(i % 6);
    v.tapeNumber = static_cast<std::int16_t>(20 - i);
    videos.push_back(v);
  }
  return testing::FileBytes(videos);
}

std::string InventoryFile() {
  std::vector<InventoryRecord> items;
  for (std::size_t i = 0; i < kRecords; ++i) {
    InventoryRecord r{};
    testing::Put(r.location, i % 3 ? "Kitchen" : "Den");
    testing::Put(r.item, Name(i));
    r.quantity = static_cast<std::int16_t>(i + 1);
    r.cost = static_cast<std::int32_t>((i * 37) % 11 * 100);
    r.purchaseYear = static_cast<std::int16_t>(i % 2 ? 1990 + i % 10 : 0);
    items.push_back(r);
  }
  return testing::FileBytes(items);
}

std::string AlbumFile() {
  std::vector<AudioRecord> albums;
  for (std::size_t i = 0; i < kRecords; ++i) {
    AudioRecord a{};
    testing::Put(a.title, Name(i));
    testing::Put(a.artist, "Artist " + std::to_string(i % 4));
    testing::Put(a.year, std::to_string(1960 + i % 40));
    a.format = static_cast<std::int16_t>(i % 5 + 1);
    a.category = static_cast<std::int16_t>(i % 12 + 1);
    a.albumNumber = static_cast<std::int16_t>(i + 1);
    albums.push_back(a);
  }
  return testing::FileBytes(albums);
}

std::string SongFile() {
  std::vector<SongRecord> songs;
  for (std::size_t album = 1; album <= kRecords; ++album)
    for (int track = 1; track <= (album % 4 == 0 ? 9 : 2); ++track) {
      SongRecord s{};
      testing::Put(s.songTitle, Name(album * 7 + static_cast<std::size_t>(track)));
      std::memcpy(s.time, "03:30", 5);
      s.side = static_cast<std::int16_t>(track <= 5 ? 1 : 2);
      s.track = static_cast<std::int16_t>(track);
      s.albumNumber = static_cast<std::int16_t>(album);
      songs.push_back(s);
    }
  return testing::FileBytes(songs);
}

// One output as the screens make it: the main menu's item, the Print menu's
// item, the default file name it proposes.
struct ScreenOutput {
  const char* kind;
  bool list;
  int mainMenuItem;
  char printItem;
  const char* fileName;
};

const std::vector<ScreenOutput> kOutputs = {
    {"inventory", false, 0, 'r', "INVTRY1.RPT"}, {"inventory", true, 0, 'l', "INVTRY1.LST"},
    {"audio", false, 1, 'f', "AUDIO1.RPT"},      {"audio", true, 1, 't', "AUDIO1.LST"},
    {"songs", false, 1, 's', "SONG1.LST"},       {"video", false, 2, 'r', "VIDEO1.RPT"},
    {"video", true, 2, 'l', "VIDEO1.LST"},
};

struct CommandRun {
  int status;
  std::string out, err;
};

class ReportCommandTest : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    Shell() = ShellState{};
    SetHostClockForTesting(testing::LocalMicros(1993, 6, 15, 14, 5, 9));
    ResetClockOffsetForTesting();
    PdfWriter().helperPath = (testing::StageDir() / "tally-pdf").string();
    install.dir().write("VIDEOFLE.TLD", VideoFile());
    install.dir().write("INVENTRY.TLD", InventoryFile());
    install.dir().write("AUDIOFLE.TLD", AlbumFile());
    install.dir().write("AUDIOSNG.TLD", SongFile());
  }
  void TearDown() override {
    PdfWriter().helperPath.clear();
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
    HeadlessKit::TearDown();
  }

  // The output written through the screen: first start, into the
  // collection, its Print menu, File, OK (and Yes to the song titles).
  std::string ThroughTheScreen(const ScreenOutput& o) {
    HeadlessReset();
    HeadlessPushKey('c');
    testing::ScriptPastOpening();
    testing::ScriptMainMenuItem(o.mainMenuItem);
    HeadlessPushKey('p', mods::Alt);
    HeadlessPushKey(static_cast<std::uint16_t>(o.printItem));
    HeadlessPushKey(key::Tab);
    HeadlessPushKey(key::Right);
    HeadlessPushKey(key::Space);
    HeadlessPushKey('o', mods::Alt);
    if (std::string(o.kind) == "audio" && !o.list) HeadlessPushKey('y');
    EXPECT_EQ(install.run(), -1);
    return install.dir().read(o.fileName);
  }

  CommandRun Report(std::vector<std::string> args) {
    args.insert(args.begin(), "--report");
    Shell().executablePath = install.executable();
    std::ostringstream out, err;
    const std::optional<int> status = RunCommandLine(args, out, err);
    return {status.value_or(-1), out.str(), err.str()};
  }
  static std::vector<std::string> Args(const ScreenOutput& o) {
    std::vector<std::string> args{o.kind};
    if (o.list) args.emplace_back("--list");
    return args;
  }

  StagedInstall install;
};

TEST_F(ReportCommandTest, TheBytesEveryReportAndListWritesThroughTheScreens) {
  for (const ScreenOutput& o : kOutputs) {
    const std::string screen = ThroughTheScreen(o);
    ASSERT_GT(screen.size(), 2000u) << o.fileName;
    ASSERT_NE(screen.find('\f'), screen.rfind('\f')) << o.fileName << ": at least two pages";
    const CommandRun r = Report(Args(o));
    EXPECT_EQ(r.status, 0) << o.fileName << ": " << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.out == screen) << o.fileName << "\n--- screen\n" << screen << "\n--- command\n" << r.out;
  }
}

TEST_F(ReportCommandTest, APdfOfEachReportAndListShowsItsPagesAndLines) {
  for (const ScreenOutput& o : kOutputs) {
    const CommandRun text = Report(Args(o));
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> args = Args(o);
    const std::string name = std::string(o.fileName) + ".pdf";
    args.push_back(name);
    const CommandRun r = Report(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const fs::path pdf = install.dir().path() / name;
    EXPECT_EQ(testing::PdfShowsReport(pdf, text.out), "") << o.fileName;
    const std::string title = testing::PdfInfo(pdf, "Title");
    EXPECT_EQ(title.substr(title.size() - 11), " 06-15-1993") << title;
    EXPECT_NE(title.find(o.list ? "List" : (std::string(o.kind) == "songs" ? "Song List" : "Report")),
              std::string::npos)
        << title;
  }
  EXPECT_EQ(testing::PdfInfo(install.dir().path() / "INVTRY1.RPT.pdf", "Title"), "Home Inventory Report 06-15-1993");
  EXPECT_EQ(testing::PdfInfo(install.dir().path() / "AUDIO1.LST.pdf", "Title"), "AudioFile Title List 06-15-1993");
}

// The records' order in a list: the item column of each record line.
std::vector<std::string> ItemsInOrder(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 40 && line[5] != ' ' && line.find("Qty") == std::string::npos &&
        line.find("Sorted by") == std::string::npos && line[3] != '=' && line[3] != '-')
      items.push_back(line.substr(7, 30));
  return items;
}

TEST_F(ReportCommandTest, TheSavedKeyOrTheNamedOneInAnyCase) {
  // Key 4 of Home Inventory (cost) saved in the settings.
  install.setTrailer("04000000" + std::string(14, '0') + "0" + std::string(5, ' '));
  const CommandRun saved = Report({"inventory", "--list"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_NE(saved.out.find("Sorted by: Cost"), std::string::npos) << saved.out;
  const CommandRun named = Report({"inventory", "--sort", "COST", "--list"});
  EXPECT_EQ(named.out, saved.out);

  const CommandRun byItem = Report({"inventory", "--list", "--sort", "item"});
  ASSERT_EQ(byItem.status, 0) << byItem.err;
  EXPECT_NE(byItem.out.find("Sorted by: Item"), std::string::npos);
  const std::vector<std::string> items = ItemsInOrder(byItem.out);
  ASSERT_EQ(items.size(), kRecords) << byItem.out;
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
    return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
  })) << byItem.out;

  // A name of two words, as the dialog shows it.
  const CommandRun tape = Report({"video", "--sort", "tape number"});
  ASSERT_EQ(tape.status, 0) << tape.err;
  EXPECT_NE(tape.out.find("Sorted by: Tape Number"), std::string::npos);
}

TEST_F(ReportCommandTest, RefusalsSayWhyAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string usage =
      "tally: --report needs video, audio, songs or inventory, then at most --list, --sort KEY and a FILE\n";
  const std::vector<Case> cases = {
      {{"books", "out.txt"}, 1, "tally: --report knows video, audio, songs and inventory, not \"books\"\n"},
      {{"video", "--sort", "Colour", "out.txt"}, 1,
       "tally: ZevavOdor has no sort key \"Colour\"; its keys are Title, Star, Producer, Director, Company, "
       "Year, Category, Ind Rating, Format, My Rating, Tape Number\n"},
      {{"audio", "--sort", "Label", "out.txt"}, 1,
       "tally: AudioFile has no sort key \"Label\"; its keys are Title, Artist, Format, Year, Category\n"},
      {{"songs", "--sort", "Title", "out.txt"}, 1,
       "tally: the song list has no sort key: it is always in song-title order\n"},
      {{}, 2, usage},
      {{"video", "--sort"}, 2, usage},
      {{"video", "--sorted", "Year"}, 2, usage},
      {{"video", "a.txt", "out.txt"}, 2, usage},
  };
  for (const Case& c : cases) {
    const CommandRun r = Report(c.args);
    EXPECT_EQ(r.status, c.status) << c.message;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(install.dir().path() / "out.txt"));
  }
  // Never over the program's own files, its PDF writer beside it included.
  install.dir().write("tally-pdf", "the PDF writer");
  for (const char* own : {"VIDEOFLE.TLD", "inventry.tld", "TALLY.HLP", "tally-pdf"}) {
    const std::string before = install.dir().read(own);
    const CommandRun r = Report({"video", own});
    EXPECT_EQ(r.status, 1) << own;
    EXPECT_NE(r.err.find(std::string("tally: ") + own + ": That is a"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Nothing was written."), std::string::npos) << r.err;
    EXPECT_EQ(install.dir().read(own), before) << own;
  }
  CollectionLock screen;
  ASSERT_TRUE(screen.take("VIDEOFLE.TLD"));
  const CommandRun r = Report({"video", "out.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tally: ZevavOdor is open in another Tallyhold; leave it there first. Nothing was written.\n");
  EXPECT_FALSE(fs::exists(install.dir().path() / "out.txt"));
}

TEST_F(ReportCommandTest, AFileGetsTheBytesAndNothingElseIsWritten) {
  const CommandRun out = Report({"inventory"});
  std::set<std::string> before;
  for (const auto& e : fs::directory_iterator(install.dir().path())) before.insert(e.path().filename().string());
  const CommandRun r = Report({"inventory", "items.rpt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(install.dir().read("items.rpt"), out.out);
  std::set<std::string> after;
  for (const auto& e : fs::directory_iterator(install.dir().path())) after.insert(e.path().filename().string());
  after.erase("items.rpt");
  EXPECT_EQ(after, before);
  EXPECT_EQ(install.dir().read("INVENTRY.TLD"), InventoryFile());
  EXPECT_EQ(Report({"inventory", "-"}).out, out.out);
  // A device is written as it is, not replaced.
  EXPECT_EQ(Report({"inventory", "/dev/null"}).status, 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  fs::create_directory(install.dir().path() / "folder");
  const CommandRun folder = Report({"inventory", "folder"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("folder: Is a directory"), std::string::npos) << folder.err;
}

}  // namespace
}  // namespace tally
