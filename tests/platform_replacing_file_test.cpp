// Files replaced through a temporary: what the old file was (its link, its
// mode, owner and group) is kept, a write that fails half-way is taken
// back, and the temporaries of killed programs are removed without ever
// touching a file of the user's or one that another program is writing.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/own_temporaries.h"
#include "platform/replacing_file.h"
#include "tests/support/failure_code.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using testing::FailureCode;
using testing::SmallFileSystem;
using testing::NamesIn;
using testing::TempDir;

struct Save {
  const char* what;
  std::function<void()> run;  // saves "new" as VIDEOFLE.TLD
};

const Save kSaves[] = {
    {"a collection's save through its temporary file",
     [] {
       DosFile temp("TEMP.VID", DosFile::Mode::Create);
       temp.writeAt(0, "new", 3);
       temp.close();
       ReplaceFile("TEMP.VID", "VIDEOFLE.TLD");
     }},
    {"a replacing file",
     [] {
       ReplacingFile file("VIDEOFLE.TLD", false);
       file.write("new");
       file.commit();
     }},
};

// The data file a link to `target`, which holds "old" with mode 0600 and,
// where the test may give them, another owner and group.
void LinkTo(const fs::path& target) {
  std::FILE* f = std::fopen(target.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("old", f);
  std::fclose(f);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
  }
  fs::create_symlink(target, "VIDEOFLE.TLD");
}

void ExpectKeptWhatTheFileWas(const fs::path& target, const char* what) {
  EXPECT_TRUE(fs::is_symlink("VIDEOFLE.TLD")) << what;
  std::FILE* f = std::fopen(target.c_str(), "rb");
  ASSERT_NE(f, nullptr) << what;
  char bytes[8] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, f), 3u) << what;
  std::fclose(f);
  EXPECT_EQ(std::string(bytes), "new") << what;
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << what;
  if (::geteuid() == 0) {
    EXPECT_EQ(st.st_uid, 1234u) << what;
    EXPECT_EQ(st.st_gid, 5678u) << what;
  }
}

TEST(SavedFile, WritesThroughALinkAndKeepsModeOwnerAndGroup) {
  for (const Save& save : kSaves) {
    TempDir dir;
    fs::create_directory("real");
    LinkTo(fs::path("real") / "VIDEOFLE.TLD");
    save.run();
    ExpectKeptWhatTheFileWas(dir.path() / "real" / "VIDEOFLE.TLD", save.what);
    EXPECT_EQ(NamesIn(dir.path() / "real"), std::vector<std::string>{"VIDEOFLE.TLD"}) << save.what;
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"VIDEOFLE.TLD", "real"})) << save.what;
  }
}

TEST(SavedFile, WritesThroughALinkToAnotherFileSystem) {
  for (const Save& save : kSaves) {
    TempDir dir;
    SmallFileSystem other(dir.path() / "other", "1m");
    REQUIRE_MOUNTED(other);
    LinkTo(other.file("VIDEOFLE.TLD"));
    save.run();
    ExpectKeptWhatTheFileWas(other.file("VIDEOFLE.TLD"), save.what);
    EXPECT_EQ(NamesIn(dir.path() / "other"), std::vector<std::string>{"VIDEOFLE.TLD"}) << save.what;
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"VIDEOFLE.TLD", "other"})) << save.what;
  }
}

TEST(SavedFile, AWriteThatFailsHalfWayIsTakenBack) {
  TempDir dir;
  dir.write("OUT.RPT", "before\r\n");
  for (const bool append : {false, true}) {
    ReplacingFile file("OUT.RPT", append);
    file.write("line 1\r\n");
    InjectShortWrite("OUT.RPT", 3, code::DiskFull);
    EXPECT_EQ(FailureCode([&] { file.write("line 2\r\n"); }), code::DiskFull);
    file.write("line 2\r\n");  // Retry
    file.commit();
    EXPECT_EQ(dir.read("OUT.RPT"), std::string(append ? "before\r\n" : "") + "line 1\r\nline 2\r\n")
        << append;
    dir.write("OUT.RPT", "before\r\n");
  }
  ClearFaults();
}

TEST(OwnTemporaries, OnlyLeftoversOfTheProgramAreRemoved) {
  TempDir dir;
  const std::vector<std::string> leftovers = {
      ".VIDEO1.RPT.tallytmp-a1B2c3",  // a report stopped by a kill
      ".settings.tallytmp-ZZZZZZ",
  };
  const std::vector<std::string> users = {
      ".VIDEO1.RPT.tallytmp-a1B2",    // not the program's naming
      "VIDEO1.RPT.tallytmp-a1B2c3",   // not hidden
      ".bashrc.backup",
      ".VIDEO1.RPT.backup",           // the user's own hidden copy of a report
      ".VIDEO1.RPT.a1B2c3",           // an older naming, which a name of the user's can match
  };
  for (const std::string& name : leftovers) dir.write(name, "partial");
  for (const std::string& name : users) dir.write(name, "mine");
  // Another program's temporary, still being written, stays too.
  ReplacingFile writing("OTHER.RPT", false);
  writing.write("half");

  EXPECT_EQ(RemoveStaleTemporaries("."), 2);
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(name)) << name;
  for (const std::string& name : users) EXPECT_TRUE(fs::exists(name)) << name;
  writing.commit();
  EXPECT_EQ(dir.read("OTHER.RPT"), "half");

  // The next output to VIDEO1.RPT takes its own stopped temporary, and no
  // hidden file of the user's that merely begins with its name.
  dir.write(".VIDEO1.RPT.tallytmp-Zz9Yy8", "partial");
  ReplacingFile next("VIDEO1.RPT", false);
  next.commit();
  EXPECT_FALSE(fs::exists(".VIDEO1.RPT.tallytmp-Zz9Yy8"));
  for (const std::string& name : users) EXPECT_TRUE(fs::exists(name)) << name;
}

TEST(OwnTemporaries, StoppedTrailerCopiesOfTheProgram) {
  TempDir dir;
  const std::string elf = std::string("\x7F" "ELF", 4) + std::string(100, '\0');
  dir.write("tally", elf);
  dir.write("tally.Ab12Cd", elf);    // an older build's stopped trailer write
  dir.write("tally.backup", elf);    // the user's own copy of the program
  dir.write("tally.notes1", "notes");  // a file of the user's
  dir.write(".tally.tallytmp-Xy34Zw", elf);  // today's stopped trailer write
  dir.write("TALLY.API", "resources");
  EXPECT_TRUE(IsStaleProgramCopy(".", "tally.Ab12Cd", "tally"));
  EXPECT_FALSE(IsStaleProgramCopy(".", "tally.notes1", "tally"));
  EXPECT_FALSE(IsStaleProgramCopy(".", "TALLY.API", "tally"));
  // Only the program's own temporary goes at the start: a copy named like the
  // older leftovers may be the user's.
  RemoveLeftoversAtStart((dir.path() / "tally").string(), "");
  EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"TALLY.API", "tally", "tally.Ab12Cd",
                                                          "tally.backup", "tally.notes1"}));
}

}  // namespace
}  // namespace tally
