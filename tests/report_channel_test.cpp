// The report channel on a small test layout: the options dialog, default
// names, names completed by each collection's rule, the open modes, the page
// sequences, the Esc poll and failures while writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/report_channel.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/executable.h"
#include "platform/fault_injection.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

// The second field is the highest number tried for a default name: with VIDEO1 to VIDEO98 all
// present the proposal stays at VIDEO98.RPT, while INVTRY runs on to 99.
const ReportRules kVideo{"VIDEO", 98, ".RPT", ".RPT", true, false, nullptr};
const ReportRules kInventory{"INVTRY", 99, ".RPT", ".RPT", true, true,
                             "Press <Esc> to cancel printing."};
const ReportRules kAudio{"ALBUM", 98, ".TLY", ".TLY", false, true, nullptr};

// The layout below never writes this long page end. The channel adds it once after the layout
// returns, so it is expected after the last copy, after zero copies and after an Esc.
const std::string kFull = "\f              \r\r\n";
// The bytes that WriteShortPageEnd adds at the end of a copy; kGap below holds those of
// WriteGroupGap, with its doubled CR.
const std::string kShort = "\f\r\n";
const std::string kGap = "\r\r\n";

// Per copy: a header, three records each followed by the Esc poll, a group
// gap and a short page end.
std::string OneCopy(int records = 3) {
  std::string s = "HEADER\r\n";
  for (int r = 1; r <= records; ++r) s += "record " + std::to_string(r) + "\r\n";
  // Fewer than three records stands for a copy cut short: the gap and the short page end are left
  // out, as TestLayout returns before writing them.
  return records == 3 ? s + kGap + kShort : s;
}

// The copy count is handed to the layout, which repeats itself. With 0 or -1 the loop body never
// runs and nothing is written from here.
void TestLayout(int copies) {
  for (int c = 1; c <= copies; ++c) {
    WriteReportLine("HEADER");
    for (int r = 1; r <= 3; ++r) {
      WriteReportLine("record " + std::to_string(r));
      // The poll comes after the record is written, so the record at which Esc is seen is still in
      // the file. The return leaves all remaining copies too, not just this one.
      if (ReportEscPressed()) return;
    }
    WriteGroupGap();
    WriteShortPageEnd();
  }
}

class ReportChannel : public testing::ArmedShell {
 protected:
  // Output that a failed or throwing test left open is dropped before the shell underneath is torn
  // down, so it can't reach the next test.
  void TearDown() override {
    AbandonReportOutput();
    ArmedShell::TearDown();
  }
  // The result is false when the command ends in the dialog or at the question about an existing
  // file. A report stopped by Esc while printing still gives true.
  static bool Run(const ReportRules& rules) { return RunReport(rules, TestLayout); }
  testing::StagedInstall install;
};

TEST_F(ReportChannel, DefaultNameIsTheFirstFreeOrTheLastBuilt) {
  struct Case {
    const ReportRules* rules;
    std::vector<std::string> present;
    const char* expected;
  };
  std::vector<std::string> allVideo, allInventory;
  for (int n = 1; n <= 98; ++n) allVideo.push_back("VIDEO" + std::to_string(n) + ".RPT");
  for (int n = 1; n <= 99; ++n) allInventory.push_back("INVTRY" + std::to_string(n) + ".RPT");
  // The lowest free number wins, not the one after the highest: with 1 and 3 present the answer is
  // 2. When all numbers are taken, the last name built is proposed although that file exists.
  const std::vector<Case> cases = {
      {&kVideo, {}, "VIDEO1.RPT"},
      {&kVideo, {"VIDEO1.RPT", "VIDEO2.RPT"}, "VIDEO3.RPT"},
      {&kVideo, {"VIDEO1.RPT", "VIDEO3.RPT"}, "VIDEO2.RPT"},
      {&kVideo, allVideo, "VIDEO98.RPT"},
      {&kInventory, {"INVTRY1.RPT"}, "INVTRY2.RPT"},
      {&kInventory, allInventory, "INVTRY99.RPT"},
      {&kAudio, {"ALBUM1.TLY"}, "ALBUM2.TLY"},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.present) install.dir().write(name, "old");
    EXPECT_EQ(DefaultReportName(*c.rules), c.expected);
    // The names are removed again because the next case counts on finding only its own files.
    for (const std::string& name : c.present) DeleteFile(name);
  }
  // The dialog proposes it.
  install.dir().write("VIDEO1.RPT", "");
  install.dir().write("VIDEO2.RPT", "");
  HeadlessPushKey(key::Esc);
  HeadlessPushDelay(10);
  ReportChoice choice;
  EXPECT_FALSE(RunReportOptionsDialog(kVideo, choice));
  // The field is compared as twelve characters, so the ten of VIDEO3.RPT are followed by two
  // blanks.
  EXPECT_EQ(std::string(choice.options.fileName, 12), "VIDEO3.RPT  ");
}

