// Menu bars, single menus and the menu colour set from TALLY.API.
#include <vector>

#include "platform/dos_files.h"
#include "platform/resource_files.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"
#include "ui/resources/resource_file.h"

namespace tally {

namespace {

constexpr int kColourWords = 23;
constexpr int kWidestItemText = 76;  // a pull-down is width + 4 columns on an 80-column screen

// Reads one record: state, help screen, hot letter, text length, text. The length is checked
// against the bytes left before the string is sized. On failure the item may be partly filled.
bool ReadItem(ByteReader& in, MenuItem& item) {
  item.state = in.u8();
  item.helpScreen = in.i16();
  item.hotLetter = static_cast<char>(in.u8());
  const int length = in.i16();
  if (!in.ok() || length < 0 || !in.has(static_cast<std::size_t>(length))) return false;
  item.text.assign(length, ' ');
  in.take(item.text.data(), static_cast<std::size_t>(length));
  return true;
}

int WhichKind(int which) {
  if (which == -2) return reskind::Word;
  if (which == -1) return reskind::MenuColours;
  if (which == 0) return reskind::MenuBar;
  return reskind::Menu;
}

}  // namespace

// Builds a local menu and moves it to out only when it is whole, so a failed read leaves out as it
// was.
bool ReadMenuBlock(ByteReader& in, Menu& out) {
  const int itemCount = in.i16();
  const int width = in.i16();
  if (!in.ok() || itemCount < 0) return false;
  Menu menu;
  menu.itemCount = itemCount < kMenuItems ? itemCount : kMenuItems;
  menu.width = width < 0 ? 0 : (width > kWidestItemText ? kWidestItemText : width);
  MenuItem spare;
  for (int i = 0; i <= itemCount; ++i) {
    // Items past the last slot are still read, into spare, so that the reader stops at the next
    // menu: a count of 20 reads 21 records with the title and keeps 0 to 15.
    MenuItem& item = i <= kMenuItems ? menu.items[i] : spare;
    if (!ReadItem(in, item)) return false;
  }
  out = std::move(menu);
  return true;
}

// Returns 0 only when the file's bytes cannot be had; an unknown entry, a which out of range or a
// cut-off block still gives 1.
int LoadMenu(const std::string& fileName, int entry, int which) {
  const auto file = ResourceBytes(fileName);
  if (file == nullptr) return 0;
  if (which < -2 || which > kMenuSlots) return 1;
  const std::vector<std::uint8_t>& bytes = *file;
  const std::int64_t start = LookUpEntry(bytes, WhichKind(which), entry);
  if (start < 0) return 1;
  ByteReader in{bytes};
  in.seek(static_cast<std::uint64_t>(start));
  if (which == -2) {
    in.u16();  // read and discarded
  } else if (which == -1) {
    std::int16_t words[kColourWords];
    for (std::int16_t& w : words) w = in.i16();
    // The colours are applied only after every word was read, never in part.
    if (in.ok()) SetMenuColours(words);
  } else if (which == 0) {
    int menus = in.i16();
    if (in.ok()) {
      if (menus > kMaxBarMenus) menus = kMaxBarMenus;
      int loaded = 0;
      for (int m = 1; m <= menus; ++m) {
        Menu menu;
        if (!ReadMenuBlock(in, menu)) break;  // keep the menus that were whole
        // The bar uses the same slots as single menus, from 1 up, so loading it replaces whatever
        // those slots held.
        MenuSlot(m) = std::move(menu);
        loaded = m;
      }
      SetBarMenuCount(loaded);
    }
  } else {
    Menu menu;
    if (ReadMenuBlock(in, menu)) MenuSlot(which) = std::move(menu);
  }
  return 1;
}

int LoadMenuColours(const std::string& fileName, int entry) { return LoadMenu(fileName, entry, -1); }

}  // namespace tally
