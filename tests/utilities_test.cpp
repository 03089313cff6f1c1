// The options menu's utilities in the program, with the floppy drives on
// test directories: back-up, program copy and the manuals printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/collection_lock.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "tests/support/test_spooler.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using testing::ScreenText;
using testing::NamesIn;
using testing::TestSpooler;

// A file that cannot be opened reads as an empty string, so a comparison with "" holds for a
// missing file as well as for an empty one.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates what was there. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the next line runs.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each test queues its keys and snapshots first and then calls install.run(), which works through
// them in order. Drive A is a real directory and drive B a path that is not created, so choosing B
// stands for a missing drive.
class Utilities : public testing::HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    // Beside the install directory, not inside it: an install at /tmp/x gets /tmp/x-floppy-a. What
    // is copied there never shows up among the program's own files, but it also has to be removed
    // separately in TearDown.
    floppyA = fs::path(install.dir().path().string() + "-floppy-a");
    fs::create_directories(floppyA);
    ::setenv("TALLY_DRIVE_A", floppyA.c_str(), 1);
    ::setenv("TALLY_DRIVE_B", (install.dir().path().string() + "-no-floppy-b").c_str(), 1);
    install.dir().write("VIDEOFLE.TLD", "videos");
    install.dir().write("AUDIOFLE.TLD", "albums");
    install.dir().write("INVENTRY.TLD", "items");
    // The first start's monitor question is behind us.
    HeadlessPushKey('c');
    testing::ScriptPastOpening();
    testing::ScriptQuit('y');
    // This run answers the first start's question and quits, so the scripts of the tests can begin
    // at the opening.
    EXPECT_EQ(install.run(), 0);
    HeadlessReset();
  }
  // The drive variables belong to the whole process and would reach later tests if they stayed
  // set. The base class is torn down last, in the reverse order of SetUp.
  void TearDown() override {
    ClearFaults();
    fs::remove_all(floppyA);
    ::unsetenv("TALLY_DRIVE_A");
    ::unsetenv("TALLY_DRIVE_B");
    HeadlessKit::TearDown();
  }
  // Into the options menu, then the item's hot letter.
  static void ScriptOption(char letter) {
    testing::ScriptPastOpening();
    testing::ScriptMainMenuItem(3);
    HeadlessPushKey(static_cast<std::uint16_t>(letter));
  }
  // Back in the options menu: a snapshot of the screen, Esc, and Quit.
  // The pause keeps these keys from the Esc poll of a print still running.
  void ScriptLeave() {
    HeadlessPushDelay(500);
    // The step runs inside install.run(), when the script gets to it, and must come before Esc,
    // which leaves the options menu. It replaces the old text, while Snapshot appends.
    HeadlessPushStep([this] { menu = ScreenText(); });
    HeadlessPushKey(key::Esc);
    testing::ScriptQuit('y');
  }
  void Snapshot() {
    // Screens are joined in one string, so a search finds a message on whichever of them it
    // appeared. Tests that loop over cases clear it first, or a message from an earlier case would
    // still match.
    HeadlessPushStep([this] { shots += ScreenText(); });
  }
  testing::StagedInstall install;
  fs::path floppyA;
  std::string shots;  // screens seen where the script asked
  std::string menu;
};

// Files are taken in name order and only those already on the floppy raise a question. With
// answers n and y the old AUDIOFLE.TLD stays, INVENTRY.TLD is copied unasked and VIDEOFLE.TLD is
// replaced. With c or Esc at the first question nothing is copied, not even INVENTRY.TLD, which
// needs no answer; its null pointer stands for a file that must not be there.
TEST_F(Utilities, BackUpAsksBeforeOverwritingEachExistingFile) {
  struct Case {
    std::vector<char> answers;  // at AUDIOFLE.TLD, then VIDEOFLE.TLD
    const char* audio;
    const char* inventory;  // never on the floppy before
    const char* video;
  };
  for (const Case& c : {Case{{'n', 'y'}, "old", "items", "videos"},
                        Case{{'y', 'n'}, "albums", "items", "old"},
                        Case{{'c'}, "old", nullptr, "old"},
                        Case{{key::Esc}, "old", nullptr, "old"}}) {
    HeadlessReset();
    // Built anew for each case, since the INVENTRY.TLD copied by the first one would otherwise
    // still be there when the cancelled cases expect none.
    fs::remove_all(floppyA);
    fs::create_directories(floppyA);
    Write(floppyA / "AUDIOFLE.TLD", "old");
    Write(floppyA / "VIDEOFLE.TLD", "old");
    shots.clear();
    ScriptOption('b');
    HeadlessPushKey('a');
    for (const char answer : c.answers) {
      Snapshot();
      // The cast through an unsigned byte keeps a char above 0x7F from being sign-extended into a
      // different 16-bit key code.
      HeadlessPushKey(static_cast<std::uint8_t>(answer));
    }
    ScriptLeave();
    EXPECT_EQ(install.run(), 0);
    EXPECT_NE(shots.find("A:AUDIOFLE.TLD already exists. Overwrite?"), std::string::npos) << shots;
    EXPECT_EQ(Read(floppyA / "AUDIOFLE.TLD"), c.audio);
    EXPECT_EQ(fs::exists(floppyA / "INVENTRY.TLD") ? Read(floppyA / "INVENTRY.TLD") : "",
              c.inventory ? c.inventory : "");
    EXPECT_EQ(Read(floppyA / "VIDEOFLE.TLD"), c.video);
    EXPECT_NE(menu.find("Options Menu"), std::string::npos);
  }
}

