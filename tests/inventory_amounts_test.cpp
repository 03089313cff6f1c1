// The number pictures of Home Inventory's outputs.
#include <gtest/gtest.h>

#include <cstdint>

#include "inventory/inventory_amounts.h"

namespace tally {
namespace {

TEST(InventoryAmounts, PicturesKeepEveryDigitAndTheSign) {
  struct Case {
    std::int32_t cost;
    const char* text;
  };
  // Six characters is the least width, dollar sign included: 250 gets two leading blanks, while
  // 100000 runs on to seven. The lowest 32-bit value is written as a subtraction because
  // 2147483648 does not fit an int.
  for (const Case c : {Case{250, "  $250"}, Case{0, "    $0"}, Case{99999, "$99999"},
                       Case{100000, "$100000"}, Case{-5, "   -$5"},
                       Case{-2147483647 - 1, "-$2147483648"}})
    EXPECT_EQ(FormatCost(c.cost), c.text) << c.cost;
  EXPECT_EQ(FormatQuantity(7), "  7");
  EXPECT_EQ(FormatQuantity(1000), "1000");
  EXPECT_EQ(FormatQuantity(-12), "-12");
  EXPECT_EQ(FormatSignedNumber(1), " 1");
  EXPECT_EQ(FormatSignedNumber(-3), "-3");
}

}  // namespace
}  // namespace tally
