#pragma once
// The parsers of the resource sources: screens and help pages, forms, menus.
#include <map>
#include <string>
#include <vector>

#include "tools/tallyres/api_library.h"
#include "tools/tallyres/help_library.h"
#include "tools/tallyres/resource_names.h"
#include "tools/tallyres/source_lines.h"

namespace tally::res {

struct ScreenSource {
  int number = -1;    // -1 for a named help page, numbered later
  std::string where;  // file:line of its first statement
  std::string name;   // a numbered screen's name; a page's when the program shows it by number
  HelpScreen screen;
};

// All the screens of one file, in order.
std::vector<ScreenSource> ParseScreens(const std::vector<SourceLine>& lines);

// What the forms and menus are checked against.
struct SourceContext {
  std::map<std::string, int> topics;      // help page name -> screen number
  const HelpLibrary* screens = nullptr;   // for placing a form's objects on its background
  std::vector<std::string>* warnings = nullptr;
  std::vector<std::string>* references = nullptr;  // every topic named, for the checks
  ResourceNames* names = nullptr;  // the names of forms, menus and menu items
};

// Form and menu files add their entries to the library; a second entry of
// the same kind and number fails.
void ParseForms(const std::vector<SourceLine>& lines, const SourceContext& context, ApiLibrary& library);
void ParseMenus(const std::vector<SourceLine>& lines, const SourceContext& context, ApiLibrary& library);

// The help number of a `help` word: a number, or a topic (a warning and
// screen 0 while its page does not exist).
int ResolveHelp(const SourceLine& line, const std::string& word, const SourceContext& context);

}  // namespace tally::res
