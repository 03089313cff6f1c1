/*
 * Gives a test a directory of its own and makes it the working directory, so files opened by bare
 * name land there. The working directory belongs to the whole process, so nested objects must end
 * in reverse order of creation.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tally::testing {

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "tally-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  // The error_code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // A test may have taken write permission away, which would stop the removal.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CopyStagedResources(const TempDir& dir) {
  for (const char* name : {"TALLY.API", "TALLY.HLP"})
    std::filesystem::copy_file(StageDir() / name, dir.path() / name);
}

std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  // directory_iterator gives no particular order.
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::path StageDir() { return TALLY_STAGE_DIR; }
std::filesystem::path SourceDir() { return TALLY_SOURCE_DIR; }

}  // namespace tally::testing