TEST_F(Utilities, BackUpAndCopyRefuseTheCurrentDriveAndAnEmptyDirectory) {
  struct Case {
    char item;
    bool driveIsHere;
    bool dataFiles;
    const char* message;
  };
  // The case without data files has to stay last, because the files it removes are not written
  // again.
  for (const Case c : {Case{'b', true, true, "Cannot back-up files to current drive."},
                       Case{'c', true, true, "Cannot copy program files to current drive."},
                       Case{'b', false, false, "No data files to back-up."}}) {
    HeadlessReset();
    shots.clear();
    // Drive A becomes the install directory itself, which is what the program must recognise as
    // the current drive.
    if (c.driveIsHere) ::setenv("TALLY_DRIVE_A", install.dir().path().c_str(), 1);
    if (!c.dataFiles)
      for (const char* name : {"VIDEOFLE.TLD", "AUDIOFLE.TLD", "INVENTRY.TLD"})
        fs::remove(install.dir().path() / name);
    const std::vector<std::string> before = NamesIn(install.dir().path());
    ScriptOption(c.item);
    HeadlessPushKey('a');
    Snapshot();
    // Closes the message, which the snapshot has to catch before this key is taken.
    HeadlessPushKey(key::Enter);
    ScriptLeave();
    EXPECT_EQ(install.run(), 0) << c.message;
    EXPECT_NE(shots.find(c.message), std::string::npos) << shots;
    EXPECT_TRUE(fs::is_empty(floppyA)) << c.message;
    ::setenv("TALLY_DRIVE_A", floppyA.c_str(), 1);
  }
}

