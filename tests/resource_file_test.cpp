// The TALLY.API readers against small hand-made files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/byte_writer.h"
#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/resources/resource_file.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

using testing::ByteWriter;
using testing::FormEntry;
using testing::ItemSpec;
using testing::MenuBlock;
using testing::ObjectSpec;
using testing::ResourceLibrary;
using testing::TempDir;

std::string Word(int v) { return ByteWriter{}.u16(v).bytes; }

// ---- Entry lookup ---------------------------------------------------------

// Kind 1: entries "A1" "A2" absent "A4"; kind 2: "B1"; kind 3: none.
const std::string kLibrary =
    ResourceLibrary({{"A1", "A2", std::nullopt, "A4"}, {"B1"}, {}});

std::string EntryAt(const std::string& bytes, std::int64_t offset) {
  if (offset < 0 || static_cast<std::size_t>(offset) + 2 > bytes.size()) return "?";
  return bytes.substr(static_cast<std::size_t>(offset), 2);
}

TEST(EntryLookup, FindsEachEntryPastItsSkippedWord) {
  struct Case {
    int kind, entry;
    std::string expected;  // "?" when the lookup fails
  };
  const Case cases[] = {
      {1, 1, "A1"}, {1, 2, "A2"}, {1, 4, "A4"}, {2, 1, "B1"},
      {1, 3, "?"},   // slot holding 0
      {1, 5, "?"},   // above the kind's count
      {2, 2, "?"},   // above the kind's count
      {3, 1, "?"},   // a kind with no entries
      {4, 1, "?"},   // a kind above K
      {1, -1, "?"},  // entry numbers start at 1
      {0, 1, "?"},   // kinds start at 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " entry " + std::to_string(c.entry));
    const std::int64_t at = LookUpEntry(kLibrary, c.kind, c.entry);
    if (c.expected == "?")
      EXPECT_EQ(at, -1);
    else
      EXPECT_EQ(EntryAt(kLibrary, at), c.expected);
  }
}

TEST(EntryLookup, EntryZeroIsTheWholeFileWithNothingLookedUp) {
  EXPECT_EQ(LookUpEntry(kLibrary, 1, 0), 0);
  EXPECT_EQ(LookUpEntry(kLibrary, 9, 0), 0);  // no kind check either
  EXPECT_EQ(LookUpEntry(std::string(), 1, 0), 0);
}

TEST(EntryLookup, PositionsAboveSignedRangeAreUnsigned) {
  const std::string big = ResourceLibrary({{"F1", "F2"}}, 40000);
  const std::int64_t at = LookUpEntry(big, 1, 2);
  ASSERT_GT(at, 32767);
  EXPECT_EQ(EntryAt(big, at), "F2");
}

TEST(EntryLookup, CutOrCorruptIndexFailsInsteadOfReadingOutside) {
  // The index of kind 2 lies beyond the end of a file cut after the counts.
  const std::string cut = kLibrary.substr(0, 86 + 2 * 3 + 2);
  EXPECT_EQ(LookUpEntry(cut, 2, 1), -1);
  EXPECT_EQ(LookUpEntry(std::string(85, 'x'), 1, 1), -1);  // no K
  EXPECT_EQ(LookUpEntry(std::string(), 1, 1), -1);
  // A negative count before the wanted kind would move the slot anywhere.
  std::string negative = kLibrary;
  negative[86] = static_cast<char>(0xFF);
  negative[87] = static_cast<char>(0xFF);
  EXPECT_EQ(LookUpEntry(negative, 2, 1), -1);
  // A slot pointing past the end still fails later, when its contents are read.
  std::string wild = kLibrary;
  ByteWriter patch{wild};
  patch.put16(86 + 2 * 3, 0xFFFF);
  EXPECT_EQ(LookUpEntry(patch.bytes, 1, 1), 0xFFFF - 1 + 2);
}

// ---- Forms -----------------------------------------------------------------

class FormLoading : public testing::HeadlessKit {
 protected:
  TempDir dir;
  std::uint8_t buffer[512] = {};