TEST_F(ReportChannel, TypedNamesAreCompletedByTheCollectionsRule) {
  struct Case {
    const ReportRules* rules;
    const char* typed;
    const char* written;
  };
  // An extension is added when none was typed, and a bare trailing dot counts as none: OUT.
  // becomes OUT.RPT. A typed extension stays, even where the collection has another, and leading
  // blanks are dropped.
  for (const Case c : {Case{&kVideo, "OUT", "OUT.RPT"}, Case{&kInventory, "OUT", "OUT.RPT"},
                       Case{&kAudio, "OUT", "OUT.TLY"}, Case{&kVideo, "OUT.", "OUT.RPT"},
                       Case{&kVideo, "LIST.TXT", "LIST.TXT"}, Case{&kAudio, "LIST.TXT", "LIST.TXT"},
                       Case{&kAudio, "  LIST.TXT", "LIST.TXT"},
                       // e acute typed: the host's name for it is UTF-8
                       Case{&kVideo, "caf\x82", "caf\xC3\xA9.RPT"}}) {
    HeadlessReset();
    testing::ScriptReportToFile(c.typed);
    EXPECT_TRUE(Run(*c.rules)) << c.typed;
    ASSERT_TRUE(FileExists(c.written)) << c.typed;
    EXPECT_EQ(install.dir().read(c.written), OneCopy() + kFull) << c.typed;
    DeleteFile(c.written);
  }
}

TEST_F(ReportChannel, CopiesAndTheSequencesArriveByteForByte) {
  struct Case {
    const char* copies;
    std::string expected;
  };
  for (const Case& c : {Case{"1", OneCopy() + kFull}, Case{"2", OneCopy() + OneCopy() + kFull},
                        Case{"0", kFull}, Case{"-1", kFull}}) {
    HeadlessReset();
    // The copies field has the cursor first and already holds 1, so it is cleared before the count
    // is typed. These keys must be queued ahead of those for the file name.
    HeadlessPushKey(key::CtrlY);
    HeadlessPushText(c.copies);
    testing::ScriptReportToFile("OUT.RPT");
    // OUT.RPT stays on disk between the cases, which is why the question comes up from the second
    // on. In the first case nobody asks, and the Esc poll ignores the letter.
    HeadlessPushKey('o');  // Overwrite, from the second case on
    EXPECT_TRUE(Run(kVideo)) << c.copies;
    EXPECT_EQ(install.dir().read("OUT.RPT"), c.expected) << c.copies;
  }
}

TEST_F(ReportChannel, FieldTextGoesOutInUtf8WithEveryControlByteABlank) {
  testing::ScriptReportToFile("OUT");
  // A zero byte, a form feed, CR, LF, ESC and a tab inside a field; e acute,
  // a line and a block beside them.
  EXPECT_TRUE(RunReport(kVideo, [](int) {
    // The explicit length is needed because the text holds a zero byte, which would otherwise end
    // the string after the A. The 13 bytes include it.
    WriteReportLine(std::string("A\0B\f\r\n\x1B\tC \x82\xC4\xDB", 13));
  }));
  // One control byte gives exactly one blank, so columns keep their width: the five between B and
  // C become five blanks. The CR LF that ends the line is added by the channel and is not
  // replaced.
  EXPECT_EQ(install.dir().read("OUT.RPT"), "A B     C \xC3\xA9\xE2\x94\x80\xE2\x96\x88\r\n" + kFull);
}

