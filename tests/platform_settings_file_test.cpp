// Where an installed tally keeps what it cannot keep beside itself: the
// resource files in its data directory, the settings in the user's file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/resource_files.h"
#include "platform/settings_file.h"
#include "tests/support/failure_code.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using testing::FailureCode;
using testing::TempDir;

// Sets or removes an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

TrailerBytes Settings(const std::string& text) {
  TrailerBytes t{};
  for (std::size_t i = 0; i < t.size() && i < text.size(); ++i) t[i] = text[i];
  return t;
}

TEST(ResourceFiles, CurrentDirectoryFirstThenTheDataDirectory) {
  TempDir dir;
  fs::create_directory(dir.path() / "data");
  const std::string data = (dir.path() / "data").string();
  dir.write("TALLY.HLP", "here");
  dir.write("data/TALLY.HLP", "installed");
  dir.write("data/TALLY.API", "installed");
  struct Case {
    const char* name;
    std::string path;
    std::string directory;
  } cases[] = {
      {"TALLY.HLP", "TALLY.HLP", "."},                  // beside the data, as always
      {"TALLY.API", data + "/TALLY.API", data},        // only installed
      {"TLGUIDE.DOC", "TLGUIDE.DOC", "."},              // nowhere: its bare name
      {"data/TALLY.API", "data/TALLY.API", "."},        // a path says where it is
      {"A:TALLY.API", "A:TALLY.API", "."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResourcePath(c.name, data), c.path) << c.name;
    EXPECT_EQ(ResourceDirectory(c.name, data), c.directory) << c.name;
  }
  EXPECT_EQ(ResourcePath("TALLY.API", ""), "TALLY.API");
}

// Read once: the same bytes come back until the file changes on disk, even
// to the same size, or another file takes its place.
TEST(ResourceFiles, ReadOnceAndAgainOnlyWhenTheFileChanged) {
  TempDir dir;
  fs::create_directory(dir.path() / "data");
  const std::string data = (dir.path() / "data").string();
  dir.write("data/TALLY.API", "installed");
  const auto text = [](const auto& bytes) { return std::string(bytes->begin(), bytes->end()); };

  const auto first = ResourceBytes("TALLY.API", data);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(text(first), "installed");
  EXPECT_EQ(ResourceBytes("TALLY.API", data), first) << "read again unchanged";

  dir.write("TALLY.API", "beside");  // the current directory comes first
  const auto beside = ResourceBytes("TALLY.API", data);
  EXPECT_EQ(text(beside), "beside");
  EXPECT_EQ(text(first), "installed") << "what a caller held changed under it";

  const auto before = fs::last_write_time(dir.path() / "TALLY.API");
  dir.write("TALLY.API", "BESIDE");  // in place, same size
  fs::last_write_time(dir.path() / "TALLY.API", before);  // even with the old time
  EXPECT_EQ(text(ResourceBytes("TALLY.API", data)), "BESIDE");

  fs::remove(dir.path() / "TALLY.API");
  EXPECT_EQ(text(ResourceBytes("TALLY.API", data)), "installed");
  EXPECT_EQ(ResourceBytes("TALLY.HLP", data), nullptr);
}

TEST(ResourceFiles, InstalledDataDirectoryIsBesideTheExecutablesBin) {
  const std::string data = InstalledDataDirectory();
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(fs::path(data).lexically_normal(),
            (exe.parent_path() / "../share/tallyhold").lexically_normal());
}

