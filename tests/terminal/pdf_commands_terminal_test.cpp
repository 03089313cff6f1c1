// The command-line outputs as a user runs them: the staged tally and an
// installed one (cmake --install into a temporary prefix) each find their
// PDF helper, and write text and PDF files from a data directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/pdf_text.h"
#include "tests/support/temp_dir.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A shell command line of the test's own paths; its output goes to `log`.
int Shell(const std::string& command, const fs::path& log) {
  const int status = std::system((command + " >'" + log.string() + "' 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PdfCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    data = dir.path() / "data";
    fs::create_directory(data);
    std::ofstream(data / "inv.csv") << "location,quantity,item,model,serialNumber,purchaseYear,purchasedFrom,cost,comments\n"
                                       "Den,1,Piano,,,1990,,2500,\n"
                                       "Kitchen,2,Caf\xc3\xa9 chairs,,,1991,,120,\n"
                                       "Kitchen,1,Refrigerator,,,1992,,825,\n";
  }
  // Runs tally with args in the data directory; the exit status.
  int Tally(const std::string& exe, const std::string& args) {
    return Shell("cd '" + data.string() + "' && LC_ALL=C.UTF-8 '" + exe + "' " + args, log);
  }
  void MakesItsOutputs(const std::string& exe) {
    ASSERT_EQ(Tally(exe, "--import inventory inv.csv"), 0) << ReadFile(log);
    ASSERT_EQ(Tally(exe, "--report inventory items.rpt"), 0) << ReadFile(log);
    ASSERT_EQ(Tally(exe, "--report inventory items.pdf"), 0) << ReadFile(log);
    EXPECT_EQ(ReadFile(log), "");
    // Two runs: the heading's time may have moved on.
    const fs::path pdf = data / "items.pdf";
    EXPECT_EQ(PdfShowsReport(pdf, WithTimeOfPdf(pdf, ReadFile(data / "items.rpt"))), "");
    ASSERT_EQ(Tally(exe, "--summary inventory"), 0) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find("Den                       1         1       $2500  "), std::string::npos)
        << ReadFile(log);
    ASSERT_EQ(Tally(exe, "--summary inventory value.PDF"), 0) << ReadFile(log);
    EXPECT_EQ(PdfInfo(data / "value.PDF", "Pages"), "1");
  }

  TempDir dir;
  fs::path data;
  fs::path log = dir.path() / "log";
};

TEST_F(PdfCommands, TheStagedProgramFindsItsHelperBesideIt) { MakesItsOutputs((StageDir() / "tally").string()); }

TEST_F(PdfCommands, AnInstalledProgramFindsItsHelperInLibexec) {
  const fs::path prefix = dir.path() / "prefix";
  ASSERT_EQ(Shell(std::string("'") + TALLY_CMAKE + "' --install '" + TALLY_BINARY_DIR + "' --prefix '" +
                      prefix.string() + "'",
                  log),
            0)
      << ReadFile(log);
  ASSERT_TRUE(fs::is_regular_file(prefix / "libexec" / "tallyhold" / "tally-pdf"));
  EXPECT_FALSE(fs::exists(prefix / "bin" / "tally-pdf"));
  MakesItsOutputs((prefix / "bin" / "tally").string());
}

TEST_F(PdfCommands, WithoutItsHelperAPdfIsRefusedAndNothingWritten) {
  // A copy of tally alone, far from any helper.
  const fs::path lonely = dir.path() / "bin" / "tally";
  fs::create_directories(lonely.parent_path());
  fs::copy_file(StageDir() / "tally", lonely);
  ASSERT_EQ(Tally(lonely.string(), "--report inventory items.pdf"), 1);
  EXPECT_EQ(ReadFile(log), "tally: tally-pdf (the PDF writer) is not installed\n");
  EXPECT_FALSE(fs::exists(data / "items.pdf"));
}

}  // namespace
}  // namespace tally::testing