  int NewWindow(int flags = 0) {
    const int h = NextFreeWindow();
    CreateWindow(h, 12, 40, 0x1F, 1, 0, 0, flags);
    SetFormBuffer(h, buffer, sizeof buffer);
    return h;
  }
  static std::vector<ObjectSpec> Fields(int count, int firstRow = 1) {
    std::vector<ObjectSpec> objects;
    for (int i = 1; i <= count; ++i) {
      ObjectSpec o;
      o.id = i;
      o.row = firstRow + i - 1;
      o.col = 3;
      o.offset = 2 * (i - 1);
      o.length = 2;
      o.width = 2;
      o.helpScreen = 100 + i;
      objects.push_back(o);
    }
    return objects;
  }
  void WriteApi(const std::vector<std::optional<std::string>>& forms) {
    dir.write("TALLY.API", ResourceLibrary({forms}));
  }
  static std::string Fatal(const std::function<void()>& f) {
    try {
      f();
    } catch (const KitFatalError& e) {
      return e.message;
    }
    return "";
  }
};

TEST_F(FormLoading, AMissingFileReturnsZero) {
  const int h = NewWindow();
  EXPECT_EQ(LoadForm("TALLY.API", 1, h), 0);
}

TEST_F(FormLoading, ReadsEveryFieldOfTheRecords) {
  ObjectSpec button;
  button.text = "Cancel";
  button.hotKey = 'C';
  button.row = 9;
  button.col = 20;
  button.width = 10;
  button.decimals = 0;
  button.attr = 0x70;
  button.focusAttr = 0x7F;
  button.helpScreen = 42;
  button.group = 3;
  button.objectType = 2;
  button.dataType = 6;
  button.id = 2;
  button.window = 77;  // overwritten when loaded
  button.offset = 40000;
  button.length = 2;
  std::vector<ObjectSpec> objects = Fields(1);
  objects.push_back(button);
  WriteApi({FormEntry(objects)});
  const int h = NewWindow();
  ASSERT_EQ(LoadForm("TALLY.API", 1, h), 1);
  ASSERT_EQ(FormObjectCount(h), 2);
  const FormObject* o = FindFormObject(h, 2);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(std::string(o->text, 20), "Cancel" + std::string(14, ' '));
  EXPECT_EQ(o->hotKey, 'C');
  EXPECT_EQ(o->row, 9);
  EXPECT_EQ(o->col, 20);
  EXPECT_EQ(o->width, 10);
  EXPECT_EQ(o->attr, 0x70);
  EXPECT_EQ(o->focusAttr, 0x7F);
  EXPECT_EQ(o->helpScreen, 42);
  EXPECT_EQ(o->group, 3);
  EXPECT_EQ(o->objectType, 2);
  EXPECT_EQ(o->dataType, 6);
  EXPECT_EQ(o->id, 2);
  EXPECT_EQ(o->window, h);
  EXPECT_EQ(o->offset, 40000);
  EXPECT_EQ(o->length, 2);
  EXPECT_EQ(FindFormObject(h, 1)->helpScreen, 101);
}

TEST_F(FormLoading, EntryZeroReadsFromTheFirstByteWithoutSkippingAWord) {
  dir.write("FORM.BIN", FormEntry(Fields(3)));
  const int h = NewWindow();
  ASSERT_EQ(LoadForm("FORM.BIN", 0, h), 1);
  EXPECT_EQ(FormObjectCount(h), 3);
  EXPECT_EQ(FindFormObject(h, 3)->helpScreen, 103);
}

TEST_F(FormLoading, FailedLookupLoadsNothingAndKeepsTheOldObjects) {
  WriteApi({FormEntry(Fields(4)), std::nullopt});
  const int h = NewWindow();
  ASSERT_EQ(LoadForm("TALLY.API", 1, h), 1);
  for (int entry : {2, 3, -1}) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(LoadForm("TALLY.API", entry, h), 1);
    EXPECT_EQ(FormObjectCount(h), 4);
  }
}

TEST_F(FormLoading, FoundEntryFreesTheOldObjectsEvenWhenItHoldsNone) {
  WriteApi({FormEntry(Fields(4)), FormEntry({}), FormEntry(Fields(2, 5))});
  const int h = NewWindow();
  ASSERT_EQ(LoadForm("TALLY.API", 1, h), 1);
  ASSERT_EQ(FormObjectCount(h), 4);
  EXPECT_EQ(LoadForm("TALLY.API", 2, h), 1);
  EXPECT_EQ(FormObjectCount(h), 0);
  EXPECT_EQ(FindFormObject(h, 1), nullptr);
  ASSERT_EQ(LoadForm("TALLY.API", 1, h), 1);
  ASSERT_EQ(LoadForm("TALLY.API", 3, h), 1);
  EXPECT_EQ(FormObjectCount(h), 2);
  EXPECT_EQ(FindFormObject(h, 1)->row, 5);
}