TEST(SettingsFile, FollowsXdgConfigHomeElseHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/tallyhold/settings"},
      {"/cfg/", "/home/u", "/cfg/tallyhold/settings"},
      {"", "/home/u", "/home/u/.config/tallyhold/settings"},
      {"relative/cfg", "/home/u", "/home/u/.config/tallyhold/settings"},  // not absolute: ignored
      {nullptr, "/home/u", "/home/u/.config/tallyhold/settings"},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserSettingsPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(SettingsFile, WritableMeansTheModeGrantsTheUserWrite) {
  TempDir dir;
  dir.write("tally", "x");
  const std::string exe = (dir.path() / "tally").string();
  struct Case {
    mode_t mode;
    bool writable;
  } cases[] = {{0755, true}, {0700, true}, {0555, false}, {0500, false}, {0575, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(::chmod(exe.c_str(), c.mode), 0);
    EXPECT_EQ(ExecutableWritable(exe), c.writable) << std::oct << c.mode;
  }
  // Through a link, the file it names decides.
  ASSERT_EQ(::chmod(exe.c_str(), 0555), 0);
  fs::create_symlink(exe, dir.path() / "link");
  EXPECT_FALSE(ExecutableWritable((dir.path() / "link").string()));
  EXPECT_FALSE(ExecutableWritable((dir.path() / "missing").string()));
  // A writable file in a folder that takes no new file: its copy could not be put in place.
  ASSERT_EQ(::chmod(exe.c_str(), 0755), 0);
  ASSERT_TRUE(ExecutableWritable(exe));
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  EXPECT_FALSE(ExecutableWritable(exe));
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
}

TEST(SettingsFile, EachFolderHasItsOwnLineWrittenWithItsDirectoriesAndReadBack) {
  TempDir dir;
  const std::string path = (dir.path() / "cfg/tallyhold/settings").string();
  EXPECT_FALSE(ReadSettingsFile(path, "/data/a").has_value());
  const TrailerBytes a = Settings("1204000000000000000000134567");
  const TrailerBytes b = Settings("3102005000000000000001 9876 ");
  WriteSettingsFile(path, "/data/a", a);
  WriteSettingsFile(path, "/data/odd\\name\nhere", b);
  EXPECT_EQ(dir.read("cfg/tallyhold/settings"),
            "3102005000000000000001 9876 \t/data/odd\\\\name\\nhere\n"
            "1204000000000000000000134567\t/data/a\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() / "cfg/tallyhold").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadSettingsFile(path, "/data/a"), a);
  EXPECT_EQ(ReadSettingsFile(path, "/data/odd\\name\nhere"), b);
  EXPECT_FALSE(ReadSettingsFile(path, "/data/c").has_value());
  // The folder used last comes first; its line is replaced, not added.
  WriteSettingsFile(path, "/data/a", b);
  const std::string twoLines = dir.read("cfg/tallyhold/settings");
  EXPECT_EQ(twoLines.substr(0, 37), "3102005000000000000001 9876 \t/data/a\n");
  EXPECT_EQ(std::count(twoLines.begin(), twoLines.end(), '\n'), 2);

  // The older file of one bare line serves the folder that asks first and
  // goes once a folder's line is written; a short line reads like a short
  // trailer, the rest zero bytes.
  dir.write("cfg/tallyhold/settings", "31\n");
  EXPECT_EQ(ReadSettingsFile(path, "/data/a"), Settings(std::string("31") + std::string(26, '\0')));
  WriteSettingsFile(path, "/data/a", a);
  EXPECT_EQ(dir.read("cfg/tallyhold/settings"), "1204000000000000000000134567\t/data/a\n");
  EXPECT_FALSE(ReadSettingsFile(path, "/data/b").has_value());
}

TEST(SettingsFile, AFailedWriteLeavesTheOldSettingsAndNoTemporary) {
  TempDir dir;
  const std::string path = (dir.path() / "settings").string();
  WriteSettingsFile(path, "/data", Settings("0000001" + std::string(21, '0')));
  for (const char* operation : {"write", "rename"}) {
    InjectFault(operation, "*", code::DiskFull);
    EXPECT_EQ(FailureCode([&] { WriteSettingsFile(path, "/data", Settings(std::string(28, '9'))); }),
              code::DiskFull)
        << operation;
    ClearFaults();
    EXPECT_EQ(dir.read("settings"), "0000001" + std::string(21, '0') + "\t/data\n") << operation;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << operation;
  }
  // A settings path through a file where a directory should be is refused.
  dir.write("plain", "x");
  EXPECT_NE(FailureCode([&] {
              WriteSettingsFile((dir.path() / "plain/tallyhold/settings").string(), "/data",
                                Settings(""));
            }),
            0);
}

}  // namespace
}  // namespace tally
