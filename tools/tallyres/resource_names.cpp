/*
 * Gathers the names that sources give to numbered resources and turns them into the text of a C++
 * header. CheckedName tests a word, AddName stores it with its number, and ResourceIdsHeader reads
 * the filled lists without changing them. The first two refuse bad or repeated names through Fail,
 * which throws; the header writer checks nothing itself and relies on that.
 */
#include "tools/tallyres/resource_names.h"

#include <algorithm>
#include <sstream>

#include "tools/tallyres/build_error.h"

namespace tally::res {

namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A '-' cannot stand in a C++ identifier, so the menu "file-list" gives file_list.
std::string SnakeName(const std::string& name) {
  std::string snake = name;
  std::replace(snake.begin(), snake.end(), '-', '_');
  return snake;
}

void WriteConstants(std::ostringstream& out, const char* comment, const std::vector<NamedNumber>& kind,
                    const std::string& suffix) {
  // An empty kind leaves out its heading too.
  if (kind.empty()) return;
  out << "\n// " << comment << "\n";
  // The caller's list is const, so a copy is sorted; the constants come out in number order
  // whatever the order of the sources.
  std::vector<NamedNumber> sorted = kind;
  std::sort(sorted.begin(), sorted.end(), [](const NamedNumber& a, const NamedNumber& b) { return a.number < b.number; });
  for (const NamedNumber& n : sorted)
    out << "inline constexpr int k" << CamelName(n.name) << suffix << " = " << n.number << ";\n";
}

void WriteItems(std::ostringstream& out, const char* comment, const std::vector<NamedItems>& menus,
                const std::string& suffix) {
  for (const NamedItems& menu : menus) {
    // A menu without named items gets no namespace; in the others the items keep the order they
    // were added in.
    if (menu.items.empty()) continue;
    out << "\n// " << comment << "\nnamespace " << SnakeName(menu.menu) << suffix << " {\n";
    for (const NamedNumber& n : menu.items)
      out << "inline constexpr int " << CamelName(n.name) << " = " << n.number << ";\n";
    out << "}  // namespace " << SnakeName(menu.menu) << suffix << "\n";
  }
}

}  // namespace

std::string CheckedName(const SourceLine& line, const std::string& word) {
  bool ok = !word.empty() && IsLower(word.front()) && word.back() != '-';
  // word[i - 1] is not read at i = 0, because the loop runs only when the first character is a
  // letter. "sort--key" fails at the second '-', "sort-" already at the test of the last
  // character.
  for (std::size_t i = 0; ok && i < word.size(); ++i) {
    const char c = word[i];
    ok = IsLower(c) || IsDigit(c) || (c == '-' && word[i - 1] != '-');
  }
  if (!ok) Fail(line.where(), "a name is lower-case words of letters and digits joined by '-': " + word);
  return word;
}

void AddName(std::vector<NamedNumber>& kind, const std::string& where, const std::string& name, int number) {
  // Only the name must be unique in its kind; two names may share a number.
  for (const NamedNumber& n : kind)
    if (n.name == name) Fail(where, "the name " + name + " is given twice (also " + n.where + ")");
  kind.push_back({.name = name, .number = number, .where = where});
}

std::string CamelName(const std::string& name) {
  std::string camel;
  bool start = true;
  for (const char c : name) {
    if (c == '-') {
      start = true;
      continue;
    }
    // A digit also clears start, so "top-10x" gives Top10x.
    camel += start && IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
    start = false;
  }
  return camel;
}

std::string ResourceIdsHeader(const ResourceNames& names) {
  std::ostringstream out;
  out << "#pragma once\n"
         "// The numbers of what the program loads from TALLY.API and TALLY.HLP, by\n"
         "// the names the resource sources give them. Written by tallyres from\n"
         "// resources/; change the sources, not this file.\n"
         "namespace tally {\n";
  // The suffixes keep kinds apart: a form and a pop-up menu both named "main" give kMainForm and
  // kMainMenu.
  WriteConstants(out, "Forms of TALLY.API.", names.forms, "Form");
  WriteConstants(out, "Numbered screens of TALLY.HLP.", names.screens, "Screen");
  WriteConstants(out, "Help pages of TALLY.HLP the program shows by itself.", names.helpPages, "HelpPage");
  WriteConstants(out, "Menu bars of TALLY.API.", names.menuBars, "MenuBar");
  WriteConstants(out, "Pop-up menus of TALLY.API.", names.popUps, "Menu");
  WriteConstants(out, "Menu colour sets of TALLY.API.", names.colourSets, "MenuColours");
  WriteItems(out, "What a choice on the menu bar reports: menu x 100 + item.", names.barCommands, "_command");
  WriteItems(out, "The positions of the pop-up menu's items.", names.popUpItems, "_menu_item");
  out << "\n}  // namespace tally\n";
  return out.str();
}

}  // namespace tally::res