TEST_F(ReportChannel, TheProgramsOwnFilesAreNoNameForAnOutput) {
  install.dir().write("INVENTRY.TLD", "items");
  // The links have harmless names of their own, so they are refused only if the check follows them
  // to the file they point to.
  std::filesystem::create_symlink("INVENTRY.TLD", install.dir().path() / "link.rpt");
  std::filesystem::create_symlink(install.executable(), install.dir().path() / "prog.rpt");
  Shell().executablePath = install.executable();
  // Lower case and a leading ./ must not get a program file past the check either.
  for (const char* typed : {"INVENTRY.TLD", "videofle.tld", "./TALLY.API", "link.rpt",
                            "TALLY.API", "TALLY.HLP", "TEMP.VID", "tempdone.dat", "TLUSER.DOC",
                            "prog.rpt"}) {
    HeadlessReset();
    std::string status;
    testing::ScriptReportToFile(typed);
    // The step runs between the keys, so the status line is read while the refusal still stands
    // and before the new name is typed.
    HeadlessPushStep([&] { status = testing::TextAt(25, 2, 47); });
    // The cursor is back on the name: another one is typed over it.
    HeadlessPushKey(key::CtrlY);
    HeadlessPushText("X");
    HeadlessPushKey(AltLetterKey('O'));
    EXPECT_TRUE(Run(kVideo)) << typed;
    EXPECT_NE(status.find("Type another name."), std::string::npos) << typed << ": " << status;
    EXPECT_EQ(install.dir().read("X.RPT"), OneCopy() + kFull) << typed;
    DeleteFile("X.RPT");
  }
  // Contents and trailer are compared at the end to show that no refused name, direct or through a
  // link, was opened for writing.
  EXPECT_EQ(install.dir().read("INVENTRY.TLD"), "items");
  EXPECT_EQ(ReadTrailer(install.executable()), install.trailer());
}

TEST_F(ReportChannel, OnlyTheFilesOwnNameIsCutToDosLength) {
  std::filesystem::create_directory(install.dir().path() / "sub");
  struct Case {
    const char* typed;
    const char* written;
  };
  // The limit is twelve characters after the extension is added, directory not counted.
  // ABCDEFGH.RPT is exactly twelve and stays whole behind sub/, while ABCDEFGHIJK.RPT has fifteen
  // and is cut to ABCDEFGHIJK. with its dot.
  for (const Case c : {Case{"sub/x", "sub/x.RPT"}, Case{"sub/ABCDEFGH", "sub/ABCDEFGH.RPT"},
                       Case{"ABCDEFGHIJK", "ABCDEFGHIJK."}}) {
    HeadlessReset();
    testing::ScriptReportToFile(c.typed);
    EXPECT_TRUE(Run(kVideo)) << c.typed;
    EXPECT_EQ(install.dir().read(c.written), OneCopy() + kFull) << c.typed;
  }
}

TEST_F(ReportChannel, AnExistingFileIsAppendedToReplacedOrKept) {
  struct Case {
    const ReportRules* rules;
    char answer;
    bool ran;
    std::string expected;
  };
  const std::string old = "OLD REPORT\r\n";
  for (const Case& c : {Case{&kVideo, 'a', true, old + OneCopy() + kFull},
                        Case{&kVideo, 'o', true, OneCopy() + kFull},
                        Case{&kVideo, 'c', false, old},
                        Case{&kInventory, 'c', false, old},
                        Case{&kAudio, 'c', false, old}}) {
    HeadlessReset();
    install.dir().write("OUT.RPT", old);
    testing::ScriptReportToFile("OUT.RPT");
    HeadlessPushKey(c.answer);
    // Cancel ends the command for ZevavOdor; the others are back on the
    // form, where Esc ends it.
    if (c.rules->cancelExistingReturnsToForm) HeadlessPushKey(key::Esc);
    EXPECT_EQ(Run(*c.rules), c.ran) << c.answer;
    EXPECT_EQ(install.dir().read("OUT.RPT"), c.expected) << c.answer;
    // An empty queue proves that the question was asked and that the extra Esc was needed exactly
    // where the rules say so.
    EXPECT_EQ(HeadlessPending(), 0u) << c.answer;
  }
}

