// Home Inventory in a real terminal: a user's visit (three items in two
// rooms, a sort by cost, the list to a file, leaving) and a termination
// signal that saves an item typed without a quantity.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "inventory/inventory_record.h"
#include "tests/support/temp_dir.h"
#include "tests/terminal/support/first_start.h"

namespace tally::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 8000;  // the sanitized build starts slower
constexpr std::size_t kSize = sizeof(InventoryRecord);
const std::string kStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";
const std::string kMenuStatus = "=Move   ENTER=Select";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Field(const std::string& file, std::size_t record, std::size_t offset,
                  std::size_t width) {
  std::string t = file.substr(record * kSize + offset, width);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  return t;
}

class InventoryTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    exe = StageProgram(dir.path());
    ASSERT_FALSE(exe.empty()) << "the staged tally is missing";
  }
  // A first start up to the Home Inventory screen, the main menu's first item.
  void EnterHomeInventory(PtyTerminal& t) {
    ASSERT_TRUE(StartAtMainMenu(t, exe, dir.path(), kWaitMs)) << ScreenText(t);
    TypeKey(t, VTERM_KEY_ENTER);
    ASSERT_TRUE(WaitForRowText(t, 25, kStatus, kWaitMs)) << ScreenText(t);
    ASSERT_TRUE(WaitForQuiet(t, 50));
  }
  void Alt(PtyTerminal& t, char letter) {
    TypeChar(t, static_cast<unsigned char>(letter), VTERM_MOD_ALT);
    ASSERT_TRUE(WaitForQuiet(t));
  }
  // Ctrl-Y empties the field before the number is typed.
  void Number(PtyTerminal& t, const char* digits) {
    TypeBytes(t, "\x19");
    TypeText(t, digits);
  }
  // From the quantity: quantity, item, then the cost.
  void Item(PtyTerminal& t, const char* quantity, const char* item, const char* cost) {
    Number(t, quantity);
    TypeKey(t, VTERM_KEY_TAB);
    TypeText(t, item);
    Alt(t, 'c');
    Number(t, cost);
    ASSERT_TRUE(WaitForText(t, item)) << ScreenText(t);
  }
  TempDir dir;
  std::string exe;
};

TEST_F(InventoryTerminal, AUsersVisitFromTypingToTheListFile) {
  PtyTerminal t;
  ASSERT_NO_FATAL_FAILURE(EnterHomeInventory(t));
  TypeText(t, "Kitchen");
  TypeKey(t, VTERM_KEY_TAB);
  ASSERT_NO_FATAL_FAILURE(Item(t, "2", "Toaster", "250"));
  TypeKey(t, VTERM_KEY_PAGEDOWN);  // Kitchen comes down, the cursor on the quantity
  ASSERT_TRUE(WaitForQuiet(t));
  ASSERT_NO_FATAL_FAILURE(Item(t, "1", "Kettle", "40"));
  TypeKey(t, VTERM_KEY_PAGEDOWN);
  ASSERT_TRUE(WaitForQuiet(t));
  Alt(t, 'l');  // the location: another room
  TypeBytes(t, "\x19");
  TypeText(t, "Garage");
  TypeKey(t, VTERM_KEY_TAB);
  ASSERT_NO_FATAL_FAILURE(Item(t, "1", "Lawn mower", "100000"));

  Alt(t, 'e');  // Edit, Sort Items..., Cost, OK
  TypeChar(t, 's');
  ASSERT_TRUE(WaitForText(t, "Sort the items by:", kWaitMs)) << ScreenText(t);
  TypeChar(t, 's');
  TypeChar(t, 'o');
  ASSERT_TRUE(WaitForTextGone(t, "Sort the items by:", kWaitMs)) << ScreenText(t);
  EXPECT_TRUE(WaitForRowText(t, 11, "Kettle", kWaitMs)) << ScreenText(t);  // slot 1: $40

  Alt(t, 'p');  // Print, List to Printer or File..., to the file INVTRY1.LST
  TypeChar(t, 'l');
  ASSERT_TRUE(WaitForText(t, "INVTRY1.LST", kWaitMs)) << ScreenText(t);
  Alt(t, 'f');
  Alt(t, 'o');
  ASSERT_TRUE(WaitForTextGone(t, "INVTRY1.LST", kWaitMs)) << ScreenText(t);
  ASSERT_TRUE(WaitForRowText(t, 25, kStatus, kWaitMs)) << ScreenText(t);
  EXPECT_EQ(RowText(t, 25).substr(47, 1), " ");  // the weekday's column left alone

  Alt(t, 'x');
  TypeChar(t, 's');
  ASSERT_TRUE(WaitForText(t, kMenuStatus, kWaitMs)) << ScreenText(t);

  const std::string file = ReadAll(dir.path() / "INVENTRY.TLD");
  ASSERT_EQ(file.size(), 3 * kSize);
  EXPECT_EQ(Field(file, 0, 22, 30), "Kettle");
  EXPECT_EQ(Field(file, 1, 22, 30), "Toaster");
  EXPECT_EQ(Field(file, 2, 22, 30), "Lawn mower");
  EXPECT_EQ(Field(file, 0, 0, 20), "Kitchen");
  EXPECT_EQ(Field(file, 2, 0, 20), "Garage");
  EXPECT_EQ(file.substr(2 * kSize + 99, 4), std::string("\xA0\x86\x01\x00", 4));
  EXPECT_FALSE(fs::exists(dir.path() / "TEMP.INV"));

  const std::string list = ReadAll(dir.path() / "INVTRY1.LST");
  EXPECT_EQ(list.find("   Home Inventory List    Sorted by: Cost     Page 1    "), 0u) << list;
  const std::size_t kettle = list.find("     1 Kettle" + std::string(24, ' ') + std::string(16, ' ') +
                                       " " + "   $40" + " Kitchen");
  EXPECT_NE(kettle, std::string::npos) << list;
  EXPECT_LT(kettle, list.find("     2 Toaster"));
  EXPECT_LT(list.find("     2 Toaster"), list.find(" $100000 Garage"));
  EXPECT_EQ(list.find('\0'), std::string::npos);
  EXPECT_EQ(list.substr(list.size() - 18), "\f" + std::string(14, ' ') + "\r\r\n");
}

TEST_F(InventoryTerminal, ATerminationSignalSavesAnItemWithoutAQuantity) {
  PtyTerminal t;
  ASSERT_NO_FATAL_FAILURE(EnterHomeInventory(t));
  TypeText(t, "Hall");
  Alt(t, 'i');
  TypeText(t, "Umbrella");
  ASSERT_TRUE(WaitForText(t, "Umbrella")) << ScreenText(t);
  ASSERT_TRUE(WaitForQuiet(t));
  SignalPty(t, SIGTERM);
  ASSERT_TRUE(WaitForExit(t, kWaitMs));
  const std::string file = ReadAll(dir.path() / "INVENTRY.TLD");
  ASSERT_EQ(file.size(), kSize);
  EXPECT_EQ(Field(file, 0, 22, 30), "Umbrella");
  EXPECT_EQ(TerminalLeftRestored(t), "");
}

}  // namespace
}  // namespace tally::testing
