#pragma once
// The names the sources give what the program loads by number (forms,
// numbered screens, menus, colour sets, menu items), and the C++ header of
// their numbers the program is built with.
#include <string>
#include <vector>

#include "tools/tallyres/source_lines.h"

namespace tally::res {

struct NamedNumber {
  std::string name;  // as written: lower-case words joined by '-'
  int number = 0;
  std::string where;
};

// The named items of one menu bar (menu x 100 + item, the value a choice
// reports) or one pop-up menu (the item's position), under the menu's name.
struct NamedItems {
  std::string menu;
  std::vector<NamedNumber> items;
};

struct ResourceNames {
  std::vector<NamedNumber> forms, screens, menuBars, popUps, colourSets;
  // Help pages the program shows by itself rather than through an object's
  // or a menu item's help (a list's F1); only these have a name.
  std::vector<NamedNumber> helpPages;
  std::vector<NamedItems> barCommands, popUpItems;
};

// The word after `name`: lower-case letters and digits in words joined by
// '-', starting with a letter; fails otherwise.
std::string CheckedName(const SourceLine& line, const std::string& word);
// Adds a name to a kind; a name given twice in one kind fails.
void AddName(std::vector<NamedNumber>& kind, const std::string& where, const std::string& name, int number);

// "sort-key" as SortKey.
std::string CamelName(const std::string& name);
// The header: kSearchForm, kKeysScreen, kVideoBrowseHelpPage, kVideoMenuBar,
// kMainMenu, kStandardMenuColours, and namespaces video_command and
// main_menu_item.
std::string ResourceIdsHeader(const ResourceNames& names);

}  // namespace tally::res