TEST_F(ReportChannel, ANameWithAnAccentFindsTheFileItNames) {
  // The question comes for the file the user sees as "café.rpt".
  install.dir().write("caf\xC3\xA9.rpt", "OLD\r\n");
  // The name is typed with the single DOS byte for the accent, while the file on disk has the two
  // UTF-8 bytes. The existing file is found only if the name is converted before the lookup.
  testing::ScriptReportToFile("caf\x82.rpt");
  HeadlessPushKey('a');
  EXPECT_TRUE(Run(kVideo));
  EXPECT_EQ(install.dir().read("caf\xC3\xA9.rpt"), "OLD\r\n" + OneCopy() + kFull);
  // Without the conversion a second file with the raw byte in its name would appear beside the old
  // one.
  EXPECT_FALSE(std::filesystem::exists(install.dir().path() / "caf\x82.rpt"));
}

TEST_F(ReportChannel, ABlankOrNamelessFileNamePutsTheCursorBack) {
  // A name that is only an extension counts as no name, just like an empty or blank field.
  for (const char* typed : {"", "   ", ".RPT"}) {
    HeadlessReset();
    testing::ScriptReportToFile(typed);
    HeadlessPushText("X");  // lands in the file-name field
    HeadlessPushKey(AltLetterKey('O'));
    EXPECT_TRUE(Run(kVideo)) << '"' << typed << '"';
    EXPECT_EQ(install.dir().read("X.RPT"), OneCopy() + kFull);
    EXPECT_FALSE(FileExists(".RPT"));
    DeleteFile("X.RPT");
  }
}

TEST_F(ReportChannel, EscMidReportKeepsTheLinesSoFarAndAFullPageEnd) {
  testing::ScriptReportToFile("OUT");
  HeadlessPushKey('x');  // any other key is ignored
  // One poll takes one key: x goes to the poll after record 1 and Esc to the one after record 2,
  // so record 3 is never written.
  HeadlessPushKey(key::Esc);
  EXPECT_TRUE(Run(kVideo));
  EXPECT_EQ(install.dir().read("OUT.RPT"), "HEADER\r\nrecord 1\r\nrecord 2\r\n" + kFull);
  EXPECT_FALSE(ReportOutputOpen());
}

TEST_F(ReportChannel, EscAndCancelInTheDialogEndTheCommand) {
  for (const std::uint16_t k : {key::Esc, AltLetterKey('C')}) {
    HeadlessReset();
    HeadlessPushKey(k);
    bool ran = false;
    EXPECT_FALSE(RunReport(kVideo, [&](int) { ran = true; }));
    // The layout must not be called at all when the dialog is cancelled.
    EXPECT_FALSE(ran);
  }
}

TEST_F(ReportChannel, F1ShowsTheFieldsHelpAndTheDialogGoesOn) {
  std::string help, after;
  HeadlessPushKey(key::F1);
  HeadlessPushStep([&] { help = testing::ScreenText(); });
  HeadlessPushKey(key::Esc);  // closes the help
  // The first Esc may close only the help. This capture shows the form still up, and the second
  // Esc is what ends it.
  HeadlessPushStep([&] { after = testing::ScreenText(); });
  HeadlessPushKey(key::Esc);  // Cancel
  ReportChoice choice;
  EXPECT_FALSE(RunReportOptionsDialog(kVideo, choice));
  EXPECT_NE(help.find("How many copies of the report"), std::string::npos) << help;
  EXPECT_EQ(after.find("How many copies of the report"), std::string::npos) << after;
  EXPECT_NE(after.find("Number of copies:"), std::string::npos) << after;
  EXPECT_EQ(HeadlessPending(), 0u);
}

TEST_F(ReportChannel, ThePrinterChosenSkipsTheFileName) {
  // Copies, then Printer; the next Tab passes the file name and lands on OK.
  HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::Enter);
  ReportChoice choice;
  EXPECT_TRUE(RunReportOptionsDialog(kVideo, choice));
  EXPECT_EQ(choice.options.destination, 1);
  EXPECT_EQ(choice.options.copies, 1);

  // Back from OK, Shift-Tab passes it again: a typed letter does not reach the name.
  HeadlessReset();
  HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::Tab);
  // From OK the cursor steps back past the file name, so the Z is typed elsewhere and the default
  // name below is unchanged.
  HeadlessPushKey(key::ShiftTab);
  HeadlessPushText("Z");
  HeadlessPushKey(AltLetterKey('O'));
  EXPECT_TRUE(RunReportOptionsDialog(kVideo, choice));
  EXPECT_EQ(std::string(choice.options.fileName, 12), "VIDEO1.RPT  ");
}

