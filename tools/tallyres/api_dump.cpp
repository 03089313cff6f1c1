// TALLY.API back as text in the style of the sources: offsets and lengths
// stand where the sources name record fields, help numbers where they name
// topics.
#include <sstream>

#include "tools/tallyres/api_library.h"
#include "tools/tallyres/object_kinds.h"
#include "tools/tallyres/source_lines.h"

namespace tally::res {

namespace {

// Renders a decoded library as one string for people to read: DumpApi writes a summary line, then
// forms, menu bars, single menus and colour sets in turn, each group in ascending entry number.
// The helpers return or append pieces of a line and keep no state of their own. Text is converted
// from code page 437 on the way out, with quotes and backslashes escaped.
std::string Quoted(const std::string& cp437) {
  std::string out = "\"";
  for (const char c : FromCp437(cp437)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The text field has a fixed size and need not end in a NUL, so the whole array is copied first
// and the blanks and NULs are then taken off its end; a field of padding alone gives an empty
// string.
std::string Caption(const FormObject& o) {
  std::string text(o.text, sizeof o.text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::string Hot(char c) {
  if (c == ' ' || c == '\0') return "";
  return std::string(" hot ") + FromCp437(std::string(1, c));
}

void DumpMenu(std::ostringstream& out, const ApiMenu& menu, const std::string& indent) {
  for (std::size_t i = 1; i < menu.items.size(); ++i) {
    const ApiMenuItem& item = menu.items[i];
    out << indent << ItemStateWord(item.state) << ' ' << i;
    // Text on an item whose state normally has none is still printed, so stray bytes in a record
    // show up.
    if (ItemStateHasText(item.state) || !item.text.empty()) out << ' ' << Quoted(item.text);
    out << Hot(item.hotLetter);
    if (item.helpScreen != 0) out << " help " << item.helpScreen;
    out << '\n';
  }
}

std::string MenuHead(const ApiMenu& menu) {
  // Item 0 holds the title, which is why DumpMenu starts at 1; at() throws std::out_of_range for a
  // menu without items.
  const ApiMenuItem& title = menu.items.at(0);
  std::string out = Quoted(title.text) + Hot(title.hotLetter);
  if (title.helpScreen != 0) out += " help " + std::to_string(title.helpScreen);
  return out + "   # width " + std::to_string(menu.width());
}

}  // namespace

std::string DumpApi(const ApiLibrary& lib) {
  std::ostringstream out;
  out << "# " << lib.forms.size() << " forms, " << lib.menuBars.size() << " menu bars, " << lib.menus.size()
      << " menus, " << lib.colourSets.size() << " menu colour sets\n";
  for (const auto& [entry, form] : lib.forms) {
    out << "\nform " << entry << "   # " << form.objects.size() << " objects\n";
    for (const FormObject& o : form.objects) {
      out << "  " << ObjectKindWord(o.objectType) << ' ' << o.id;
      // These five object types are printed without a caption, even when their text field is
      // filled.
      if (o.objectType != 1 && o.objectType != 5 && o.objectType != 6 && o.objectType != 7 && o.objectType != 9)
        out << ' ' << Quoted(Caption(o));
      out << " at " << o.row << ' ' << o.col << " width " << o.width;
      if (o.decimals != 0) out << " decimals " << o.decimals;
      out << " type " << o.dataType << " offset " << o.offset << " length " << o.length;
      if (o.group != 0) out << " group " << o.group;
      out << Hot(o.hotKey) << " colour " << Hex(o.attr) << " focus " << Hex(o.focusAttr);
      // The value left out here is 1, not 0, so an object with active 0 does show it.
      if (o.active != 1) out << " active " << o.active;
      if (o.listTop != 0) out << " top " << o.listTop;
      out << " help " << o.helpScreen << '\n';
    }
    out << "end\n";
  }
  for (const auto& [entry, bar] : lib.menuBars) {
    out << "\nmenubar " << entry << '\n';
    int number = 0;
    for (const ApiMenu& menu : bar) {
      out << "  menu " << ++number << ' ' << MenuHead(menu) << '\n';
      DumpMenu(out, menu, "    ");
      out << "  end\n";
    }
    out << "end\n";
  }
  for (const auto& [entry, menu] : lib.menus) {
    out << "\npopup " << entry << ' ' << MenuHead(menu) << '\n';
    DumpMenu(out, menu, "  ");
    out << "end\n";
  }
  for (const auto& [entry, words] : lib.colourSets) {
    out << "\ncolours " << entry << '\n';
    for (int w = 0; w < kMenuColourNames; ++w)
      out << "  " << MenuColourName(w) << ' '
          << (w >= 13 ? std::to_string(words[static_cast<std::size_t>(w)]) : Hex(words[static_cast<std::size_t>(w)]))
          << '\n';
    // Words past the named ones appear as # lines, and only when nonzero; 23 is the length of the
    // array DecodeApi fills.
    for (int w = kMenuColourNames; w < 23; ++w)
      if (words[static_cast<std::size_t>(w)] != 0) out << "  # word " << w << ' ' << Hex(words[static_cast<std::size_t>(w)]) << '\n';
    out << "end\n";
  }
  return out.str();
}

}  // namespace tally::res
