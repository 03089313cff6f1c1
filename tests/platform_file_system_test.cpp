// Real file-system limits: free space, a full disk and a read-only one, on
// small tmpfs mounts made for the test. Where mounting is not allowed the
// tests are skipped.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/executable.h"
#include "platform/failure.h"
#include "tests/support/failure_code.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

using testing::FailureCode;
using testing::InDirectory;
using testing::SmallFileSystem;

// 64 bits wide, so that products with it, such as the 6 GiB below, do not overflow.
constexpr std::uint64_t kKiB = 1024;

TEST(FileSystem, DiskFreeIsTheFreeSpaceOfTheCurrentDirectory) {
  testing::TempDir dir;
  SmallFileSystem disk(dir.path() / "disk", "1m");
  REQUIRE_MOUNTED(disk);
  // Destroyed before disk, so the mount is no longer the current directory when disk goes.
  InDirectory here(dir.path() / "disk");
  EXPECT_EQ(DiskFree(0), 1024 * kKiB);
  {
    // The inner block closes the file before the free space is measured again.
    DosFile file("VIDEOFLE.TLD", DosFile::Mode::Create);
    // A whole number of memory pages, so tmpfs uses exactly this much and 1024 - 256 = 768 KiB
    // remain.
    const std::vector<char> block(256 * kKiB, 'x');
    file.writeAt(0, block.data(), block.size());
  }
  EXPECT_EQ(DiskFree(0), 768 * kKiB);
  DeleteFile("VIDEOFLE.TLD");
  EXPECT_EQ(DiskFree(0), 1024 * kKiB);
}

TEST(FileSystem, DiskFreeDoesNotWrapAtFourGigabytes) {
  testing::TempDir dir;
  SmallFileSystem disk(dir.path() / "disk", "6g");  // tmpfs takes no memory until written
  REQUIRE_MOUNTED(disk);
  InDirectory here(dir.path() / "disk");
  // Cut to 32 bits, this would read as 2 GiB.
  EXPECT_EQ(DiskFree(0), 6ull * 1024 * 1024 * kKiB);
}

TEST(FileSystem, DiskFreeOfAFloppyDrive) {
  testing::TempDir dir;
  SmallFileSystem floppy(dir.path() / "floppy", "1440k");
  REQUIRE_MOUNTED(floppy);
  const char* old = std::getenv("TALLY_DRIVE_A");
  // Copied into a string, because the pointer from getenv may not stay valid once setenv changes
  // the variable.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TALLY_DRIVE_A", (dir.path() / "floppy").c_str(), 1);
  // Drive 1 is A, and 0 is the current one. The value is kept and checked only after the variable
  // has been restored.
  const std::uint64_t free = DiskFree(1);
  if (saved)
    ::setenv("TALLY_DRIVE_A", saved->c_str(), 1);
  else
    ::unsetenv("TALLY_DRIVE_A");
  EXPECT_EQ(free, 1440 * kKiB);
}

TEST(FileSystem, AFullDiskIsDiskFull) {
  testing::TempDir dir;
  SmallFileSystem disk(dir.path() / "disk", "64k");
  REQUIRE_MOUNTED(disk);
  // Four times the size of the disk, so the write must run out of room whatever tmpfs uses for
  // itself.
  const std::string big(256 * kKiB, 'r');
  dir.write("BIG.TLD", big);
  {
    // Only for this block: the copy below finds BIG.TLD by its bare name in the outer directory.
    InDirectory here(dir.path() / "disk");
    DosFile file("VIDEOFLE.TLD", DosFile::Mode::Create);
    EXPECT_EQ(FailureCode([&] { file.writeAt(0, big.data(), big.size()); }), code::DiskFull);
  }
  // The copy to a full floppy is the error handler's, and leaves no half file.
  const std::string target = disk.file("BIG.TLD");
  EXPECT_EQ(FailureCode([&] { CopyFile("BIG.TLD", target); }), code::DiskFull);
  EXPECT_FALSE(fs::exists(target));
}

TEST(FileSystem, AReadOnlyDiskRefusesEveryChange) {
  testing::TempDir dir;
  SmallFileSystem disk(dir.path() / "disk", "1m");
  REQUIRE_MOUNTED(disk);
  // Has to be copied while the disk can still be written, so that the trailer case has a program
  // to work on.
  fs::copy_file("/bin/true", disk.file("tally"));
  {
    // The file must be closed before the disk turns read-only, since Linux refuses that change
    // while a file is open for writing.
    InDirectory here(dir.path() / "disk");
    DosFile file("VIDEOFLE.TLD", DosFile::Mode::Create);
    file.writeAt(0, "records", 7);
  }
  // Going on with a writable disk would let the cases below really delete and rename the files.
  ASSERT_TRUE(disk.makeReadOnly());
  InDirectory here(dir.path() / "disk");
  struct Case {
    const char* what;
    std::function<void()> action;
  };
  const Case cases[] = {
      {"create", [] { DosFile f("NEW.TLD", DosFile::Mode::Create); }},
      {"open making a missing file", [] { DosFile f("NEW.TLD", DosFile::Mode::ReadWrite); }},
      {"delete", [] { DeleteFile("VIDEOFLE.TLD"); }},
      {"rename", [] { ReplaceFile("VIDEOFLE.TLD", "OTHER.TLD"); }},
      {"trailer", [] { WriteTrailer("tally", TrailerBytes {}); }},
  };
  // A read-only file system refuses root as well, so the result does not depend on who runs the
  // tests.
  for (const Case& c : cases) EXPECT_EQ(FailureCode(c.action), code::PermissionDenied) << c.what;
  // Reading still works, through the loader's open too, and nothing changed.
  EXPECT_EQ(DosFile("VIDEOFLE.TLD", DosFile::Mode::ReadWrite).length(), 7u);
  const std::vector<std::uint8_t> bytes = ReadWholeFile("VIDEOFLE.TLD");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "records");
  // A trailer written in spite of the refusal would have made the copy longer.
  EXPECT_EQ(fs::file_size("tally"), fs::file_size("/bin/true"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  // Directory order is unspecified. Sorting goes by byte value, which puts upper case before lower
  // case; a stray NEW.TLD, OTHER.TLD or temporary file would show up as an extra name.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"VIDEOFLE.TLD", "tally"}));
}

}  // namespace
}  // namespace tally
