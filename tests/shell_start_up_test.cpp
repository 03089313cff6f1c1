// The program from start to Quit on the headless screen: the settings
// trailer, the monitor question, new installations and the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/executable.h"
#include "shell/services/settings_trailer.h"
#include "shell/services/shell_state.h"
#include "shell/start_up.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "tests/support/temp_dir.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

using testing::HeadlessKit;
using testing::RowText;
using testing::ScriptPastOpening;
using testing::ScriptQuit;
using testing::StagedInstall;

// The 28 characters of an untouched trailer: sort keys and start count within the first eight
// places, 14 reserved places, the monitor digit at offset 22 and the five-place directory stamp at
// offset 23, still blank here.
const std::string kDelivered = "00000000" + std::string(14, '0') + "0" + std::string(5, ' ');

std::string Stamp() {
  std::string s = std::to_string(DirectoryStamp("."));
  s.resize(5, ' ');
  return s;
}

class ShellStartUp : public HeadlessKit {};

TEST_F(ShellStartUp, MissingFilesAreNamedInOrderAndEndCleanly) {
  StagedInstall none(false);
  ::testing::internal::CaptureStdout();
  // Each message says where the file was looked for: here, then the installation's folder.
  const std::string lookedIn =
      "Looked in: " + std::filesystem::canonical(none.dir().path()).string() + " ";
  EXPECT_EQ(none.run(), 0);
  const std::string help = ::testing::internal::GetCapturedStdout();
  // rfind with a start of 0 can match only at the very beginning, so this checks how the output
  // starts. TALLY.HLP is looked for before TALLY.API, which is why it is the one named while both
  // are missing.
  EXPECT_EQ(help.rfind("Could not locate TALLY.HLP File\n" + lookedIn, 0), 0u) << help;
  none.dir().write("TALLY.HLP", "x");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(none.run(), 0);
  const std::string api = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(api.rfind("Could not locate TALLY.API File\n" + lookedIn, 0), 0u) << api;
  EXPECT_EQ(std::count(api.begin(), api.end(), '\n'), 2) << api;
  EXPECT_EQ(none.trailerText(), kDelivered);
}

TEST_F(ShellStartUp, FirstStartAsksForTheMonitorAndQuitStoresTheSettings) {
  StagedInstall install;
  ASSERT_EQ(install.trailerText(), kDelivered);
  // The whole script is queued before run, which takes the keys in order. A key too few or out of
  // place would be taken by a different prompt.
  HeadlessPushKey('c');  // "Select Monitor Type" comes before the opening screen
  ScriptPastOpening();
  ScriptQuit('Y');
  EXPECT_EQ(install.run(), 0);
  const std::string t = install.trailerText();
  EXPECT_EQ(t.substr(0, 8), "00000001");
  EXPECT_EQ(t.substr(22, 1), "0");
  EXPECT_EQ(t.substr(23, 5), Stamp());
  EXPECT_EQ(t.substr(8, 14), std::string(14, '0'));  // reserved positions carried through

  // The second start asks nothing and counts 2.
  HeadlessReset();
  ScriptPastOpening();
  ScriptQuit('Y');
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(install.trailerText().substr(5, 3), "002");
}

TEST_F(ShellStartUp, F1AtTheMonitorQuestionShowsItsHelpAndGoesBackToIt) {
  StagedInstall install;
  HeadlessPushKey(key::F1);
  EXPECT_EQ(install.run(), -1);  // the script ends on the help page
  EXPECT_NE(testing::LastFrameText().find("Tells Tallyhold how to draw its screens"), std::string::npos)
      << testing::LastFrameText();

  HeadlessReset();
  HeadlessPushKey(key::F1);
  HeadlessPushKey(key::Esc);  // closes the page, not the question
  HeadlessPushKey('m');
  ScriptPastOpening();
  ScriptQuit('Y');
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(install.trailerText().substr(22, 1), "1");
}

