// Home Inventory's report, list and screen report against hand-written
// fixtures, on a fixed clock, through a real report file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collection/record_table.h"
#include "inventory/inventory_layouts.h"
#include "inventory/inventory_record.h"
#include "output/report_channel.h"
#include "platform/dos_clock.h"
#include "shell/services/shell_state.h"
#include "tests/support/headless_kit.h"
#include "tests/support/local_time.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_field.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

using testing::HeadlessKit;
using testing::TempDir;
using testing::Put;

// A record with every field typed.
InventoryRecord Toaster() {
  InventoryRecord r{};
  Put(r.location, "Kitchen");
  r.quantity = 2;
  Put(r.item, "Toaster");
  Put(r.model, "T-100");
  Put(r.serialNumber, "SN12345");
  r.purchaseYear = 1993;
  Put(r.purchasedFrom, "Sears");
  r.cost = 250;
  Put(r.comments, "Kit gift");
  return r;
}

// No year, supplier, model, serial or comments: those bytes never typed.
InventoryRecord Mower() {
  InventoryRecord r{};
  Put(r.location, "Garage");
  r.quantity = 1;
  Put(r.item, "Lawn mower");
  r.cost = 100000;
  return r;
}

// Quantity and cost are fixed at 1 and $5 and the model stays untyped, so list rows built from
// these records differ in nothing but item and location.
InventoryRecord Item(const char* location, const char* item) {
  InventoryRecord r{};
  Put(r.location, location);
  r.quantity = 1;
  Put(r.item, item);
  r.cost = 5;
  return r;
}

std::string Blanks(std::size_t n) { return std::string(n, ' '); }
// resize cuts as well as fills: a text longer than width would lose its end, so the expected
// columns must be wide enough for their text.
std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

const std::string kRule = "     " + std::string(71, '-') + "\r\n";
// Closes the whole output, after the last record. Its tail is the same three bytes as kGroupGap,
// so a bare search for the gap also hits this page end.
const std::string kFullPageEnd = "\f              \r\r\n";
// Ends a list page in mid-run, when more records follow.
const std::string kShortPageEnd = "\f\r\n";
const std::string kGroupGap = "\r\r\n";

const std::string kToasterLines =
    "     2 Toaster                        Location: Kitchen             \r\n"
    "     Purchased in: 1993   Purchased from: Sears             Cost:   $250\r\n"
    "     Model: T-100             Serial #: SN12345           \r\n"
    "     Comments: Kit gift            \r\n" +
    kRule;
// The zero year prints as blanks, one column fewer than a typed year takes, so the rest of that
// line starts one column further left than in the toaster's. The seven-character cost makes up for
// it, and both lines end at the same column.
const std::string kMowerLines =
    "     1 Lawn mower                     Location: Garage              \r\n"
    "     Purchased in:       Purchased from:                   Cost: $100000\r\n"
    "     Model:                   Serial #:                   \r\n"
    "     Comments:                     \r\n" +
    kRule;

// The date and time are those of the clock set in SetUp; change one and the other must follow. The
// key's name has to match the sort number given to the layout: 1 is Location, 4 is Cost.
std::string ReportHeader(const char* key, int page) {
  return "     Home Inventory Report   Sorted by: " + std::string(key) + "   Page " +
         std::to_string(page) + "   06-15-1993  14:05:09\r\n" + kRule;
}

// Four lines in all: title, double rule, column names and rule. The page-length test depends on
// that number.
std::string ListHeader(const char* key, int page) {
  return "   Home Inventory List    Sorted by: " + std::string(key) + "     Page " +
         std::to_string(page) + "    06-15-1993  14:05:09\r\n" + "   " + std::string(73, '=') +
         "\r\n" +
         "   Qty Item Description               Model           Cost   Location\r\n" + "   " +
         std::string(73, '-') + "\r\n";
}

// Slots count from 1: the count is raised first and then used as the index, so the first record
// lands in slot 1 and the count ends equal to the number of records. The table is made for 1000,
// so callers must not pass more.
RecordTable TableOf(const std::vector<InventoryRecord>& records) {
  RecordTable t = CreateRecordTable(sizeof(InventoryRecord), 1000);
  for (const InventoryRecord& r : records) SlotAs<InventoryRecord>(t, ++t.count) = r;
  return t;
}

// The search resumes one character after the start of a hit, not after its end, so overlapping
// hits would count separately: "aa" is found twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class InventoryOutputs : public HeadlessKit {
 protected:
  // The shell state, the clock and its offset outlive a single test, so all three are put to known
  // values before any layout prints a header.
  void SetUp() override {
    HeadlessKit::SetUp();
    Shell() = ShellState{};
    SetHostClockForTesting(testing::LocalMicros(1993, 6, 15, 14, 5, 9));
    ResetClockOffsetForTesting();
  }
  void TearDown() override {
    // Undo the fixed time and the offset here, or the next test in this program would start with
    // them.
    SetHostClockForTesting(std::nullopt);
    ResetClockOffsetForTesting();
    HeadlessKit::TearDown();
  }
  // Runs a layout into OUT.RPT and gives the file's bytes.
  template <class Layout>
  std::string ToFile(Layout&& layout) {
    // Destination 2 sends the output to a file. The name is a 12-byte field padded with blanks,
    // and the copy stops before the literal's closing zero.
    ReportChoice choice;
    choice.options.copies = 1;
    choice.options.destination = 2;
    std::memcpy(choice.options.fileName, "OUT.RPT     ", 12);
    OpenReportOutput(choice);
    layout();
    // The output may already be closed when the layout returns, so ask first. It has to be closed
    // before the file is read back, or the last bytes could still be missing.
    if (ReportOutputOpen()) CloseReportOutput();
    return dir.read("OUT.RPT");
  }
  TempDir dir;
};

