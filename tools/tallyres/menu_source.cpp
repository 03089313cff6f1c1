// Menu bars, pop-up menus and menu colour sets. Items carry their numbers in
// the source, so the value a choice reports (menu x 100 + item) can be read
// off the file.
#include <cctype>
#include <set>

#include "tools/tallyres/build_error.h"
#include "tools/tallyres/object_kinds.h"
#include "tools/tallyres/resource_sources.h"

namespace tally::res {

namespace {

// Counts the items without the title, which takes a place of its own in the menu's list.
constexpr int kMaxItems = 15;
constexpr int kMaxBarMenus = 10;
constexpr int kScreenCols = 80;

// The cast is needed because CP437 characters above 127 can be negative as plain char, which
// toupper does not accept.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// What a menu line's name is for.
enum class Naming { Item, BarMenu, PopUp };

// "TEXT" [hot L] [help T] [name N] from word k on; the text is optional for
// states without one.
ApiMenuItem ParseItemTail(const SourceLine& line, std::size_t k, int state, Naming naming, const SourceContext& context) {
  const std::vector<std::string>& w = line.words;
  ApiMenuItem item;
  item.state = state;
  // For a blank, shade or separator a text is accepted but not required.
  if (k < w.size() && IsQuoted(w[k])) {
    item.text = ToCp437(line, Unquote(line, w[k]));
    ++k;
  } else if (ItemStateHasText(state)) {
    Fail(line.where(), "the item needs its text in quotes");
  }
  bool help = false;
  for (; k < w.size(); ++k) {
    // Each option needs a word after it, so a trailing 'hot' falls through to the unknown word
    // message. An option given twice keeps its last value.
    if (w[k] == "hot" && k + 1 < w.size()) {
      const std::string hot = ToCp437(line, w[++k]);
      // The length is taken after conversion, so it counts CP437 characters and not the bytes of
      // the source.
      if (hot.size() != 1) Fail(line.where(), "a hot letter is one character: " + w[k]);
      item.hotLetter = hot[0];
    } else if (w[k] == "help" && k + 1 < w.size()) {
      item.helpScreen = ResolveHelp(line, w[++k], context);
      help = true;
    } else if (w[k] == "name" && k + 1 < w.size()) {
      if (naming == Naming::BarMenu) Fail(line.where(), "a menu of a bar takes no name: its items and the bar do");
      item.name = CheckedName(line, w[++k]);
    } else {
      Fail(line.where(), "unknown word " + w[k] + " (hot, help, name)");
    }
  }
  // The limit is 80 - 4 = 76 characters.
  if (item.text.size() > static_cast<std::size_t>(kScreenCols - 4))
    Fail(line.where(), "the text is longer than a menu can show");
  // A space stands for no hot letter. The search ignores case, so 'hot x' is found in "Exit".
  if (item.hotLetter != ' ') {
    std::string upper;
    for (const char c : item.text) upper += Upper(c);
    if (upper.find(Upper(item.hotLetter)) == std::string::npos)
      Fail(line.where(), std::string("hot letter ") + item.hotLetter + " is not in the text");
  }
  // States 129 (item) and 130 (checked) can be chosen; 125 to 128 are only displayed. Menu titles
  // are parsed as state 129, so they need a hot letter and a help topic as well.
  if (state >= 129 && item.hotLetter == ' ') Fail(line.where(), "a selectable item needs a hot letter");
  if (state >= 129 && !help) Fail(line.where(), "a selectable item needs 'help TOPIC'");
  // The name rules depend on the line: a pop-up's title carries the name of the whole menu, a bar
  // menu's title was refused one above, and an item has one exactly when it can be chosen.
  if (naming == Naming::PopUp && item.name.empty()) Fail(line.where(), "a pop-up menu needs a 'name'");
  if (naming == Naming::Item && state >= 129 && item.name.empty())
    Fail(line.where(), "a selectable item needs a 'name' for the program to know it by");
  if (naming == Naming::Item && state < 129 && !item.name.empty())
    Fail(line.where(), "only selectable items take a name");
  return item;
}

// The items of one menu up to its 'end'; i is on the menu's head line. The
// named items go to `names` as base + their position.
ApiMenu ParseMenuBody(const std::vector<SourceLine>& lines, std::size_t& i, ApiMenuItem title,
                      const SourceContext& context, NamedItems& names, int base) {
  const SourceLine& head = lines[i];
  ApiMenu menu;
  // The title takes index 0, so item n sits at index n and the list's size is always the number
  // expected next.
  menu.items.push_back(title);
  std::set<char> hot;
  for (++i; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    const std::vector<std::string>& w = line.words;
    // Returns with i still on the 'end' line; stepping past it is left to the caller. Each line
    // must hold at least one word, as w[0] is read unchecked.
    if (w[0] == "end" && w.size() == 1) {
      if (menu.items.size() > static_cast<std::size_t>(kMaxItems) + 1)
        Fail(head.where(), "a menu holds at most 15 items");
      return menu;
    }
    const int state = ItemStateOfWord(w[0]);
    if (state == 0) Fail(line.where(), "unknown item kind " + w[0] + " (item, checked, shown, blank, shade, separator)");
    if (w.size() < 2) Fail(line.where(), "the item needs its number");
    const long number = ParseNumber(line, w[1]);
    // Numbers must run 1, 2, 3 without gaps. After the title and two items the size is 3, so only
    // item 3 is accepted.
    if (number != static_cast<long>(menu.items.size()))
      Fail(line.where(), "item " + w[1] + " where item " + std::to_string(menu.items.size()) + " comes next");
    ApiMenuItem item = ParseItemTail(line, 2, state, Naming::Item, context);
    // The stored value is the one a choice reports: item 4 of the bar's menu 3 has base 300 and
    // becomes 304, while in a pop-up, with base 0, it stays 4.
    if (!item.name.empty()) AddName(names.items, line.where(), item.name, base + static_cast<int>(number));
    if (item.state >= 129) {
      // Letters are compared in upper case, so 'a' and 'A' clash. Items that cannot be chosen may
      // repeat a letter.
      if (!hot.insert(Upper(item.hotLetter)).second)
        Fail(line.where(), std::string("hot letter ") + item.hotLetter + " is used twice in this menu");
    }
    menu.items.push_back(item);
  }
  Fail(head.where(), "the menu has no 'end'");
}

ApiMenuItem ParseTitle(const SourceLine& line, std::size_t k, Naming naming, const SourceContext& context) {
  ApiMenuItem title = ParseItemTail(line, k, 129, naming, context);
  if (title.text.empty()) Fail(line.where(), "a menu needs a title");
  return title;
}

}  // namespace

// Handles one block per turn, and each branch must leave i on the line after the block's 'end', or
// the next turn would take that 'end' for a head line. Entries are added to the caller's library,
// so a number repeated in a second file is caught too. Without context.names the blocks are still
// checked and stored, but their names are not recorded.
void ParseMenus(const std::vector<SourceLine>& lines, const SourceContext& context, ApiLibrary& library) {
  std::size_t i = 0;
  while (i < lines.size()) {
    const SourceLine& head = lines[i];
    const std::vector<std::string>& w = head.words;
    if (w[0] == "menubar") {
      if (w.size() != 4 || w[2] != "name") Fail(head.where(), "expected 'menubar NUMBER name NAME', found: " + head.raw);
      const int entry = static_cast<int>(ParseNumberIn(head, w[1], 1, 999));
      if (library.menuBars.count(entry)) Fail(head.where(), "menu bar " + w[1] + " is defined twice");
      // One list serves the whole bar: each ParseMenuBody call below adds its items to it.
      NamedItems commands{CheckedName(head, w[3]), {}};
      std::vector<ApiMenu> bar;
      std::set<char> hot;
      // Two columns to begin with, then each title's length plus two: "File" and "Edit" need 2 + 6
      // + 6 = 14.
      int barWidth = 2;
      bool closed = false;
      for (++i; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        // This can only be the bar's own 'end', since ParseMenuBody consumes those of the menus.
        if (line.words[0] == "end" && line.words.size() == 1) {
          closed = true;
          // The break skips the loop's own increment, so i is moved past 'end' here.
          ++i;
          break;
        }
        if (line.words[0] != "menu" || line.words.size() < 3)
          Fail(line.where(), "expected 'menu NUMBER \"TITLE\" hot L help T' or 'end'");
        const long number = ParseNumber(line, line.words[1]);
        if (number != static_cast<long>(bar.size()) + 1)
          Fail(line.where(), "menu " + line.words[1] + " where menu " + std::to_string(bar.size() + 1) + " comes next");
        ApiMenuItem title = ParseTitle(line, 2, Naming::BarMenu, context);
        if (!hot.insert(Upper(title.hotLetter)).second)
          Fail(line.where(), std::string("hot letter ") + title.hotLetter + " is used twice on the bar");
        barWidth += static_cast<int>(title.text.size()) + 2;
        // i goes in on the 'menu' line and comes back on that menu's 'end'; the loop's increment
        // then reaches the next menu.
        bar.push_back(ParseMenuBody(lines, i, title, context, commands, static_cast<int>(number) * 100));
      }
      if (!closed) Fail(head.where(), "the menu bar has no 'end'");
      if (bar.empty() || bar.size() > static_cast<std::size_t>(kMaxBarMenus))
        Fail(head.where(), "a menu bar holds 1 to 10 menus");
      if (barWidth > kScreenCols) Fail(head.where(), "the titles do not fit on the 80 columns of the bar");
      library.menuBars[entry] = bar;
      if (context.names) {
        AddName(context.names->menuBars, head.where(), commands.menu, entry);
        // The move comes last because the line before still reads commands.menu.
        context.names->barCommands.push_back(std::move(commands));
      }
    } else if (w[0] == "popup" && w.size() >= 3) {
      const int entry = static_cast<int>(ParseNumberIn(head, w[1], 1, 999));
      if (library.menus.count(entry)) Fail(head.where(), "pop-up menu " + w[1] + " is defined twice");
      ApiMenuItem title = ParseTitle(head, 2, Naming::PopUp, context);
      NamedItems items{title.name, {}};
      library.menus[entry] = ParseMenuBody(lines, i, title, context, items, 0);
      if (context.names) {
        AddName(context.names->popUps, head.where(), items.menu, entry);
        context.names->popUpItems.push_back(std::move(items));
      }
      // ParseMenuBody stopped on the pop-up's 'end'.
      ++i;
    } else if (w[0] == "colours") {
      if (w.size() != 4 || w[2] != "name") Fail(head.where(), "expected 'colours NUMBER name NAME', found: " + head.raw);
      const int entry = static_cast<int>(ParseNumberIn(head, w[1], 1, 999));
      if (library.colourSets.count(entry)) Fail(head.where(), "colour set " + w[1] + " is defined twice");
      if (context.names) AddName(context.names->colourSets, head.where(), CheckedName(head, w[3]), entry);
      // Only words 0 to 16 have names in the source; the other six stay 0.
      std::array<std::int16_t, 23> words{};
      std::set<int> given;
      bool closed = false;
      for (++i; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        if (line.words[0] == "end" && line.words.size() == 1) {
          closed = true;
          ++i;
          break;
        }
        const int word = MenuColourOfName(line.words[0]);
        if (word < 0 || line.words.size() != 2) Fail(line.where(), "unknown menu colour: " + line.raw);
        // Indexes into the colour name table: 13 and 15 are the two borders, 14 and 16 the two
        // shadows. They take 0 to 31 and 0 to 3, the ranges PackStyle's border and shadow bits can
        // hold; the other words take 0 to 255. Reordering the names means changing these numbers.
        const bool isStyle = word == 13 || word == 15;
        const bool isShadow = word == 14 || word == 16;
        words[static_cast<std::size_t>(word)] = static_cast<std::int16_t>(
            ParseNumberIn(line, line.words[1], 0, isStyle ? 31 : isShadow ? 3 : 255));
        if (!given.insert(word).second) Fail(line.where(), line.words[0] + " is given twice");
      }
      if (!closed) Fail(head.where(), "the colour set has no 'end'");
      // Nothing is defaulted: a set must give all 17 colours, and the first one lacking is
      // reported.
      for (int word = 0; word < kMenuColourNames; ++word)
        if (!given.count(word)) Fail(head.where(), std::string("the colour set lacks ") + MenuColourName(word));
      library.colourSets[entry] = words;
    } else {
      Fail(head.where(), "expected 'menubar N name NAME', 'popup N \"TITLE\" ...' or 'colours N name NAME', found: " + head.raw);
    }
  }
}

}  // namespace tally::res
