// The "$$####" amount of the reports and the browse list.
#include <gtest/gtest.h>

#include <cstdint>

#include "collection/browse_list.h"
#include "collection/report_text.h"
#include "inventory/inventory_record.h"

namespace tally {
namespace {

// Checks that a money amount is right-aligned in six columns with the minus directly before the
// dollar, and that a wider amount grows past six instead of losing a digit, in the text itself and
// inside a browse row.
TEST(MoneyText, KeepsEveryDigitAndPutsTheMinusBeforeTheDollar) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  for (const Case c : {Case{250, "  $250"}, Case{0, "    $0"}, Case{99999, "$99999"},
                       Case{100000, "$100000"}, Case{-5, "   -$5"},
                       Case{-2147483647 - 1, "-$2147483648"}})
    EXPECT_EQ(MoneyText(c.value), c.text) << c.value;
}

TEST(MoneyText, TheBrowseListShowsWideCostsWhole) {
  const BrowseColumn cols[] = {{53, TALLY_FIELD_REF(InventoryRecord, cost), ColumnShow::Money}};
  InventoryRecord r{};
  r.cost = 100000;
  // The row text starts at screen column 2, so the column placed at 53 begins at index 51.
  EXPECT_EQ(BrowseRowText(&r, cols).substr(51, 8), "$100000 ");
  r.cost = -5;  // not above 0: nothing shown
  EXPECT_EQ(BrowseRowText(&r, cols).substr(51, 8), std::string(8, ' '));
}

}  // namespace
}  // namespace tally
