#pragma once
// A whole build: every source of the resources folder into TALLY.API,
// TALLY.HLP and the manuals.
#include <map>
#include <string>
#include <vector>

#include "tools/tallyres/api_library.h"
#include "tools/tallyres/help_library.h"
#include "tools/tallyres/resource_names.h"

namespace tally::res {

struct Manual {
  std::string name;   // "TLUSER.DOC"
  std::string bytes;  // code page 437, CR LF
};

struct BuildResult {
  ApiLibrary api;
  HelpLibrary hlp;
  std::map<std::string, int> topics;   // help page -> screen number
  std::vector<std::string> references; // every topic named by a form or menu
  std::vector<std::string> warnings;
  std::vector<Manual> manuals;
  ResourceNames names;
};

// Fails with BuildError on the first error in any source.
BuildResult CompileSources(const std::string& sourceDir);
// Writes OUT/TALLY.API, OUT/TALLY.HLP and OUT/<NAME>.DOC.
void WriteOutputs(const BuildResult& result, const std::string& outDir);
// Writes the header of resource numbers; a file that already says the same
// is left as it is, so what includes it is not built again.
void WriteIdsHeader(const BuildResult& result, const std::string& path);

// One manual: UTF-8 text lines to code page 437 with CR LF.
Manual ConvertManual(const std::string& path, const std::string& text);

}  // namespace tally::res
