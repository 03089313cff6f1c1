// The window kit's folders form a line: each includes only its own headers,
// those of the layers below it and the platform's. The link check of each
// layer's library catches a call upwards; this catches a header used
// upwards, which links: a layer above, `ui/kit.h` (all of them), the
// program's folders, or a path that climbs out of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, int>& LayerRanks() {
  static const std::map<std::string, int> ranks = {
      {"terminal", 1}, {"windows", 2}, {"resources", 3}, {"forms", 4},
      {"menus", 5},    {"events", 6},  {"dialogs", 7},
  };
  return ranks;
}

// Why a file of `layer` may not include `path`; empty when it may.
std::string IncludeFault(const std::string& layer, const std::string& path) {
  if (path.starts_with("platform/")) return {};
  if (path.find('/') == std::string::npos) {
    if (fs::exists(testing::SourceDir() / "ui" / layer / path)) return {};
    return "names no header of its own folder";
  }
  static const std::regex kitLayer(R"(^ui/([a-z_]+)/[^/]+$)");
  std::smatch m;
  if (!std::regex_match(path, m, kitLayer)) return "is neither a kit layer's header nor the platform's";
  const auto used = LayerRanks().find(m[1].str());
  if (used == LayerRanks().end()) return "is in no layer of the kit";
  if (used->second > LayerRanks().at(layer)) return "is a layer above it";
  return {};
}

TEST(KitLayers, TheRuleRefusesEachWayUpwards) {
  struct Case {
    const char* layer;
    const char* path;
    bool allowed;
  };
  const Case cases[] = {
      {"forms", "ui/forms/form_state.h", true},
      {"forms", "ui/terminal/cell.h", true},
      {"forms", "platform/failure.h", true},
      {"forms", "form_state.h", true},
      {"forms", "ui/menus/menus.h", false},
      {"windows", "ui/dialogs/dialog_box.h", false},
      {"forms", "ui/kit.h", false},
      {"forms", "shell/services/shell_state.h", false},
      {"forms", "../menus/menus.h", false},
      {"forms", "ui/unknown/x.h", false},
      {"forms", "menus.h", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IncludeFault(c.layer, c.path).empty(), c.allowed) << c.layer << " including " << c.path;
}

// Calls `use(file, included)` for each quoted include of the files below
// `folder`; returns how many it met.
template <class Use>
int ForEachInclude(const fs::path& folder, Use use) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  int includes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      ++includes;
      use(entry.path(), m[1].str());
    }
  }
  return includes;
}

TEST(KitLayers, NoFolderIncludesALayerAboveIt) {
  const fs::path ui = testing::SourceDir() / "ui";
  int includes = 0;
  for (const auto& [layer, rank] : LayerRanks()) {
    ASSERT_TRUE(fs::is_directory(ui / layer)) << layer;
    includes += ForEachInclude(ui / layer, [&](const fs::path& file, const std::string& path) {
      const std::string fault = IncludeFault(layer, path);
      EXPECT_TRUE(fault.empty()) << fs::relative(file, ui).string() << ": " << path << " " << fault;
    });
  }
  EXPECT_GT(includes, 100);  // the walk read the kit's sources
}

// The program reaches the kit through its public headers only: a layer's
// internals, slots and state are the kit's own.
TEST(KitLayers, TheProgramIncludesNoInternalsOfTheKit) {
  const std::regex internal(R"(^ui/.*_(internals|slots|state)\.h$)");
  int includes = 0;
  for (const char* folder : {"shell", "collection", "fields", "video", "audio", "inventory", "output", "platform"}) {
    includes += ForEachInclude(testing::SourceDir() / folder, [&](const fs::path& file, const std::string& path) {
      EXPECT_FALSE(std::regex_search(path, internal))
          << fs::relative(file, testing::SourceDir()).string() << ": " << path;
    });
  }
  EXPECT_GT(includes, 30);  // the walk read the program's sources
}

}  // namespace
}  // namespace tally