TEST_F(InventoryOutputs, ReportWritesFullAndSparseRecordsByteForByte) {
  const std::vector<InventoryRecord> records{Toaster(), Mower()};
  const std::string file = ToFile([&] { WriteInventoryReport(TableOf(records), 1, 1); });
  EXPECT_EQ(file, ReportHeader("Location", 1) + kToasterLines + kMowerLines + kFullPageEnd);
}

TEST_F(InventoryOutputs, ReportPagesHoldElevenRecords) {
  struct Case {
    int records, copies;
    std::vector<int> perPage;  // records between page ends
    std::size_t secondPages;
  };
  // Eleven records fill the page and end it, and the closing page end follows with nothing
  // between: {11, 0}. In two copies of 12, the middle 11 are the first copy's twelfth record and
  // ten of the second's; the last 2 finish the second copy, 24 in all.
  for (const Case& c : {Case{11, 1, {11, 0}, 0}, Case{12, 1, {11, 1}, 1},
                        // The count of records on a page runs on into the
                        // second copy, whose own pages start at 1 again.
                        Case{12, 2, {11, 11, 2}, 2}}) {
    const std::vector<InventoryRecord> records(static_cast<std::size_t>(c.records), Toaster());
    const std::string file =
        ToFile([&] { WriteInventoryReport(TableOf(records), c.copies, 4); });
    std::vector<int> perPage;
    std::size_t from = 0;
    // Cuts the file at its form feeds and counts the records in each piece by their "Location:"
    // label, which with its colon stands once in a record and not in the header. What follows the
    // last form feed is left out here; the page-end check below covers it.
    for (auto at = file.find('\f'); at != std::string::npos; at = file.find('\f', from)) {
      perPage.push_back(static_cast<int>(Occurrences(file.substr(from, at - from), "Location:")));
      from = at + 1;
    }
    EXPECT_EQ(perPage, c.perPage) << c.records << " x " << c.copies;
    EXPECT_EQ(Occurrences(file, "Sorted by: Cost   Page 2 "), c.secondPages);
    EXPECT_EQ(Occurrences(file, "Sorted by: Cost   Page 1 "), static_cast<std::size_t>(c.copies));
    EXPECT_EQ(file.substr(file.size() - kFullPageEnd.size()), kFullPageEnd);
  }
}

TEST_F(InventoryOutputs, ListWritesItsColumnsAndGroupsByTheLocationsFirstLetter) {
  InventoryRecord noModel = Mower();
  const std::vector<InventoryRecord> records{Item("Attic", "Box"), Item("Attic", "Lamp"),
                                             Toaster(), noModel};
  const std::string file = ToFile([&] { WriteInventoryList(TableOf(records), 1, 1); });
  // The 16 blanks are one separator and an empty 15-column model; the toaster's row shows the same
  // columns filled. Two Attic rows have no gap between them, while Kitchen after Attic goes from A
  // up to K and gets one.
  const std::string expected =
      ListHeader("Location", 1) +
      "     1 " + Pad("Box", 30) + Blanks(16) + "     $5 " + Pad("Attic", 20) + "\r\n" +
      "     1 " + Pad("Lamp", 30) + Blanks(16) + "     $5 " + Pad("Attic", 20) + "\r\n" +
      kGroupGap +
      "     2 " + Pad("Toaster", 30) + " " + Pad("T-100", 15) + "   $250 " + Pad("Kitchen", 20) +
      "\r\n" +
      // Kitchen to Garage: G is not greater than K, no gap.
      "     1 " + Pad("Lawn mower", 30) + Blanks(16) + " $100000 " + Pad("Garage", 20) + "\r\n" +
      kFullPageEnd;
  EXPECT_EQ(file, expected);
}

TEST_F(InventoryOutputs, ListEndsItsPagePastFiftyFiveLinesAndStillGapsAfterIt) {
  // Four header lines and 52 rows make 56, the first count past 55; with 51 rows the page would
  // still be open. Basement then starts a new letter, so the gap falls between the page end and
  // the second header.
  std::vector<InventoryRecord> records(52, Item("Attic", "Box"));
  records.push_back(Item("Basement", "Chair"));
  const std::string box =
      "     1 " + Pad("Box", 30) + Blanks(16) + "     $5 " + Pad("Attic", 20) + "\r\n";
  const std::string chair =
      "     1 " + Pad("Chair", 30) + Blanks(16) + "     $5 " + Pad("Basement", 20) + "\r\n";
  std::string page1 = ListHeader("Location", 1);
  for (int i = 0; i < 52; ++i) page1 += box;
  EXPECT_EQ(ToFile([&] { WriteInventoryList(TableOf(records), 1, 1); }),
            page1 + kShortPageEnd + kGroupGap + ListHeader("Location", 2) + chair + kFullPageEnd);
  // Sorted by year there are no groups.
  EXPECT_EQ(ToFile([&] { WriteInventoryList(TableOf(records), 1, 3); }).find(kGroupGap + "   Home"),
            std::string::npos);
}

