#pragma once
// A fresh temporary directory that becomes the current directory for one
// test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <vector>

namespace tally::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file in the directory (binary, exactly the bytes given).
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The names in a directory, in byte order.
std::vector<std::string> NamesIn(const std::filesystem::path& dir);

// Where the build staged tally, TALLY.API and TALLY.HLP.
std::filesystem::path StageDir();
// The staged TALLY.API and TALLY.HLP into the directory, for the kit to load.
void CopyStagedResources(const TempDir& dir);
std::filesystem::path SourceDir();

}  // namespace tally::testing