// The old TALLY.API on the floppy is replaced although the script holds no answer for it; the only
// confirmation is the one for the disk. The data files written in SetUp are not part of a program
// copy, so no .TLD name may appear on the floppy.
TEST_F(Utilities, ProgramCopyReplacesFilesWithoutAsking) {
  install.dir().write("TLGUIDE.DOC", "guide\r\n");
  install.dir().write("README.DOC", "readme\r\n");
  // A copy of the program a stopped Quit left: no file of the program.
  install.dir().write("tally.Ab12Cd", Read(install.executable()));
  // The program's PDF writer beside it goes along.
  install.dir().write("tally-pdf", "#!/bin/sh\n");
  ASSERT_EQ(::chmod((install.dir().path() / "tally-pdf").c_str(), 0755), 0);
  Write(floppyA / "TALLY.API", "old");
  ScriptOption('c');
  HeadlessPushKey('a');
  HeadlessPushKey('o');  // the formatted disk is in
  ScriptLeave();
  const std::string program = Read(install.executable());  // before Quit rewrites its settings
  EXPECT_EQ(install.run(), 0);
  // The exact list also proves what stayed behind: the leftover tally.Ab12Cd and the collections.
  // Capitals sort before small letters, so tally comes after TLGUIDE.DOC.
  EXPECT_EQ(NamesIn(floppyA), (std::vector<std::string>{"README.DOC", "TALLY.API", "TALLY.HLP",
                                                      "TLGUIDE.DOC", "tally", "tally-pdf"}));
  EXPECT_TRUE(Read(floppyA / "TALLY.API") == Read(install.dir().path() / "TALLY.API"));
  // Compared inside EXPECT_TRUE, so a failure does not print two whole executables.
  EXPECT_TRUE(Read(floppyA / "tally") == program);
  struct stat st {};
  ASSERT_EQ(::stat((floppyA / "tally").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "the copied program cannot be run";

  EXPECT_NE(menu.find("Options Menu"), std::string::npos);
  EXPECT_NE(menu.find("6 files copied to A: "), std::string::npos) << menu;
}

// Three ways through the error handler: a missing drive that is cancelled, a full disk that is
// cancelled, and a full disk that is retried. A null video marks the missing drive, where there is
// no floppy content to compare.
TEST_F(Utilities, AMissingDriveOrAFullDiskReachesTheHandlerAndLeavesNoHalfFile) {
  struct Case {
    char drive;
    int fault;
    std::vector<char> answers;  // after the handler's dialog
    const char* message;
    const char* video;  // on the floppy afterwards
  };
  for (const Case& c :
       {Case{'b', 0, {'c'}, " Disk error. Check disk and drive. ", nullptr},
        Case{'a', code::DiskFull, {'c'}, " Disk full. Insert another disk to continue. ", "old"},
        Case{'a', code::DiskFull, {'r'}, " Disk full. Insert another disk to continue. ",
             "videos"}}) {
    HeadlessReset();
    shots.clear();
    fs::remove_all(floppyA);
    fs::create_directories(floppyA);
    Write(floppyA / "VIDEOFLE.TLD", "old");
    // The retry case relies on the fault being spent after one failed write: the same file must go
    // through the second time.
    if (c.fault != 0) InjectFault("write", "VIDEOFLE.TLD", c.fault, 1);
    ScriptOption('b');
    HeadlessPushKey(static_cast<std::uint16_t>(c.drive));
    if (c.drive == 'a') {
      HeadlessPushKey('y');  // AUDIOFLE.TLD is new; VIDEOFLE.TLD: overwrite
    }
    // Taken while the handler's dialog is up, before its answer closes it.
    Snapshot();
    for (const char answer : c.answers) HeadlessPushKey(static_cast<std::uint8_t>(answer));
    ScriptLeave();
    EXPECT_EQ(install.run(), 0) << c.message;
    EXPECT_NE(shots.find(c.message), std::string::npos) << shots;
    EXPECT_NE(menu.find("Options Menu"), std::string::npos) << "Cancel resumes the options menu";
    if (c.video == nullptr) {
      // The status line names the folder and its setting.
      EXPECT_NE(shots.find("B: " + install.dir().path().string().substr(0, 4)), std::string::npos)
          << shots;
      // Together with the check above this covers the start and the end of the folder's path, but
      // not the middle.
      EXPECT_NE(shots.find("floppy-b is missing (TALLY_DRIVE_B)"), std::string::npos) << shots;
    } else if (c.answers[0] == 'c') {
      // Nothing is put in place until every file is whole: the old back-up stays.
      EXPECT_EQ(NamesIn(floppyA), std::vector<std::string>{"VIDEOFLE.TLD"});
      EXPECT_EQ(Read(floppyA / "VIDEOFLE.TLD"), "old");
    } else {
      EXPECT_EQ(Read(floppyA / "VIDEOFLE.TLD"), c.video);
      // After the retry all three files are there under their final names, and no temporary file
      // is left beside them.
      EXPECT_EQ(NamesIn(floppyA),
                (std::vector<std::string>{"AUDIOFLE.TLD", "INVENTRY.TLD", "VIDEOFLE.TLD"}));
    }
    ClearFaults();
  }
}

// The back-up must finish the pending rename before it copies. Otherwise the floppy would get "old
// albums" together with "new songs", two files that belong to different saves.
TEST_F(Utilities, BackUpCompletesAnInterruptedAudioFileSaveAndCopiesThePairWhole) {
  // A save stopped between its two renames: new songs in place, the new
  // albums still under their temporary name beside the marker.
  install.dir().write("AUDIOFLE.TLD", "old albums");
  install.dir().write("AUDIOSNG.TLD", "new songs");
  install.dir().write("temp.dat", "new albums");
  install.dir().write("tempdone.dat", "1");
  Write(floppyA / "AUDIOFLE.TLD", "older albums");
  Write(floppyA / "AUDIOSNG.TLD", "older songs");
  ScriptOption('b');
  HeadlessPushKey('a');
  HeadlessPushKey('y');  // AUDIOFLE.TLD
  HeadlessPushKey('y');  // AUDIOSNG.TLD
  ScriptLeave();
  EXPECT_EQ(install.run(), 0);
  // The repair is made in the install directory itself: temp.dat becomes AUDIOFLE.TLD, and the
  // marker goes too, so the next start finds nothing to complete.
  EXPECT_EQ(install.dir().read("AUDIOFLE.TLD"), "new albums");
  EXPECT_FALSE(fs::exists(install.dir().path() / "temp.dat"));
  EXPECT_FALSE(fs::exists(install.dir().path() / "tempdone.dat"));
  EXPECT_EQ(Read(floppyA / "AUDIOFLE.TLD"), "new albums");
  EXPECT_EQ(Read(floppyA / "AUDIOSNG.TLD"), "new songs");
  EXPECT_EQ(NamesIn(floppyA), (std::vector<std::string>{"AUDIOFLE.TLD", "AUDIOSNG.TLD",
                                                      "INVENTRY.TLD", "VIDEOFLE.TLD"}));
  // Four files: the albums and songs, plus INVENTRY.TLD and VIDEOFLE.TLD from SetUp, which are new
  // on the floppy and raise no question.
  EXPECT_NE(menu.find("4 files backed up to A: "), std::string::npos) << menu;
}

// Albums and songs are put in place together or not at all. The albums copy without an error here,
// yet the older albums must stay because the songs failed; new albums beside older songs would not
// match.
TEST_F(Utilities, ABackUpThatLetsOneOfThePairGoKeepsTheOldPair) {
  install.dir().write("AUDIOSNG.TLD", "new songs");
  Write(floppyA / "AUDIOFLE.TLD", "older albums");
  Write(floppyA / "AUDIOSNG.TLD", "older songs");
  InjectFault("write", "AUDIOSNG.TLD", code::DeviceIoError, 1);
  ScriptOption('b');
  HeadlessPushKey('a');
  HeadlessPushKey('y');  // AUDIOFLE.TLD
  HeadlessPushKey('y');  // AUDIOSNG.TLD
  // For this error c goes on with the remaining files, unlike the full disk above, where c ends
  // the back-up and leaves the floppy as it was.
  HeadlessPushKey('c');  // Continue past the songs' failed copy
  ScriptLeave();
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(Read(floppyA / "AUDIOFLE.TLD"), "older albums");
  EXPECT_EQ(Read(floppyA / "AUDIOSNG.TLD"), "older songs");
  EXPECT_EQ(Read(floppyA / "VIDEOFLE.TLD"), "videos");
  // Only INVENTRY.TLD and VIDEOFLE.TLD count; the albums that were copied but not put in place do
  // not.
  EXPECT_NE(menu.find("2 files backed up to A: "), std::string::npos) << menu;
}

// A backslash is an ordinary character in a Linux file name, so this file lies in the install
// directory and must reach the floppy under the very same name. Were it turned into a slash, the
// copy would land one directory up, which the last two checks rule out.
TEST_F(Utilities, BackUpTakesTheNamesItFindsAsNames) {
  // A file whose name reads as a path on DOS.
  const std::string name = "..\\" + install.dir().path().filename().string() + ".TLD";
  install.dir().write(name, "mine");
  ScriptOption('b');
  HeadlessPushKey('a');
  ScriptLeave();
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(Read(floppyA / name), "mine");
  const std::string outside = install.dir().path().filename().string() + ".TLD";
  EXPECT_FALSE(fs::exists(floppyA.parent_path() / outside));
  EXPECT_FALSE(fs::exists(install.dir().path().parent_path() / outside));
}

// One collection held elsewhere stops the whole back-up: the floppy stays empty although the video
// and audio files are free. The lock object lives until the end of the test, so it is held during
// the entire run.
TEST_F(Utilities, BackUpWaitsForACollectionOpenInAnotherProgram) {
  CollectionLock other;
  ASSERT_TRUE(other.take("INVENTRY.TLD"));
  ScriptOption('b');
  HeadlessPushKey('a');
  Snapshot();
  HeadlessPushKey(key::Enter);
  ScriptLeave();
  EXPECT_EQ(install.run(), 0);
  EXPECT_NE(shots.find(" Home Inventory is open in another Tallyhold. "), std::string::npos)
      << shots;
  EXPECT_TRUE(fs::is_empty(floppyA));
}

// Adds two manuals and one .DOC file that is not a manual. TLAUDIO.DOC has a bare line feed and no
// end on its last line, so the expected prints also show that both line ends go out as carriage
// return and line feed.
class ManualsPrint : public Utilities {
 protected:
  void SetUp() override {
    Utilities::SetUp();
    TestSpooler::Get().reset();
    install.dir().write("TLGUIDE.DOC", "line one\r\nline two\r\n");
    install.dir().write("TLAUDIO.DOC", "audio\nlast line, no end");
    install.dir().write("NOTES.DOC", "not a manual\r\n");
  }
};

// Printed in name order, so TLAUDIO.DOC comes before TLGUIDE.DOC although it was written later.
// Nothing separates the two texts, no form feed either, and NOTES.DOC is left out.
TEST_F(ManualsPrint, TheManualsArriveBackToBackOneJobEach) {
  ScriptOption('p');
  HeadlessPushKey('o');
  ScriptLeave();
  EXPECT_EQ(install.run(), 0);
  // Jobs finish in the spooler on their own time, so the output can only be compared after this
  // wait.
  TestSpooler::Get().waitForJobs();
  EXPECT_EQ(TestSpooler::Get().printed(),
            "audio\r\nlast line, no end\r\nline one\r\nline two\r\n");
  EXPECT_EQ(TestSpooler::Get().completedJobs(), 2);
}

// After the retry the output equals that of an undisturbed print: no line is lost and none appears
// twice.
TEST_F(ManualsPrint, APrinterFailingMidWayIsRetriedThroughTheHandler) {
  InjectFault("print", "LPT1", code::OutOfPaper, 1);
  ScriptOption('p');
  HeadlessPushKey('o');
  Snapshot();
  HeadlessPushKey('r');
  ScriptLeave();
  EXPECT_EQ(install.run(), 0);
  EXPECT_NE(shots.find(" LPT1 ERROR: Check printer and paper. "), std::string::npos) << shots;
  TestSpooler::Get().waitForJobs();
  EXPECT_EQ(TestSpooler::Get().printed(),
            "audio\r\nlast line, no end\r\nline one\r\nline two\r\n");
}

// The rest of the first manual and the whole second one are dropped, but the page is still ended:
// a form feed, 14 blanks, two carriage returns and a line feed.
TEST_F(ManualsPrint, EscEndsThePrintWithAFullPageEnd) {
  ScriptOption('p');
  HeadlessPushKey('o');
  HeadlessPushKey(key::Esc);  // taken after the first line
  ScriptLeave();
  EXPECT_EQ(install.run(), 0);
  TestSpooler::Get().waitForJobs();
  EXPECT_EQ(TestSpooler::Get().printed(), "audio\r\n\f              \r\r\n");
}

// In each case the command must end with nothing printed. With the stopped printer, y brings the
// same question again and n gives up.
TEST_F(ManualsPrint, APrinterNotReadyOrNoManualsEndTheCommand) {
  struct Case {
    bool stopped;
    bool manuals;
    std::vector<char> answers;
    const char* message;
  };
  for (const Case& c : {Case{true, true, {'y', 'n'}, "Printer Error. Continue?"},
                        Case{false, false, {'o'}, "No Document Files to Print."},
                        Case{false, true, {'c'}, " Make sure printer is on and has plenty of paper."}}) {
    HeadlessReset();
    TestSpooler::Get().reset();
    shots.clear();
    if (c.stopped) TestSpooler::Get().stop();
    if (!c.manuals) {
      fs::remove(install.dir().path() / "TLGUIDE.DOC");
      fs::remove(install.dir().path() / "TLAUDIO.DOC");
    }
    ScriptOption('p');
    // A message that starts with a blank is the paper prompt itself, which gets its answer from
    // the loop below. The other cases have to confirm that prompt first to reach their message.
    if (c.message[0] != ' ') HeadlessPushKey('o');
    for (const char answer : c.answers) {
      Snapshot();
      HeadlessPushKey(static_cast<std::uint8_t>(answer));
    }
    ScriptLeave();
    EXPECT_EQ(install.run(), 0) << c.message;
    EXPECT_NE(shots.find(c.message), std::string::npos) << shots;
    // A job wrongly left in the stopped queue would print now, so the check for empty output would
    // see it.
    TestSpooler::Get().start();
    TestSpooler::Get().waitForJobs();
    EXPECT_EQ(TestSpooler::Get().printed(), "") << c.message;
    // An empty queue shows that the program asked as often as the script answered; a question too
    // few would leave a key behind.
    EXPECT_EQ(HeadlessPending(), 0u);
  }
}

}  // namespace
}  // namespace tally