TEST_F(InventoryOutputs, ZeroAndControlBytesReachNoOutput) {
  const std::vector<InventoryRecord> records{InventoryRecord{}};
  // The find takes a single zero character; as a string literal it would be an empty text, which
  // is found in any file.
  for (const std::string& file :
       {ToFile([&] { WriteInventoryReport(TableOf(records), 1, 2); }),
        ToFile([&] { WriteInventoryList(TableOf(records), 1, 2); })})
    EXPECT_EQ(file.find('\0'), std::string::npos);

  // A form feed, CR, LF, ESC and a tab inside fields (an older file's) give
  // exactly what blanks in their place give, on paper and on the screen.
  InventoryRecord dirty = Toaster(), clean = Toaster();
  // Each control byte faces one blank in the clean record, so both texts have the same length and
  // the columns after them can be compared.
  Put(dirty.item, "Toa\f\rer\n");
  Put(clean.item, "Toa  er ");
  Put(dirty.comments, "\x1B[2J\tgift");
  Put(clean.comments, " [2J gift");
  // Gathers report, list and screen lines of one record in a single string, so one comparison
  // covers all three. The bar marks where each screen line ends.
  const auto outputs = [&](const InventoryRecord& r) {
    const std::vector<InventoryRecord> one{r};
    std::string all = ToFile([&] { WriteInventoryReport(TableOf(one), 1, 1); }) +
                      ToFile([&] { WriteInventoryList(TableOf(one), 1, 1); });
    for (const std::string& line : InventoryReportRecordLines(r, true)) all += line + "|";
    return all;
  };
  EXPECT_EQ(outputs(dirty), outputs(clean));
}

// How many records each screen of the screen report shows, read at each wait.
std::vector<int> ScreensOf(int count) {
  const std::vector<InventoryRecord> records(static_cast<std::size_t>(count), Toaster());
  std::vector<int> screens;
  // Plays the view again from the start with one more Enter each time. When the keys run out at a
  // wait, the exception leaves that screen standing to be counted; when the view returns by
  // itself, there are no more screens. For 11 records, runs with 0 to 3 Enters stop and the run
  // with 4 returns.
  for (int enters = 0;; ++enters) {
    ResetKit();
    HeadlessReset();
    for (int i = 0; i < enters; ++i) HeadlessPushKey(key::Enter);
    try {
      ShowInventoryScreenReport(TableOf(records), 1);
      return screens;  // the last Enter ended the view
    } catch (const HeadlessScriptEnded&) {
    }
    testing::Present();
    int shown = 0;
    for (int row = 1; row <= 24; ++row)
      if (testing::RowText(row).find("Location: Kitchen") != std::string::npos) ++shown;
    screens.push_back(shown);
  }
}

TEST_F(InventoryOutputs, ScreenReportShowsFourFourAndThreeRecordsAPage) {
  // The page the last record completes waits too, then an empty screen.
  EXPECT_EQ(ScreensOf(11), (std::vector<int>{4, 4, 3, 0}));
  // The twelfth record takes the place of the empty screen that 11 records end with.
  EXPECT_EQ(ScreensOf(12), (std::vector<int>{4, 4, 3, 1}));
  // Even an empty table puts up one screen and waits for a key.
  EXPECT_EQ(ScreensOf(0), (std::vector<int>{0}));
}

TEST_F(InventoryOutputs, ScreenReportHeaderAndLinesSitAtTheirColumns) {
  const std::vector<InventoryRecord> records{Mower()};
  // No key is queued, so the view stops at its first wait with the first page drawn.
  HeadlessReset();
  EXPECT_THROW(ShowInventoryScreenReport(TableOf(records), 4), HeadlessScriptEnded);
  testing::Present();
  EXPECT_EQ(testing::RowText(1), std::string(29, ' ') + "Home Inventory Report" + std::string(30, ' '));
  EXPECT_EQ(testing::RowText(2), "     Sorted by: Cost         Page 1                 06-15-1993  14:05:09" +
                                     std::string(8, ' '));
  // The screen has one more blank before "Cost:" than the paper line in kMowerLines, so the two
  // expectations cannot be shared.
  EXPECT_EQ(testing::RowText(5).substr(0, 73),
            "     Purchased in:       Purchased from:                    Cost: $100000");
  EXPECT_EQ(testing::RowText(7), "     Comments: " + std::string(65, ' '));
  EXPECT_EQ(testing::RowText(25).substr(0, 28), " Esc=Cancel  Enter=Continue ");
}

}  // namespace
}  // namespace tally