TEST_F(FormLoading, TruncatedFormKeepsOnlyTheWholeRecords) {
  const std::string full = ResourceLibrary({{FormEntry(Fields(3))}});
  struct Case {
    std::size_t cut;  // bytes removed from the end
    int objects;
  };
  for (const Case c : {Case{1, 2}, Case{54, 2}, Case{55, 2}, Case{56, 1}, Case{3 * 55, 0},
                       Case{3 * 55 + 1, 0}, Case{3 * 55 + 4, 0}}) {
    SCOPED_TRACE(c.cut);
    dir.write("TALLY.API", full.substr(0, full.size() - c.cut));
    const int h = NewWindow();
    EXPECT_EQ(LoadForm("TALLY.API", 1, h), 1);
    EXPECT_EQ(FormObjectCount(h), c.objects);
    CloseWindow(h);
  }
}

TEST_F(FormLoading, NegativeObjectCountLoadsNothing) {
  WriteApi({Word(-3) + FormEntry(Fields(3)).substr(2)});
  const int h = NewWindow();
  EXPECT_EQ(LoadForm("TALLY.API", 1, h), 1);
  EXPECT_EQ(FormObjectCount(h), 0);
}

TEST_F(FormLoading, ButtonInResizableWindowIsFatal) {
  for (int type : {2, 8, 10}) {
    SCOPED_TRACE(type);
    std::vector<ObjectSpec> objects = Fields(2);
    objects[1].objectType = type;
    WriteApi({FormEntry(objects)});
    const int h = NewWindow(wflag::Resizable);
    EXPECT_EQ(Fatal([&] { LoadForm("TALLY.API", 1, h); }),
              "Cannot open button in re-sizable window");
    CloseWindow(h);
  }
  // Fields and check boxes are allowed there.
  std::vector<ObjectSpec> objects = Fields(2);
  objects[1].objectType = 3;
  WriteApi({FormEntry(objects)});
  const int h = NewWindow(wflag::Resizable);
  EXPECT_EQ(Fatal([&] { LoadForm("TALLY.API", 1, h); }), "");
  EXPECT_EQ(FormObjectCount(h), 2);
}

TEST_F(FormLoading, RepeatedIdIsFatal) {
  std::vector<ObjectSpec> objects = Fields(4);
  objects[3].id = 3;
  WriteApi({FormEntry(objects)});
  NewWindow();
  const int h = NewWindow();
  ASSERT_EQ(h, 2);
  EXPECT_EQ(Fatal([&] { LoadForm("TALLY.API", 1, h); }), "Button 3 is already in use in Window 2");
}

TEST_F(FormLoading, HundredObjectsInAllWindowsAreTheLimit) {
  WriteApi({FormEntry(Fields(60)), FormEntry(Fields(40))});
  const int first = NewWindow();
  const int second = NewWindow();
  ASSERT_EQ(LoadForm("TALLY.API", 1, first), 1);
  ASSERT_EQ(LoadForm("TALLY.API", 2, second), 1);  // exactly 100
  EXPECT_EQ(FormObjectCount(second), 40);
  const int third = NewWindow();
  EXPECT_EQ(Fatal([&] { LoadForm("TALLY.API", 2, third); }), "Out of handles at button 1 in window 3");
  // Reloading a window frees its own objects first, so it fits again.
  EXPECT_EQ(Fatal([&] { LoadForm("TALLY.API", 2, second); }), "");
  WriteApi({FormEntry(Fields(60)), FormEntry(Fields(41))});
  EXPECT_EQ(Fatal([&] { LoadForm("TALLY.API", 2, second); }),
            "Out of handles at button 41 in window 2");
}

TEST_F(FormLoading, WindowThatDoesNotExistIsFatal) {
  WriteApi({FormEntry(Fields(1))});
  EXPECT_EQ(Fatal([&] { LoadForm("TALLY.API", 1, 7); }), "Window 7 not open");
}

// ---- Menus -------------------------------------------------------------------