TEST_F(ShellStartUp, TheMainScreenShowsTitlePanelAndStatusLine) {
  StagedInstall install;
  HeadlessPushKey('c');
  ScriptPastOpening();
  EXPECT_EQ(install.run(), -1);
  EXPECT_EQ(RowText(1).substr(0, 33), " Tallyhold Home Management System");
  const std::string status = RowText(25);
  EXPECT_EQ(status.substr(0, 23), std::string(" \x18\x19=Move   ENTER=Select"));
  EXPECT_EQ(status.substr(48, 9).find_first_not_of(' ') != std::string::npos, true);
  std::string screen;
  for (int r = 2; r <= 24; ++r) screen += RowText(r) + "\n";
  EXPECT_NE(screen.find("Keepwell"), std::string::npos);
  EXPECT_NE(screen.find("Heirloomery"), std::string::npos);
  EXPECT_NE(screen.find("Module  v1.02"), std::string::npos);
}

TEST_F(ShellStartUp, EscInTheMonitorQuestionEndsWithoutWritingTheTrailer) {
  StagedInstall install;
  HeadlessPushKey(key::Esc);
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(install.trailerText(), kDelivered);
}

// Answering the monitor question does not store it yet: "c" was accepted here, but the trailer is
// unchanged because it is written when Quit is confirmed. The script then ends in the rebuilt
// menu, so run returns -1.
TEST_F(ShellStartUp, NoAtQuitKeepsTheTrailerAndRebuildsTheMenu) {
  StagedInstall install;
  HeadlessPushKey('c');
  ScriptPastOpening();
  ScriptQuit('N');
  EXPECT_EQ(install.run(), -1);
  EXPECT_EQ(install.trailerText(), kDelivered);
  EXPECT_EQ(RowText(1).substr(0, 33), " Tallyhold Home Management System");
}

// storedMonitor is the digit expected at trailer offset 22. The separate name is needed because
// googletest allows only letters, digits and underscores in parameter names, so "/M" itself could
// not serve.
struct CommandLineCase {
  const char* arg;
  const char* storedMonitor;
  const char* name;
};
// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CommandLineCase. Failure messages then show the argument in quotes.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << '"' << c.arg << '"'; }

class CommandLine : public HeadlessKit, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, TwoCharactersChooseTheMonitorWithoutTheQuestion) {
  StagedInstall install;
  // No monitor key is queued: if the question did appear, it would take the keys meant for the
  // opening screen.
  ScriptPastOpening();
  ScriptQuit('Y');
  EXPECT_EQ(install.run(GetParam().arg), 0);
  EXPECT_EQ(install.trailerText().substr(22, 1), GetParam().storedMonitor);
  EXPECT_EQ(install.trailerText().substr(5, 3), "001");
}

