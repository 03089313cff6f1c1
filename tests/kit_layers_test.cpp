// The window kit's folders form a line: each includes only its own headers
// and those of the layers below it. The link check of each layer's library
// catches a call upwards; this catches a header used upwards, which links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "tests/support/temp_dir.h"

namespace tally {
namespace {

const std::map<std::string, int>& LayerRanks() {
  static const std::map<std::string, int> ranks = {
      {"terminal", 1}, {"windows", 2}, {"resources", 3}, {"forms", 4},
      {"menus", 5},    {"events", 6},  {"dialogs", 7},
  };
  return ranks;
}

TEST(KitLayers, NoFolderIncludesALayerAboveIt) {
  const std::filesystem::path ui = testing::SourceDir() / "ui";
  const std::regex include(R"re(^\s*#\s*include\s+"ui/([a-z_]+)/)re");
  int files = 0;
  for (const auto& [layer, rank] : LayerRanks()) {
    ASSERT_TRUE(std::filesystem::is_directory(ui / layer)) << layer;
    for (const auto& entry : std::filesystem::directory_iterator(ui / layer)) {
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const auto used = LayerRanks().find(m[1].str());
        ASSERT_NE(used, LayerRanks().end()) << entry.path() << ": " << line;
        EXPECT_LE(used->second, rank) << entry.path().filename().string() << " in ui/" << layer
                                      << " includes a layer above it: " << line;
      }
    }
  }
  EXPECT_GT(files, 40);  // the walk found the kit's sources
}

}  // namespace
}  // namespace tally