class MenuLoading : public testing::HeadlessKit {
 protected:
  TempDir dir;
  // Kinds 1..5 with the given menu bar sets, single menus, words and colour sets.
  void WriteApi(const std::vector<std::optional<std::string>>& bars,
                const std::vector<std::optional<std::string>>& menus,
                const std::vector<std::optional<std::string>>& colours = {}) {
    dir.write("TALLY.API", ResourceLibrary({{}, bars, menus, {Word(7)}, colours}));
  }
  static std::string File() { return "TALLY.API"; }
};

std::string FileMenu() {
  return MenuBlock({129, 0, 'F', "File"}, {{129, 11, 'O', "Open"},
                                           {130, 12, 'A', "Auto save"},
                                           {125, 0, ' ', ""},
                                           {128, 13, 'X', "Exit"}});
}
std::string EditMenu() { return MenuBlock({129, 0, 'E', "Edit"}, {{129, 21, 'C', "Copy"}}); }

TEST_F(MenuLoading, AMissingFileReturnsZero) {
  EXPECT_EQ(LoadMenu("TALLY.API", 1, 0), 0);
  EXPECT_EQ(LoadMenuColours("TALLY.API", 1), 0);
}

TEST_F(MenuLoading, BarSetFillsSlotsOneToMAndTheBarCount) {
  WriteApi({Word(2) + FileMenu() + EditMenu()}, {});
  ASSERT_EQ(LoadMenu(File(), 1, 0), 1);
  EXPECT_EQ(BarMenuCount(), 2);
  const Menu& file = MenuSlot(1);
  EXPECT_EQ(file.itemCount, 4);
  EXPECT_EQ(file.width, 9);
  EXPECT_EQ(file.items[0].text, "File");
  EXPECT_EQ(file.items[0].hotLetter, 'F');
  EXPECT_EQ(file.items[2].state, 130);
  EXPECT_EQ(file.items[2].helpScreen, 12);
  EXPECT_EQ(file.items[2].text, "Auto save");
  EXPECT_EQ(file.items[3].state, 125);
  EXPECT_EQ(file.items[3].text, "");
  EXPECT_EQ(file.items[4].state, 128);
  EXPECT_EQ(file.items[4].hotLetter, 'X');
  EXPECT_EQ(MenuSlot(2).items[0].text, "Edit");
  EXPECT_EQ(MenuSlot(2).items[1].helpScreen, 21);
}

TEST_F(MenuLoading, SingleMenuGoesIntoTheNamedSlot) {
  WriteApi({}, {FileMenu(), EditMenu()});
  ASSERT_EQ(LoadMenu(File(), 2, 10), 1);
  EXPECT_EQ(MenuSlot(10).items[0].text, "Edit");
  EXPECT_EQ(MenuSlot(10).itemCount, 1);
  EXPECT_EQ(BarMenuCount(), 0);
  EXPECT_EQ(MenuSlot(1).itemCount, 0);
}

TEST_F(MenuLoading, SlotOutsideOneToFifteenIsRefused) {
  WriteApi({}, {FileMenu()});
  for (int which : {16, 100, -3}) {
    SCOPED_TRACE(which);
    EXPECT_EQ(LoadMenu(File(), 1, which), 1);
  }
  for (int s = 1; s <= kMenuSlots; ++s) EXPECT_EQ(MenuSlot(s).itemCount, 0);
  EXPECT_EQ(LoadMenu(File(), 1, 15), 1);
  EXPECT_EQ(MenuSlot(15).itemCount, 4);
}

TEST_F(MenuLoading, EntryZeroIsAMenuAtTheStartOfTheFile) {
  dir.write("ONE.MNU", EditMenu());
  ASSERT_EQ(LoadMenu("ONE.MNU", 0, 3), 1);
  EXPECT_EQ(MenuSlot(3).items[1].text, "Copy");
}

TEST_F(MenuLoading, MoreThanTenBarMenusLoadTen) {
  std::string set = Word(12);
  for (int i = 1; i <= 12; ++i) set += MenuBlock({129, 0, 'M', "Menu" + std::to_string(i)}, {});
  WriteApi({set}, {});
  ASSERT_EQ(LoadMenu(File(), 1, 0), 1);
  EXPECT_EQ(BarMenuCount(), 10);
  EXPECT_EQ(MenuSlot(10).items[0].text, "Menu10");
  EXPECT_EQ(MenuSlot(11).items[0].text, "");
}