// "M" in either case, after "/" or "-", stores monochrome. "/C" and the unrelated "/X" both store
// "0", and blanks in front of the argument are skipped.
INSTANTIATE_TEST_SUITE_P(Args, CommandLine,
                         ::testing::Values(CommandLineCase{"/M", "1", "SlashM"},
                                           CommandLineCase{"-m", "1", "DashLowerM"},
                                           CommandLineCase{"/X", "0", "SlashX"},
                                           CommandLineCase{"/C", "0", "SlashC"},
                                           CommandLineCase{"  /M", "1", "BlanksThenSlashM"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellStartUp, AMovedInstallationAsksAndResetsTheSettings) {
  struct Case {
    bool dataFiles;
    char answer;
    bool filesRemain;
  };
  // The question about clearing comes only where data files are found: "N" keeps them and "Y"
  // deletes them. The third case has none, so no answer is queued and there is nothing to remain.
  for (const Case c : {Case{true, 'N', true}, Case{true, 'Y', false}, Case{false, 0, false}}) {
    StagedInstall install;
    // Sort keys 3, 2, 11, monochrome, 5 starts, a stamp of another directory.
    install.setTrailer("32110005" + std::string(14, '0') + "1" + "99999");
    if (c.dataFiles) install.dir().write("VIDEOFLE.TLD", std::string(251, 'x'));
    HeadlessReset();
    if (c.dataFiles) HeadlessPushKey(static_cast<std::uint16_t>(c.answer));
    HeadlessPushKey('m');  // the monitor question follows, as on a first start
    ScriptPastOpening();
    ScriptQuit('Y');
    EXPECT_EQ(install.run(), 0);
    const std::string t = install.trailerText();
    // Whatever the answer, the settings start afresh: the sort keys 3, 2 and 11 go to zero, and
    // the count becomes 1 and not 6.
    EXPECT_EQ(t.substr(0, 8), "00000001") << c.answer;
    EXPECT_EQ(t.substr(18, 4), "0000");
    EXPECT_EQ(t.substr(22, 1), "1");
    EXPECT_EQ(t.substr(23, 5), Stamp());
    EXPECT_EQ(std::filesystem::exists(install.dir().path() / "VIDEOFLE.TLD"), c.filesRemain);
  }
}

TEST_F(ShellStartUp, SettingsKeptPerUserAreKeptPerFolderAndNeverOfferToClearTheData) {
  StagedInstall install;
  // Installed read-only: the settings go to the user's file.
  ASSERT_EQ(::chmod(install.executable().c_str(), 0555), 0);
  install.dir().write("VIDEOFLE.TLD", std::string(251, 'x'));
  testing::TempDir other;  // the current directory from here
  other.write("INVENTRY.TLD", std::string(123, 'y'));
  for (const char* name : {"TALLY.API", "TALLY.HLP"})
    std::filesystem::copy_file(install.dir().path() / name, other.path() / name);
  // Runs one full start from the folder and returns what the screen showed at the first step of
  // the script. A monitor of 0 means that no question is expected, so no key is queued. The step
  // writes to "first" by reference, which holds because run finishes before the lambda returns.
  const auto start = [&](const std::filesystem::path& folder, char monitor) {
    std::filesystem::current_path(folder);
    HeadlessReset();
    std::string first;
    HeadlessPushStep([&] { first = testing::ScreenText(); });
    if (monitor != 0) HeadlessPushKey(static_cast<std::uint16_t>(monitor));
    ScriptPastOpening();
    ScriptQuit('Y');
    EXPECT_EQ(install.run(), 0) << folder;
    EXPECT_EQ(first.find("NEW INSTALLATION"), std::string::npos) << folder;
    return first;
  };
  // Each folder met first is a first start: the monitor question, nothing else.
  EXPECT_NE(start(install.dir().path(), 'c').find("Select Monitor Type"), std::string::npos);
  EXPECT_NE(start(other.path(), 'm').find("Select Monitor Type"), std::string::npos);
  // Back and forth: each folder's own settings, no question at all.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(start(install.dir().path(), 0).find("Select Monitor Type"), std::string::npos);
    EXPECT_EQ(start(other.path(), 0).find("Select Monitor Type"), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::exists(install.dir().path() / "VIDEOFLE.TLD"));
  EXPECT_TRUE(std::filesystem::exists(other.path() / "INVENTRY.TLD"));
  // The settings file holds one line for each folder: the 28 trailer characters, a tab and the
  // canonical path. The count expected for "here" is 3, from its first start and the two rounds.
  const std::string settings = install.dir().read("config/tallyhold/settings");
  const std::string here = std::filesystem::canonical(install.dir().path()).string();
  const std::string there = std::filesystem::canonical(other.path()).string();
  EXPECT_NE(settings.find("00000003" + std::string(14, '0') + "0" + Stamp() + "\t" + here + "\n"),
            std::string::npos)
      << settings;
  // Offset 28 is just behind the trailer characters of the first line, so "other", started last,
  // heads the file. Offset 22 of the file is then that folder's monitor digit.
  EXPECT_EQ(settings.find("\t" + there + "\n"), 28u) << settings;  // the folder used last first
  EXPECT_EQ(settings.substr(22, 1), "1") << "monochrome there, colour here";
  EXPECT_EQ(install.trailerText(), kDelivered);

  // A folder whose stamp is not the one kept for its path (made anew): a
  // first start for it again, and still no offer to clear its data.
  install.dir().write("config/tallyhold/settings",
                      "32110005" + std::string(14, '0') + "1" + "99999" + "\t" + there + "\n");
  EXPECT_NE(start(other.path(), 'c').find("Select Monitor Type"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(other.path() / "INVENTRY.TLD"));
  EXPECT_EQ(install.dir().read("config/tallyhold/settings").substr(0, 28),
            "00000001" + std::string(14, '0') + "0" + Stamp());
}

TEST_F(ShellStartUp, AnExecutableWithoutTrailerGetsOneAtQuit) {
  StagedInstall install;
  const std::string exe = install.executable();
  const auto image = ElfImageSize(exe);
  // Cuts the file at the end of its ELF image, so the executable has no trailer at all.
  std::filesystem::resize_file(exe, image);
  HeadlessPushKey('c');
  ScriptPastOpening();
  ScriptQuit('Y');
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(std::filesystem::file_size(exe), image + kTrailerSize);
  EXPECT_EQ(install.trailerText().substr(5, 3), "001");
}

// A damaged resource file is named in a dialog, whichever it is and however
// it was cut, and the program ends without writing the trailer.
TEST_F(ShellStartUp, ADamagedResourceFileIsNamedAndEndsWithoutWritingTheTrailer) {
  struct Case {
    const char* file;
    std::size_t keep;
    bool opens;  // the opening screen shows before the damage is met
    const char* message;
  };
  const char* const api = "The menus cannot be read: TALLY.API is damaged.";
  const char* const hlp = "The screens cannot be read: TALLY.HLP is damaged.";
  // The screens are needed before the opening and the menus only after it, so a damaged TALLY.API
  // lets the opening screen through and a damaged TALLY.HLP does not. Keeping 0 bytes leaves an
  // empty file, which counts as present and is reported as damaged.
  for (const Case& c : {Case{"TALLY.API", 0, true, api}, Case{"TALLY.API", 90, true, api},
                        Case{"TALLY.API", 300, true, api}, Case{"TALLY.HLP", 0, false, hlp},
                        Case{"TALLY.HLP", 81, false, hlp}, Case{"TALLY.HLP", 300, false, hlp},
                        Case{"TALLY.HLP", 5000, false, hlp}}) {
    SCOPED_TRACE(std::string(c.file) + " cut to " + std::to_string(c.keep));
    StagedInstall install;
    const std::string bytes = install.dir().read(c.file);
    // Guards against a resource file no longer than the cut: substr would return it whole, and the
    // test would run on undamaged data.
    ASSERT_GT(bytes.size(), c.keep);
    install.dir().write(c.file, bytes.substr(0, c.keep));
    HeadlessReset();
    HeadlessPushKey('c');  // the monitor question comes first
    if (c.opens) ScriptPastOpening();
    HeadlessPushKey(key::Enter);  // OK
    EXPECT_EQ(install.run(), 1);
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += RowText(r);
    EXPECT_NE(screen.find(c.message), std::string::npos);
    EXPECT_EQ(install.trailerText(), kDelivered);
  }
}

TEST_F(ShellStartUp, TheMonochromeScreenKeepsHighlightsHotLettersAndTheDefaultApart) {
  StagedInstall install;
  // Finds the first row holding the text and leaves its place in row and col, counted from 1 as
  // AttrAt expects. On failure row ends at 26, off the screen, so callers assert the result before
  // using it.
  const auto at = [](const std::string& text, int& row, int& col) {
    for (row = 1; row <= 25; ++row)
      if (const auto c = RowText(row).find(text); c != std::string::npos) {
        col = static_cast<int>(c) + 1;
        return true;
      }
    return false;
  };
  ScriptPastOpening();
  EXPECT_EQ(install.run("/M"), -1);
  int row = 0, col = 0;
  ASSERT_TRUE(at("Home Inventory", row, col));  // the highlighted first item
  // Takes the second letter, as for AudioFile below, where the first is the hot letter with a look
  // of its own. The comparison then sets the highlight against the plain look only.
  const int highlighted = testing::AttrAt(row, col + 1);
  ASSERT_TRUE(at("AudioFile", row, col));
  const int hot = testing::AttrAt(row, col), plain = testing::AttrAt(row, col + 1);
  EXPECT_NE(highlighted, plain);
  EXPECT_NE(hot, plain);

  HeadlessReset();
  ScriptPastOpening();
  HeadlessPushKey('q');  // "Are you sure you want to Quit?", Yes the default
  EXPECT_EQ(install.run("/M"), -1);
  ASSERT_TRUE(at("Are you sure", row, col));
  const int text = testing::AttrAt(row, col);
  ASSERT_TRUE(at("< Yes >", row, col));
  // The default button has its brackets in the hot look.
  const int yes = testing::AttrAt(row, col), yesHot = testing::AttrAt(row, col + 2);
  ASSERT_TRUE(at("< No >", row, col));
  // In "< No >" the hot letter stands two places after the opening bracket, so col + 2 is "N" and
  // col + 3 is the ordinary "o".
  const int no = testing::AttrAt(row, col + 3), noHot = testing::AttrAt(row, col + 2);
  EXPECT_NE(yes, text) << "the default button";
  EXPECT_NE(noHot, no) << "a button's hot letter";
  EXPECT_NE(yesHot, text);
}

TEST(SettingsTrailer, SortKeysAndCountAreWrittenInTheirWidths) {
  testing::TempDir dir;
  std::filesystem::copy_file(testing::StageDir() / "tally", dir.path() / "tally");
  // Shell() hands out one state shared by the whole test program, so it is cleared here before
  // use; an earlier test may have left settings in it.
  ShellState& s = Shell();
  s = ShellState{};
  s.executablePath = (dir.path() / "tally").string();
  s.trailer = ReadSettingsTrailer(s.executablePath);
  struct Case {
    int video, audio, inventory;
    const char* expected;
  };
  // The audio key takes the first place, the inventory key the second and the video key the next
  // two with a leading zero. Keys 5, 4 and 11 give "5411"; keys 0, 1 and 4 give "0104".
  for (const Case c : {Case{11, 5, 4, "5411"}, Case{4, 0, 1, "0104"}, Case{0, 3, 3, "3300"}}) {
    s.videoSortKey = c.video;
    s.audioSortKey = c.audio;
    s.inventorySortKey = c.inventory;
    WriteSettingsTrailer();
    const TrailerBytes t = ReadTrailer(s.executablePath);
    EXPECT_EQ(std::string(t.begin(), t.begin() + 4), c.expected);
  }
  // A count of 1000 keeps its first three digits.
  PutTrailerText(s.trailer, 6, 8, "999");
  // Taking the settings also counts this start: 999 becomes 1000, and "100" goes back into the
  // trailer bytes in memory without a call to WriteSettingsTrailer. PutTrailerText counts places
  // from 1 with both ends included, so its 6 to 8 are offsets 5 to 7 below.
  TakeSettingsFromTrailer();
  EXPECT_EQ(s.startCount, 1000);
  EXPECT_EQ(std::string(s.trailer.begin() + 5, s.trailer.begin() + 8), "100");
}

TEST(SettingsTrailer, NumbersReadAsDecimalTextStoppingAtANonDigit) {
  struct Case {
    const char* text;
    int first, last, value;
  };
  for (const Case c : {Case{" 12", 1, 3, 12}, Case{"1x2", 1, 3, 1}, Case{"   ", 1, 3, 0},
                       Case{"\0\0\0", 1, 3, 0}, Case{"007", 1, 3, 7}}) {
    TrailerBytes t{};
    // Copies a fixed three characters, since one case consists of NULs and a length measured from
    // its text would be zero.
    std::copy_n(c.text, 3, t.begin());
    EXPECT_EQ(TrailerNumber(t, c.first, c.last), c.value) << c.text;
  }
}

}  // namespace
}  // namespace tally
