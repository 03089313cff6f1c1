// Tallyhold as a Linux program in a real terminal: settings of a read-only
// executable, --help and --version, and the installed program (cmake
// --install into a temporary prefix, the man page, the Debian package).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/executable.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/support/pty_harness.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

const std::string kOpening = "Press any key to continue";
const std::string kMonitorQuestion = "Select Monitor Type";
const std::string kQuitQuestion = "Are you sure you want to Quit?";
const std::string kMenuStatus = " \xE2\x86\x91\xE2\x86\x93=Move   ENTER=Select";
constexpr int kWaitMs = 5000;

// In one read: the executables are megabytes, too slow a byte at a time.
std::string ReadFile(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) return "";
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
  return bytes;
}

// Runs a shell command line (its parts are the test's own paths); its
// output goes to `log`. Returns the exit status.
int Shell(const std::string& command, const fs::path& log) {
  const int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string StampText(const fs::path& dir) {
  std::string s = std::to_string(DirectoryStamp(dir.string()));
  s.resize(5, ' ');
  return s;
}

class LinuxProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(StageDir() / "tally")) << "the staged tally is missing";
    config = dir.path() / "config";
    settings = config / "tallyhold" / "settings";
  }
  void StageCopy(fs::perms mode) {
    exe = (dir.path() / "tally").string();
    fs::copy_file(StageDir() / "tally", exe);
    for (const char* name : {"TALLY.API", "TALLY.HLP"}) fs::copy_file(StageDir() / name, dir.path() / name);
    fs::permissions(exe, mode);
  }
  void Start(PtyTerminal& t, const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv = {exe};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(StartInPty(t, argv, dir.path(), 25, 80, {"XDG_CONFIG_HOME=" + config.string()}));
  }
  // Up to the main menu, answering the monitor question when it is asked.
  void ToMainMenu(PtyTerminal& t, char monitor) {
    if (monitor != 0) {
      ASSERT_TRUE(WaitForText(t, kMonitorQuestion, kWaitMs)) << ScreenText(t);
      ASSERT_TRUE(WaitForQuiet(t));
      TypeChar(t, static_cast<unsigned char>(monitor));
    }
    ASSERT_TRUE(WaitForText(t, kOpening, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 'x');
    ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
    if (monitor == 0) {
      EXPECT_EQ(t.output.find(kMonitorQuestion), std::string::npos);
    }
  }
  void Quit(PtyTerminal& t) {
    TypeChar(t, 'q');
    ASSERT_TRUE(WaitForText(t, kQuitQuestion, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t));
    TypeChar(t, 'y');
    ASSERT_TRUE(WaitForExit(t, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WIFEXITED(t.status));
    EXPECT_EQ(WEXITSTATUS(t.status), 0);
    EXPECT_EQ(TerminalLeftRestored(t), "");
  }

  TempDir dir;
  fs::path config, settings;
  std::string exe;
};

TEST_F(LinuxProgram, ReadOnlyExecutableKeepsTheSettingsInTheUsersFile) {
  StageCopy(fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string delivered = ReadFile(exe);
  {
    PtyTerminal t;
    ASSERT_NO_FATAL_FAILURE(Start(t));
    ASSERT_NO_FATAL_FAILURE(ToMainMenu(t, 'm'));
    ASSERT_NO_FATAL_FAILURE(Quit(t));
  }
  EXPECT_EQ(ReadFile(exe), delivered);
  // The delivered settings, counted once, monochrome, stamped for this directory.
  const std::string first = "00000001" + std::string(14, '0') + "1" + StampText(dir.path());
  // The line of this data folder.
  const std::string folder = "\t" + fs::canonical(dir.path()).string() + "\n";
  EXPECT_EQ(ReadFile(settings), first + folder);

  // The next start takes them from the file: no question, count 2, still monochrome.
  {
    PtyTerminal t;
    ASSERT_NO_FATAL_FAILURE(Start(t));
    ASSERT_NO_FATAL_FAILURE(ToMainMenu(t, 0));
    EXPECT_EQ(CellAt(t, 3, 2).bg, 0) << "monochrome desktop";
    ASSERT_NO_FATAL_FAILURE(Quit(t));
  }
  EXPECT_EQ(ReadFile(settings), "00000002" + first.substr(8) + folder);
  EXPECT_EQ(ReadFile(exe), delivered);
}

TEST_F(LinuxProgram, HelpAndVersionPrintAndLeaveTheScreenAndSettings) {
  StageCopy(fs::perms::owner_all);
  const std::string delivered = ReadFile(exe);
  struct Case {
    const char* option;
    std::vector<std::string> expected;
  } cases[] = {
      {"--help",
       {"Usage: tally [/M | /C]", "F1", "F2", "F10", "Alt", "TALLY.API", "VIDEOFLE.TLD",
        "TALLY_DRIVE_A", "TALLY_DRIVE_B", "LPDEST", "PRINTER", "XDG_CONFIG_HOME"}},
      {"--version", {"tally (Tallyhold) 1.02\r\n"}},
  };
  for (const Case& c : cases) {
    PtyTerminal t;
    ASSERT_NO_FATAL_FAILURE(Start(t, {c.option}));
    ASSERT_TRUE(WaitForExit(t, kWaitMs)) << c.option;
    ASSERT_TRUE(WIFEXITED(t.status)) << c.option;
    EXPECT_EQ(WEXITSTATUS(t.status), 0) << c.option;
    for (const std::string& text : c.expected)
      EXPECT_NE(t.output.find(text), std::string::npos) << c.option << ": " << text;
    // Plain text: no control sequence reached the terminal, no screen was opened.
    EXPECT_EQ(t.output.find('\x1b'), std::string::npos) << c.option;
    EXPECT_FALSE(t.altScreen) << c.option;
  }
  EXPECT_EQ(ReadFile(exe), delivered);
  EXPECT_FALSE(fs::exists(config));
}

// The build's own install rules, into a prefix of the test's.
class InstalledProgram : public LinuxProgram {
 protected:
  void SetUp() override {
    LinuxProgram::SetUp();
    prefix = dir.path() / "prefix";
    data = dir.path() / "data";
    fs::create_directory(data);
    ASSERT_EQ(Shell(std::string("'") + TALLY_CMAKE + "' --install '" + TALLY_BINARY_DIR +
                      "' --prefix '" + prefix.string() + "'",
                  dir.path() / "install.log"),
              0)
        << ReadFile(dir.path() / "install.log");
    exe = (prefix / "bin" / "tally").string();
  }
  fs::path prefix, data;
};

TEST_F(InstalledProgram, RunsFromAnEmptyDirectoryWithItsResourcesFromThePrefix) {
  for (const char* name : {"TALLY.API", "TALLY.HLP", "TLGUIDE.DOC", "TLVIDEO.DOC"})
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "tallyhold" / name)) << name;
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "man" / "man1" / "tally.1.gz"));
  // Installed for everyone; its owner (here the test's user) may write it,
  // and still the settings go to the user's own file, not into the copy.
  EXPECT_EQ(fs::status(exe).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);
  const std::string installed = ReadFile(exe);

  PtyTerminal t;
  std::vector<std::string> argv = {exe};
  ASSERT_TRUE(StartInPty(t, argv, data, 25, 80, {"XDG_CONFIG_HOME=" + config.string()}));
  ASSERT_NO_FATAL_FAILURE(ToMainMenu(t, 'c'));
  // A help page comes from the installed screen library too.
  TypeFunctionKey(t, 1);
  ASSERT_TRUE(WaitForText(t, "< Ok >", kWaitMs)) << ScreenText(t);
  TypeKey(t, VTERM_KEY_ENTER);
  ASSERT_TRUE(WaitForTextGone(t, "< Ok >", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForRowText(t, 25, kMenuStatus, kWaitMs)) << ScreenText(t);
  ASSERT_NO_FATAL_FAILURE(Quit(t));

  EXPECT_EQ(ReadFile(exe), installed);
  EXPECT_EQ(ReadFile(settings).substr(5, 3), "001");
  // Nothing of the program's was copied into the data directory.
  for (const auto& entry : fs::directory_iterator(data)) ADD_FAILURE() << entry.path();

  // The installed program's data files are made in the current directory.
  std::ofstream(data / "v.csv") << "title,star1,star2,star3,star4,star5,star6,producer,director,"
                                   "company,year,minutes,category,industryRating,colorMode,"
                                   "soundMode,closedCaption,noiseReduction,surroundSound,format,"
                                   "myRating,tapeNumber,recordingSpeed,counterStartA,counterStartB\n"
                                   "Vertigo,,,,,,,,,,1958,128,,PG,,,0,0,0,VHS,,1,,0,0\n";
  const fs::path log = dir.path() / "import.log";
  ASSERT_EQ(Shell("cd '" + data.string() + "' && '" + exe + "' --import video v.csv", log), 0)
      << ReadFile(log);
  EXPECT_EQ(ReadFile(log), "1 record added\n");
  EXPECT_EQ(fs::file_size(data / "VIDEOFLE.TLD"), 251u);
  EXPECT_FALSE(fs::exists(prefix / "bin" / "VIDEOFLE.TLD"));
}