TEST_F(MenuLoading, MoreThanFifteenItemsKeepFifteenAndTheNextMenuStillReads) {
  std::vector<ItemSpec> items;
  for (int i = 1; i <= 17; ++i) items.push_back({129, i, 'A', "Item" + std::to_string(i)});
  WriteApi({Word(2) + MenuBlock({129, 0, 'B', "Big"}, items) + EditMenu()}, {});
  ASSERT_EQ(LoadMenu(File(), 1, 0), 1);
  EXPECT_EQ(MenuSlot(1).itemCount, 15);
  EXPECT_EQ(MenuSlot(1).items[15].text, "Item15");
  EXPECT_EQ(BarMenuCount(), 2);
  EXPECT_EQ(MenuSlot(2).items[0].text, "Edit");
}

TEST_F(MenuLoading, TruncatedBarSetKeepsTheWholeMenus) {
  const std::string set = Word(2) + FileMenu() + EditMenu();
  for (std::size_t cut : {std::size_t{1}, std::size_t{5}, EditMenu().size() - 1}) {
    SCOPED_TRACE(cut);
    ResetMenus();
    const std::string api = ResourceLibrary({{}, {set}});
    dir.write("TALLY.API", api.substr(0, api.size() - cut));
    EXPECT_EQ(LoadMenu(File(), 1, 0), 1);
    EXPECT_EQ(BarMenuCount(), 1);
    EXPECT_EQ(MenuSlot(1).items[0].text, "File");
    EXPECT_EQ(MenuSlot(2).itemCount, 0);
  }
}

TEST_F(MenuLoading, CorruptItemLengthLoadsNothingIntoTheSlot) {
  std::string bad = EditMenu();
  ByteWriter patch{bad};
  patch.put16(4 + 4, 30000);  // the title's length, far past the end
  WriteApi({}, {patch.bytes});
  EXPECT_EQ(LoadMenu(File(), 1, 4), 1);
  EXPECT_EQ(MenuSlot(4).items[0].text, "");
  patch.put16(4 + 4, -2);
  WriteApi({}, {patch.bytes});
  EXPECT_EQ(LoadMenu(File(), 1, 4), 1);
  EXPECT_EQ(MenuSlot(4).items[0].text, "");
}

TEST_F(MenuLoading, ColourSetAndTheDiscardedWord) {
  ByteWriter colours;
  for (int i = 0; i < 23; ++i) colours.u16(0x10 + i);
  WriteApi({}, {}, {colours.bytes});
  ASSERT_EQ(LoadMenuColours(File(), 1), 1);
  EXPECT_EQ(MenuColour(0), 0x10);
  EXPECT_EQ(MenuColour(16), 0x20);
  EXPECT_EQ(MenuColour(22), 0x26);
  EXPECT_EQ(LoadMenu(File(), 1, -2), 1);  // the word changes nothing
  EXPECT_EQ(MenuColour(3), 0x13);
  // A cut colour set loads nothing.
  ByteWriter other;
  for (int i = 0; i < 23; ++i) other.u16(0x40);
  dir.write("TALLY.API", ResourceLibrary({{}, {}, {}, {}, {other.bytes.substr(0, 45)}}));
  EXPECT_EQ(LoadMenuColours(File(), 1), 1);
  EXPECT_EQ(MenuColour(0), 0x10);
}

TEST_F(MenuLoading, ReadMenuBlockLeavesTheMenuUntouchedWhenCut) {
  const std::string block = FileMenu();
  const auto* data = reinterpret_cast<const std::uint8_t*>(block.data());
  for (std::size_t size = 0; size < block.size(); ++size) {
    ByteReader in{std::span<const std::uint8_t>(data, size)};
    Menu menu;
    menu.itemCount = 99;
    EXPECT_FALSE(ReadMenuBlock(in, menu)) << size;
    EXPECT_EQ(menu.itemCount, 99);
  }
  ByteReader in{std::span<const std::uint8_t>(data, block.size())};
  Menu menu;
  EXPECT_TRUE(ReadMenuBlock(in, menu));
  EXPECT_EQ(in.remaining(), 0u);
}

}  // namespace
}  // namespace tally