TEST_F(ReportChannel, TheStatusLineTellsWhatToDoAndHowToStop) {
  std::string asking, printing;
  // Queued before the dialog's keys, so the text is read while the form is still waiting for its
  // first input.
  HeadlessPushStep([&] { asking = testing::TextAt(25, 2, 47); });
  testing::ScriptReportToFile("OUT");
  EXPECT_TRUE(RunReport(kVideo, [&](int) {
    // The screen is brought up to date first, as the layout runs in the middle of the command and
    // no key wait has done it.
    testing::Present();
    printing = testing::TextAt(25, 2, 47);
  }));
  // Both texts are padded to the full 47 characters, so nothing of a longer earlier message
  // remains behind them.
  EXPECT_EQ(asking, "Enter # of copies and select print option.     ");
  EXPECT_EQ(printing, "Printing.....  Press <Esc> to cancel.          ");
}

TEST_F(ReportChannel, RetryWritesTheFailedBlockOnceContinueSkipsIt) {
  struct Case {
    const char* operation;  // a write of the text, part of one, or the rename at the close
    int code;
    char answer;
    std::string expected;
  };
  // The whole report fits in one block, so Continue after the failed write leaves an empty file. A
  // retry must give the text once, with nothing doubled. The rename case fails only at the close,
  // after the text has been written under a temporary name.
  for (const Case& c : {Case{"write", code::DiskFull, 'r', OneCopy() + kFull},
                        Case{"short write", code::DiskFull, 'r', OneCopy() + kFull},
                        Case{"write", code::DeviceIoError, 'c', ""},
                        Case{"rename", code::DiskNotReady, 'r', OneCopy() + kFull}}) {
    HeadlessReset();
    // The file exists beforehand in each case, so the question always comes and takes the o.
    install.dir().write("OUT.RPT", "");
    testing::ScriptReportToFile("OUT.RPT");
    HeadlessPushKey('o');
    HeadlessPushDelay(500);  // typed once the handler asks, not during the polls
    HeadlessPushKey(c.answer);
    if (std::string(c.operation) == "short write") {
      // After 21 bytes the header (8) and record 1 (10) are complete and three letters of record 2
      // are out. The retry has to go on without repeating those bytes.
      InjectShortWrite("OUT.RPT", 21, c.code);  // the disk fills in the middle of a line
    } else {
      InjectFault(c.operation, "OUT.RPT", c.code, 1);
    }
    EXPECT_TRUE(Run(kVideo));
    EXPECT_EQ(install.dir().read("OUT.RPT"), c.expected) << c.operation << ' ' << c.code;
    EXPECT_EQ(HeadlessPending(), 0u);
  }
}

TEST_F(ReportChannel, CancelAtAFailureLeavesTheOldFileAsItWas) {
  install.dir().write("OUT.RPT", "OLD\r\n");
  testing::ScriptReportToFile("OUT.RPT");
  HeadlessPushKey('o');
  HeadlessPushDelay(500);
  HeadlessPushKey('c');  // Cancel in the disk-full dialog
  InjectFault("write", "OUT.RPT", code::DiskFull, 1);
  Shell().activeArea = area::ZevavOdor;
  // Cancel at a failure leaves through an exception instead of a false result, so the code after
  // the layout is skipped and the channel must close itself on the way out.
  EXPECT_THROW(Run(kVideo), ResumeRequest);
  EXPECT_FALSE(ReportOutputOpen());
  // The old text survives even though Overwrite was chosen, because the new one goes to a
  // temporary file that replaces it only at a successful close.
  EXPECT_EQ(install.dir().read("OUT.RPT"), "OLD\r\n");
  // A search limited to position 0 matches only names that begin with .OUT, which is how the
  // temporary file for OUT.RPT would show up.
  for (const auto& entry : std::filesystem::directory_iterator(install.dir().path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".OUT", 0), std::string::npos)
        << "temporary left: " << entry.path();
}

}  // namespace
}  // namespace tally