TEST_F(InstalledProgram, ManPageFormatsWithoutWarningsAndNamesFilesAndEnvironment) {
  const fs::path page = prefix / "share" / "man" / "man1" / "tally.1.gz";
  const fs::path log = dir.path() / "man.log";
  ASSERT_EQ(Shell("zcat '" + page.string() + "' | groff -man -ww -z -Tutf8", log), 0) << ReadFile(log);
  EXPECT_EQ(ReadFile(log), "");
  const fs::path warnings = dir.path() / "man.err";
  ASSERT_EQ(Shell("(MANWIDTH=80 man --warnings -l '" + page.string() + "' 2>'" + warnings.string() + "')",
                  log),
            0)
      << ReadFile(warnings);
  EXPECT_EQ(ReadFile(warnings), "");
  const std::string text = ReadFile(log);
  for (const char* heading : {"SYNOPSIS", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  for (const char* name : {"TALLY_DRIVE_A", "TALLY_DRIVE_B", "LPDEST", "PRINTER",
                           "XDG_CONFIG_HOME", "tallyhold/settings", "--export", "--import"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_NE(text.find("Tallyhold 1.02"), std::string::npos);
}

TEST_F(LinuxProgram, DebianPackageListsItsFilesAndInstallsAndRemovesCleanly) {
  const fs::path out = dir.path() / "package";
  const fs::path log = dir.path() / "cpack.log";
  ASSERT_EQ(Shell(std::string("'") + TALLY_CPACK + "' -G DEB --config '" + TALLY_BINARY_DIR +
                    "/CPackConfig.cmake' -B '" + out.string() + "'",
                log),
            0)
      << ReadFile(log);
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_EQ(deb.filename().string().substr(0, 15), "tallyhold_1.02_") << ReadFile(log);

  ASSERT_EQ(Shell("dpkg-deb -c '" + deb.string() + "'", log), 0) << ReadFile(log);
  const std::string listing = ReadFile(log);
  for (const char* entry :
       {"-rwxr-xr-x root/root", "./usr/bin/tally", "./usr/share/tallyhold/TALLY.API",
        "./usr/share/tallyhold/TALLY.HLP", "./usr/share/tallyhold/TLGUIDE.DOC",
        "./usr/share/man/man1/tally.1.gz", "./usr/libexec/tallyhold/tally-pdf",
        "./usr/share/doc/tallyhold/copyright", "./usr/share/doc/tallyhold/changelog.gz"})
    EXPECT_NE(listing.find(entry), std::string::npos) << entry << "\n" << listing;
  // Debian's own check finds no error and no warning, and the binaries bind
  // their relocations at start (the checked calls need an optimised build).
  ASSERT_EQ(Shell("lintian --info --tag-display-limit 0 '" + deb.string() + "'", log), 0) << ReadFile(log);
  std::istringstream tags(ReadFile(log));
  for (std::string line; std::getline(tags, line);) {
    EXPECT_NE(line.substr(0, 2), "E:") << line;
    EXPECT_NE(line.substr(0, 2), "W:") << line;
    EXPECT_EQ(line.find("hardening-no-bindnow"), std::string::npos) << line;
    EXPECT_EQ(line.find("hardening-no-relro"), std::string::npos) << line;
  }
  ASSERT_EQ(Shell("dpkg-deb -f '" + deb.string() + "' Package Version Depends Recommends", log), 0);
  const std::string fields = ReadFile(log);
  const auto field = [&](const std::string& name) {
    const std::size_t at = fields.find(name + ": ");
    return at == std::string::npos ? std::string() : fields.substr(at, fields.find('\n', at) - at);
  };
  EXPECT_EQ(field("Package"), "Package: tallyhold") << fields;
  // The PDF helper's libraries, and the font it draws with.
  for (const char* package : {"fonts-dejavu-core", "libcairo2", "libpango-1.0-0"})
    EXPECT_NE(field("Depends").find(package), std::string::npos) << package << "\n" << fields;
  // Printing is loaded when used: recommended, not a dependency.
  EXPECT_EQ(field("Recommends"), "Recommends: libcups2t64 | libcups2") << fields;
  EXPECT_EQ(field("Depends").find("libcups"), std::string::npos) << fields;

  // Into a private root of its own (the dependencies are the host's own).
  const fs::path root = dir.path() / "root";
  for (const char* d : {"var/lib/dpkg/updates", "var/lib/dpkg/info", "var/lib/dpkg/triggers"})
    fs::create_directories(root / d);
  for (const char* f : {"var/lib/dpkg/status", "var/lib/dpkg/available"})
    std::ofstream(root / f).flush();
  const std::string dpkg = "dpkg --root='" + root.string() + "' --log=/dev/null --force-depends ";
  ASSERT_EQ(Shell(dpkg + "-i '" + deb.string() + "'", log), 0) << ReadFile(log);
  EXPECT_EQ(ReadFile(root / "usr/share/tallyhold/TALLY.API"), ReadFile(StageDir() / "TALLY.API"));
  ASSERT_EQ(Shell("'" + (root / "usr/bin/tally").string() + "' --version", log), 0);
  EXPECT_EQ(ReadFile(log), "tally (Tallyhold) 1.02\n");
  ASSERT_EQ(Shell(dpkg + "-r tallyhold", log), 0) << ReadFile(log);
  EXPECT_FALSE(fs::exists(root / "usr")) << "files left behind by the removal";
}

}  // namespace
}  // namespace tally::testing
