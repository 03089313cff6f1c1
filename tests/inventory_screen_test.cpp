// The Home Inventory screen driven by scripted keys on the headless screen,
// from the main menu to Quit, with INVENTRY.TLD read back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "inventory/inventory_record.h"
#include "platform/dos_clock.h"
#include "shell/services/shell_state.h"
#include "tests/support/byte_writer.h"
#include "tests/support/headless_kit.h"
#include "tests/support/local_time.h"
#include "tests/support/staged_install.h"
#include "ui/forms/form_engine.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/input_event.h"
#include "ui/terminal/key_codes.h"
#include "ui/windows/windows.h"

namespace tally {
namespace {

using testing::ByteWriter;
using testing::HeadlessKit;
using testing::RowText;
using testing::StagedInstall;

// One record's bytes as the form would store them, texts blank-padded.
std::string RecordBytes(const char* location, int quantity, const char* item, int year = 0,
                        std::int32_t cost = 0, const char* comments = "") {
  // The widths add up to 123 bytes, with the cost at offset 99: 20 + 2 + 30 + 15 + 15 + 2 + 15.
  // The tests below count in these numbers. The cast keeps a negative cost's bit pattern, so -5 is
  // written as FB FF FF FF.
  ByteWriter w;
  w.field(location, 20).u16(quantity).field(item, 30).field("", 15).field("", 15).u16(year);
  w.field("", 15).u32(static_cast<std::uint32_t>(cost)).field(comments, 20);
  return w.bytes;
}

// Here n counts from 0, unlike the screen's slots, so slot 1000 is record 999. Nothing checks the
// length: bytes must hold at least n + 1 whole records, which is why several tests assert the
// file's size first.
InventoryRecord Parse(const std::string& bytes, std::size_t n) {
  InventoryRecord r;
  std::memcpy(&r, bytes.data() + n * sizeof r, sizeof r);
  return r;
}

// The field has no closing zero, so its width must be given. Blanks and zero bytes both go from
// the end, since a field never typed may hold either; leading blanks stay.
std::string Trim(const char* field, std::size_t width) {
  std::string s(field, width);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

class InventoryScreen : public HeadlessKit {
 protected:
  void SetUp() override {
    HeadlessKit::SetUp();
    // The shell state is global and would otherwise carry one test's settings into the next.
    Shell() = ShellState{};
  }
  void TearDown() override {
    SetHostClockForTesting(std::nullopt);
    HeadlessKit::TearDown();
  }
  // First start (the monitor question), past the opening, into Home Inventory.
  static void Enter() {
    // The script helpers just queue keys; nothing happens until run() reads them. Their order in a
    // test is therefore the order of the whole session, and all of them must be queued before
    // run().
    HeadlessPushKey('c');
    testing::ScriptPastOpening();
    testing::ScriptMainMenuItem(0);
  }
  // Alt with the letter opens the menu on its first entry, so downs is the entry's place counted
  // from 0.
  static void Menu(char menuLetter, int downs) {
    HeadlessPushKey(static_cast<std::uint16_t>(menuLetter), mods::Alt);
    for (int i = 0; i < downs; ++i) HeadlessPushKey(key::Down);
    HeadlessPushKey(key::Enter);
  }
  // Ends the session properly, and run() then gives 0. A script that stops short of this makes
  // run() give -1 with the last screen still up, which is how the other tests read rows and the
  // focused object.
  static void LeaveAndQuit() {
    Menu('x', 0);
    testing::ScriptQuit('Y');
  }
  static void Type(const char* text) {
    HeadlessPushText(text);
  }
  // The location, the quantity (cleared first) and the item, ending on the item.
  static void TypeFirstFields(const char* location, const char* quantity, const char* item) {
    // Expects the cursor on the location, as on entry. Ctrl-Y empties the quantity, or the typed
    // digits would join what the field already shows.
    Type(location);
    HeadlessPushKey(key::Tab);
    HeadlessPushKey(key::CtrlY);
    Type(quantity);
    HeadlessPushKey(key::Tab);
    Type(item);
  }
  std::string File() const { return install.dir().read("INVENTRY.TLD"); }
  StagedInstall install;
};

TEST_F(InventoryScreen, LoadCountsRecordsByRoundingAndLeavingWritesThem) {
  const std::string two = RecordBytes("Attic", 1, "Bed") + RecordBytes("Den", 2, "Lamp");
  struct Case {
    bool present;
    std::string file, saved;
  };
  // A missing or empty file still gives one record, saved as 123 zero bytes. Otherwise the size
  // over 123 is rounded: 200 / 123 is about 1.63 and gives 2 records, 150 / 123 is about 1.22 and
  // gives 1, so the last 27 bytes are dropped.
  for (const Case& c : {Case{false, "", std::string(123, '\0')},
                        Case{true, "", std::string(123, '\0')},
                        Case{true, two, two},
                        // 200 bytes are 2 records, the second filled up with zero bytes.
                        Case{true, two.substr(0, 200), two.substr(0, 200) + std::string(46, '\0')},
                        Case{true, two.substr(0, 150), two.substr(0, 123)}}) {
    StagedInstall fresh;
    if (c.present) fresh.dir().write("INVENTRY.TLD", c.file);
    HeadlessReset();
    Enter();
    LeaveAndQuit();
    EXPECT_EQ(fresh.run(), 0);
    EXPECT_EQ(fresh.dir().read("INVENTRY.TLD"), c.saved) << c.file.size() << " bytes";
    // The working file must not be left behind once the program has ended.
    EXPECT_FALSE(std::filesystem::exists(fresh.dir().path() / "TEMP.INV"));
  }
}

TEST_F(InventoryScreen, CostsAreStoredAsThirtyTwoBitNumbers) {
  Enter();
  TypeFirstFields("Den", "1", "Lamp");
  // From the item, five Tabs pass the model, serial number, year and supplier and stop on the
  // cost.
  for (int i = 0; i < 5; ++i) HeadlessPushKey(key::Tab);  // to the cost
  HeadlessPushKey(key::CtrlY);
  Type("100000");
  HeadlessPushKey(key::PgDn);  // the next record, the location carried, on the quantity
  HeadlessPushKey(key::CtrlY);
  Type("1");
  HeadlessPushKey(key::Tab);
  Type("Rug");
  for (int i = 0; i < 5; ++i) HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::CtrlY);
  Type("-5");
  LeaveAndQuit();
  EXPECT_EQ(install.run(), 0);
  const std::string f = File();
  ASSERT_EQ(f.size(), 246u);
  // 100000 is 0x000186A0, stored low byte first; a 16-bit field would have lost the 1. The length
  // is given because the text holds a zero byte. The second record's cost sits one record of 123
  // bytes further on.
  EXPECT_EQ(f.substr(99, 4), std::string("\xA0\x86\x01\x00", 4));
  EXPECT_EQ(f.substr(123 + 99, 4), std::string("\xFB\xFF\xFF\xFF", 4));
  EXPECT_EQ(Trim(Parse(f, 1).location, 20), "Den");
}

TEST_F(InventoryScreen, NextCarriesTheLocationOnlyOntoTheNewRecord) {
  Enter();
  TypeFirstFields("Kitchen", "2", "Toaster");
  HeadlessPushKey(key::PgDn);
  EXPECT_EQ(install.run(), -1);
  // Row 9 shows the location and row 11 the item, so the location came along and the item did not.
  // Object 2 is the quantity, the first field left to type.
  EXPECT_NE(RowText(9).find("Kitchen"), std::string::npos);
  EXPECT_EQ(RowText(11).find("Toaster"), std::string::npos);
  EXPECT_EQ(FocusedObject(CurrentWindow()), 2);
}

// The location is copied onto the new record even when there is none to
// copy; the cursor then waits on the quantity all the same, for Next and Add.
TEST_F(InventoryScreen, AnEmptyLocationCarriedDownStillLeavesTheCursorOnTheQuantity) {
  for (const bool add : {false, true}) {
    StagedInstall fresh;
    HeadlessReset();
    Enter();
    HeadlessPushKey(key::Tab);
    HeadlessPushKey(key::Tab);
    Type("Toaster");  // and no location
    if (add) Menu('e', 0);
    else HeadlessPushKey(key::PgDn);
    EXPECT_EQ(fresh.run(), -1) << add;
    EXPECT_EQ(FocusedObject(CurrentWindow()), 2) << add;
  }
}

TEST_F(InventoryScreen, NextWithoutAnItemMovesNothing) {
  struct Case {
    const char* location;
    int focused;
  };
  for (const Case c : {Case{"Den", 2}, Case{"", 1}}) {
    StagedInstall fresh;
    HeadlessReset();
    Enter();
    Type(c.location);
    HeadlessPushKey(key::Tab);  // away from object 1, so the cursor's move shows
    HeadlessPushKey(key::Tab);
    HeadlessPushKey(key::PgDn);
    LeaveAndQuit();
    // A typed location alone does not make a record: with "Den" as with nothing, what is saved is
    // all zero bytes.
    EXPECT_EQ(fresh.run(), 0);
    // Nothing was stored: no item, no quantity.
    EXPECT_EQ(fresh.dir().read("INVENTRY.TLD"), std::string(123, '\0')) << c.location;
  }
  // This script stops at PgDn and does not quit, so the window is still there to ask. The cursor
  // went from the item, object 3, back to the quantity, because the location is already filled.
  HeadlessReset();
  Enter();
  Type("Den");
  HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::PgDn);
  EXPECT_EQ(install.run(), -1);
  EXPECT_EQ(FocusedObject(CurrentWindow()), 2);
}

TEST_F(InventoryScreen, PreviousDropsAnEmptiedLastRecordOnly) {
  const std::string a = RecordBytes("Attic", 1, "Bed"), b = RecordBytes("Basement", 1, "Chair"),
                    c = RecordBytes("Cellar", 1, "Wine");
  struct Case {
    const char* what;
    int downs;      // PgDn from slot 1
    bool clearItem; // Ctrl-Y on the item before PgUp
    std::string saved;
  };
  // Two PgDn reach slot 3, and emptying its item drops the record when PgUp leaves it, though
  // location and quantity were still there. The same in slot 2 keeps the place as 123 zero bytes,
  // so the third record does not move up. Three PgDn open a new slot 4, which vanishes when left
  // untouched, along with the location carried onto it.
  for (const Case& k : {Case{"last emptied", 2, true, a + b},
                        Case{"middle emptied", 1, true, a + std::string(123, '\0') + c},
                        Case{"new record left", 3, false, a + b + c}}) {
    StagedInstall fresh;
    fresh.dir().write("INVENTRY.TLD", a + b + c);
    HeadlessReset();
    Enter();
    for (int i = 0; i < k.downs; ++i) HeadlessPushKey(key::PgDn);
    if (k.clearItem) {
      // A stored record opens with the cursor on the location, so two Tabs reach the item.
      HeadlessPushKey(key::Tab);
      HeadlessPushKey(key::Tab);
      HeadlessPushKey(key::CtrlY);
    }
    HeadlessPushKey(key::PgUp);
    LeaveAndQuit();
    EXPECT_EQ(fresh.run(), 0);
    EXPECT_EQ(fresh.dir().read("INVENTRY.TLD"), k.saved) << k.what;
  }
}

TEST_F(InventoryScreen, PagingLeavesStoredRecordsAsTheyAre) {
  // Sorted by item, so the file's order stays: the vase has no location.
  install.setTrailer("0200000000000000000000" + std::string("0") + std::string(5, ' '));
  const std::string file =
      RecordBytes("Attic", 1, "Bed") + RecordBytes("", 1, "Vase") + RecordBytes("Den", 1, "Lamp");
  install.dir().write("INVENTRY.TLD", file);
  Enter();
  // The slots visited are 1, 2, 3, 2, 1, 2. The vase is entered from both sides, and slot 3 is not
  // passed, so no new record opens. Had paging carried the location along, the vase would be saved
  // with "Attic" or "Den".
  for (int k : {key::PgDn, key::PgDn, key::PgUp, key::PgUp, key::PgDn}) HeadlessPushKey(k);
  LeaveAndQuit();
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(File(), file);
}

TEST_F(InventoryScreen, AddWithoutAnItemOnlyReturnsToTheLocation) {
  Enter();
  Type("Den");
  HeadlessPushKey(key::Tab);
  Menu('e', 0);  // Add Item
  EXPECT_EQ(install.run(), -1);
  // Add goes back to the location even though one is typed; PgDn in the same state would stop on
  // the quantity, object 2.
  EXPECT_EQ(FocusedObject(CurrentWindow()), 1);
  EXPECT_NE(RowText(9).find("Den"), std::string::npos);
}

TEST_F(InventoryScreen, AMenuCommandKeepsAnItemOrAQuantity) {
  struct Case {
    const char* item;
    const char* quantity;
  };
  // Either one is enough to keep the record: an item with quantity 0, or a quantity of 3 with no
  // item. With neither, the saved bytes would be all zero.
  for (const Case c : {Case{"Vase", "0"}, Case{"", "3"}}) {
    StagedInstall fresh;
    HeadlessReset();
    Enter();
    TypeFirstFields("", c.quantity, c.item);
    LeaveAndQuit();
    EXPECT_EQ(fresh.run(), 0);
    const std::string f = fresh.dir().read("INVENTRY.TLD");
    // Must be an assert: Parse copies 123 bytes without looking at the length.
    ASSERT_EQ(f.size(), 123u);
    EXPECT_EQ(Trim(Parse(f, 0).item, 30), c.item);
    EXPECT_EQ(Parse(f, 0).quantity, std::stoi(c.quantity));
  }
}

TEST_F(InventoryScreen, TheThousandthSlotStoresAndSaysTheCollectionIsFull) {
  std::string file;
  // One short of the 1000 the collection holds, so just one new record still fits.
  for (int i = 0; i < 999; ++i) file += RecordBytes("Attic", 1, "Box");
  install.dir().write("INVENTRY.TLD", file);
  Enter();
  for (int i = 0; i < 999; ++i) HeadlessPushKey(key::PgDn);  // onto slot 1000, new
  // A new slot starts on the quantity with "Attic" carried down, so a single Tab reaches the item.
  HeadlessPushKey(key::Tab);
  Type("Last");
  // The record in slot 1000 is complete, and moving on from it would need slot 1001, which brings
  // up the message.
  HeadlessPushKey(key::PgDn);
  EXPECT_EQ(install.run(), -1);
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += RowText(r);
  EXPECT_NE(screen.find("Home Inventory database is full."), std::string::npos);

  // The first run ended with the message open and never left the screen, so the file still has 999
  // records. The same keys are played again, this time answering the message and quitting to see
  // what is saved.
  HeadlessReset();
  Enter();
  for (int i = 0; i < 999; ++i) HeadlessPushKey(key::PgDn);
  HeadlessPushKey(key::Tab);
  Type("Last");
  HeadlessPushKey(key::PgDn);
  HeadlessPushKey(key::Enter);  // OK
  LeaveAndQuit();
  EXPECT_EQ(install.run(), 0);
  const std::string f = File();
  ASSERT_EQ(f.size(), 1000u * 123u);
  EXPECT_EQ(Trim(Parse(f, 999).item, 30), "Last");
  EXPECT_EQ(Trim(Parse(f, 999).location, 20), "Attic");
}

TEST_F(InventoryScreen, AFileOfMoreThanAThousandRecordsIsNotOpened) {
  std::string file;
  // One record over the limit. The collection is refused as a whole, not cut to 1000, so the file
  // must come out of the session byte for byte the same.
  for (int i = 0; i < 1001; ++i) file += RecordBytes("Attic", 1, "Box");
  install.dir().write("INVENTRY.TLD", file);
  Enter();
  EXPECT_EQ(install.run(), -1);
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += RowText(r);
  EXPECT_NE(screen.find("Home Inventory database is full."), std::string::npos);
  HeadlessReset();
  Enter();
  HeadlessPushKey(key::Enter);  // OK: back in the main menu
  // After OK there is no inventory screen to leave, so the script quits straight from the main
  // menu.
  testing::ScriptQuit('Y');
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(File(), file);
}

TEST_F(InventoryScreen, SearchFindsKitAtTheStartOfAField) {
  install.setTrailer("0200000000000000000000" + std::string("0") + std::string(5, ' '));
  // The first record has "kit" inside its item but not at the start, and must be passed over. The
  // other two match by location and by comments, and both with a capital K, so case does not
  // count.
  install.dir().write("INVENTRY.TLD", RecordBytes("Garage", 1, "Tool kit") +
                                          RecordBytes("Kitchen", 1, "Pan") +
                                          RecordBytes("Den", 1, "Box", 0, 0, "Kit from aunt"));
  struct Case {
    int searchesAgain;
    const char* shown;  // on the item row, or the dialog's text
  };
  // The first search stops at Kitchen, whose item is Pan, and the next at the comments of the Box.
  // The third finds nothing: the search does not begin again at the top.
  for (const Case c : {Case{0, "Pan"}, Case{1, "Box"}, Case{2, "No match found."}}) {
    HeadlessReset();
    Enter();
    Menu('s', 0);
    Type("kit");
    HeadlessPushKey(key::Tab);
    HeadlessPushKey(key::Enter);
    for (int i = 0; i < c.searchesAgain; ++i) Menu('s', 1);
    EXPECT_EQ(install.run(), -1);
      std::string screen;
    for (int r = 1; r <= 25; ++r) screen += RowText(r);
    EXPECT_NE(screen.find(c.shown), std::string::npos) << c.searchesAgain;
    // The session opens on the tool kit's record, so this also shows that the search moved away
    // from it.
    EXPECT_EQ(screen.find("Tool kit"), std::string::npos) << c.searchesAgain;
  }
}

TEST_F(InventoryScreen, SortDialogSortsByCostAndCancelChangesNothing) {
  // The costs show that the sort is signed: -5, 0, 100000 gives Bed, Coat, Lamp, while an unsigned
  // comparison would put the bed last. The file's own order fits neither expected result, so an
  // unsorted file fails both cases.
  const std::string file = RecordBytes("Den", 1, "Lamp", 0, 100000) +
                           RecordBytes("Hall", 1, "Coat", 0, 0) +
                           RecordBytes("Attic", 1, "Bed", 0, -5);
  struct Case {
    char button;  // Alt with the button's letter
    int key;
    std::vector<const char*> items;
  };
  for (const Case& c : {Case{'o', 4, {"Bed", "Coat", "Lamp"}},
                        // Cancel: the order of the entry's sort by location stays.
                        Case{'c', 1, {"Bed", "Lamp", "Coat"}}}) {
    StagedInstall fresh;
    fresh.dir().write("INVENTRY.TLD", file);
    HeadlessReset();
    // Each round needs a fresh state, or the cost sort chosen in the first could reach the second,
    // which expects the sort by location.
    Shell() = ShellState{};
    Enter();
    Menu('e', 2);  // Sort Items...
    HeadlessPushKey('s', mods::Alt);  // Cost
    HeadlessPushKey(static_cast<std::uint16_t>(c.button), mods::Alt);
    LeaveAndQuit();
    EXPECT_EQ(fresh.run(), 0);
    const std::string f = fresh.dir().read("INVENTRY.TLD");
    ASSERT_EQ(f.size(), 369u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Trim(Parse(f, i).item, 30), c.items[i]);
    // The trailer's second character is the sort key. After Cancel it is 1, set by the sort on
    // entry and not by the dialog.
    EXPECT_EQ(fresh.trailerText().substr(1, 1), std::to_string(c.key));
  }
}

TEST_F(InventoryScreen, AStoredKeyOutsideTheKeysCountsAsNone) {
  // The second character asks for key 9, which is no sort key. Entry then sorts by location as if
  // none were stored, and key 1 is written back on leaving.
  install.setTrailer("0900000000000000000000" + std::string("0") + std::string(5, ' '));
  install.dir().write("INVENTRY.TLD", RecordBytes("Den", 1, "Lamp") + RecordBytes("Attic", 1, "Bed"));
  Enter();
  LeaveAndQuit();
  EXPECT_EQ(install.run(), 0);
  EXPECT_EQ(Trim(Parse(File(), 0).location, 20), "Attic");  // sorted by location on entry
  EXPECT_EQ(install.trailerText().substr(1, 1), "1");
}

TEST_F(InventoryScreen, ReportNamesRunToNinetyNineAndCancelKeepsTheOptionsForm) {
  // With 1 to 98 taken, 99 is the last free number to propose.
  for (int n = 1; n <= 98; ++n) install.dir().write("INVTRY" + std::to_string(n) + ".RPT", "x");
  Enter();
  Menu('p', 1);  // Report to Printer or File...
  EXPECT_EQ(install.run(), -1);
  std::string screen;
  for (int r = 1; r <= 25; ++r) screen += RowText(r);
  EXPECT_NE(screen.find("INVTRY99.RPT"), std::string::npos);

  // All 99 taken: the last one is proposed; File, OK, then Cancel in
  // "File Already Exists" stays in the options form.
  install.dir().write("INVTRY99.RPT", "x");
  HeadlessReset();
  Enter();
  Menu('p', 1);
  HeadlessPushKey(key::Tab);    // the printer button
  HeadlessPushKey(key::Right);  // the file button
  HeadlessPushKey(key::Space);
  HeadlessPushKey('o', mods::Alt);
  HeadlessPushKey('c', mods::Alt);
  EXPECT_EQ(install.run(), -1);
  // The text of the first run must go: it already holds INVTRY99.RPT, and the last search would
  // succeed whatever the second run shows.
  screen.clear();
  for (int r = 1; r <= 25; ++r) screen += RowText(r);
  EXPECT_EQ(screen.find("File Already Exists"), std::string::npos);
  EXPECT_NE(screen.find("INVTRY99.RPT"), std::string::npos);
  // The old content is still there, so cancelling came before anything was written.
  EXPECT_EQ(install.dir().read("INVTRY99.RPT"), "x");
}

TEST_F(InventoryScreen, ListToAFileLeavesTheWeekdayWhole) {
  // Wednesday is the longest weekday name, nine letters, so it is the one to show a day cut short
  // or overwritten on the bottom row.
  SetHostClockForTesting(testing::LocalMicros(1993, 6, 16, 9, 30, 0));  // a Wednesday
  install.dir().write("INVENTRY.TLD", RecordBytes("Den", 1, "Lamp", 0, 100000));
  Enter();
  Menu('p', 0);  // List to Printer or File...
  HeadlessPushKey(key::Tab);
  HeadlessPushKey(key::Right);
  HeadlessPushKey(key::Space);
  HeadlessPushKey('o', mods::Alt);
  // The script ends after OK, with the list written and the inventory screen back; the bottom row
  // must again hold its own keys and the day.
  EXPECT_EQ(install.run(), -1);
  EXPECT_EQ(RowText(25).substr(1, 32), "F1=Help  F2=Keys  PgUp/PgDn=Next");
  EXPECT_EQ(RowText(25).substr(48, 9), "Wednesday");
  // No list file exists yet in this install, so the first number is proposed and taken.
  const std::string list = install.dir().read("INVTRY1.LST");
  ASSERT_FALSE(list.empty());
  EXPECT_NE(list.find("   Home Inventory List    Sorted by: Location     Page 1    "), std::string::npos);
  EXPECT_NE(list.find(" $100000 Den "), std::string::npos);
}

TEST_F(InventoryScreen, BrowseListShowsItsColumns) {
  install.dir().write("INVENTRY.TLD", RecordBytes("Den", 12, "Lamp", 0, 100000));
  Enter();
  Menu('v', 0);
  EXPECT_EQ(install.run(), -1);
  // Positions in substr count from 0, so 1 is the screen's second column, just inside the left
  // edge. Row 2 holds the headings and row 3 the first record.
  EXPECT_EQ(RowText(2).substr(1, 3), "Qty");
  EXPECT_EQ(RowText(2).substr(5, 16), "Item Description");
  EXPECT_EQ(RowText(3).substr(1, 9), " 12 Lamp ");
  // The wide cost keeps its digits and a blank; the location moves right.
  EXPECT_EQ(RowText(3).substr(52, 12), "$100000 Den ");
  // The bottom row now shows the keys of the list view in place of those of the form.
  EXPECT_EQ(RowText(25).substr(1, 13), "\x18\x19=Next  Home");
}

}  // namespace
}  // namespace tally
