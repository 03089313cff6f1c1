// A report to a file named .PDF in a real terminal: the options dialog
// writes a PDF of the report's pages, and answers Append for an existing
// PDF as Overwrite, saying so on the status line; the program itself never
// maps the PDF libraries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "inventory/inventory_record.h"
#include "tests/support/text_field.h"
#include "tests/support/pdf_text.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/support/first_start.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 8000;
const std::string kStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// Twelve items: two pages of the report (eleven a page).
std::string Items() {
  std::string bytes;
  for (int i = 1; i <= 12; ++i) {
    InventoryRecord r{};
    Put(r.location, i % 2 ? "Caf\x82" : "\xc4\xc4 Hall");
    Put(r.item, "Item " + std::to_string(i));
    r.quantity = static_cast<std::int16_t>(i);
    r.cost = 100 * i;
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

class ReportPdfTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
    std::ofstream(dir.path() / "INVENTRY.TLD", std::ios::binary) << Items();
  }
  void Alt(PtyTerminal& t, char letter) {
    TypeChar(t, static_cast<unsigned char>(letter), VTERM_MOD_ALT);
    ASSERT_TRUE(WaitForQuiet(t));
  }
  // Print, Report to Printer or File..., File, the name, OK.
  void ReportToFile(PtyTerminal& t, const std::string& name) {
    Alt(t, 'p');
    TypeChar(t, 'r');
    ASSERT_TRUE(WaitForText(t, "INVTRY1.RPT", kWaitMs)) << ScreenText(t);
    Alt(t, 'f');
    TypeKey(t, VTERM_KEY_TAB);
    TypeBytes(t, "\x19");  // Ctrl-Y empties the name
    TypeText(t, name);
    ASSERT_TRUE(WaitForText(t, name, kWaitMs)) << ScreenText(t);
    Alt(t, 'o');
  }
  bool PdfLibrariesMapped(const PtyTerminal& t) {
    const std::string maps = ReadAll("/proc/" + std::to_string(t.pid) + "/maps");
    EXPECT_NE(maps.find("tally"), std::string::npos) << "no maps of the program";
    return maps.find("libcairo") != std::string::npos || maps.find("libpango") != std::string::npos;
  }

  TempDir dir;
  std::string exe;
};

TEST_F(ReportPdfTerminal, APdfNameWritesThePagesAndAppendOverwrites) {
  PtyTerminal t;
  ASSERT_TRUE(StartAtMainMenu(t, exe, dir.path(), kWaitMs)) << ScreenText(t);
  TypeKey(t, VTERM_KEY_ENTER);  // Home Inventory
  ASSERT_TRUE(WaitForRowText(t, 25, kStatus, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t, 50));

  ASSERT_NO_FATAL_FAILURE(ReportToFile(t, "ITEMS.RPT"));
  ASSERT_TRUE(WaitForRowText(t, 25, kStatus, kWaitMs)) << ScreenText(t);
  ASSERT_NO_FATAL_FAILURE(ReportToFile(t, "Items.Pdf"));
  ASSERT_TRUE(WaitForRowText(t, 25, kStatus, kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t, 50));

  const fs::path pdf = dir.path() / "Items.Pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = ReadAll(dir.path() / "ITEMS.RPT");
  EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
  EXPECT_EQ(PdfShowsReport(pdf, WithTimeOfPdf(pdf, text)), "");
  const std::string title = PdfInfo(pdf, "Title");
  EXPECT_TRUE(std::regex_match(title, std::regex("Home Inventory Report [0-9]{2}-[0-9]{2}-[0-9]{4}"))) << title;
  EXPECT_FALSE(PdfLibrariesMapped(t)) << "the program mapped the PDF libraries itself";

  // Again to the same name: Append makes the PDF anew, and says so.
  const std::size_t seen = t.output.size();
  ASSERT_NO_FATAL_FAILURE(ReportToFile(t, "Items.Pdf"));
  ASSERT_TRUE(WaitForText(t, "File Already Exists", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  TypeChar(t, 'a');
  // Said while it is made, and left on the status line once it is.
  ASSERT_TRUE(WaitForRowText(t, 25, "A PDF cannot be appended to: it was made anew.", kWaitMs)) << ScreenText(t);
  EXPECT_NE(t.output.find("Overwriting the PDF.  Press <Esc> to cancel.", seen), std::string::npos);
  EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
  EXPECT_EQ(PdfShowsReport(pdf, WithTimeOfPdf(pdf, text)), "");
}

}  // namespace
}  // namespace tally::testing
