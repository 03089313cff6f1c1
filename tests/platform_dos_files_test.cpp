/*
 * Checks the file layer on real files: reading and writing at byte offsets, whole-file operations,
 * wildcard matching and directory searches. Each DosFiles test gets a temporary directory, works
 * there by bare file names, and looks at the result through the directory object instead of the
 * code under test. Failures arrive as exceptions, which FailureCode turns into numbers to compare
 * with the expected code. Some outcomes are answers and not failures, such as a short read or a
 * missing copy source, and the tests keep the two apart.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "tests/support/failure_code.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

using testing::TempDir;

using testing::FailureCode;

// The bare names in the tests work because the temporary directory is also the current one while
// dir lives.
class DosFiles : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(DosFiles, WritesAndReadsAtByteOffsets) {
  {
    // The inner scope ends this object before the file is opened again below.
    DosFile file("VIDEOFLE.TLD", DosFile::Mode::Create);
    file.writeAt(0, "AAAA", 4);
    file.writeAt(10, "BB", 2);  // beyond the end: the gap reads as zero bytes
    EXPECT_EQ(file.length(), 12u);
    file.close();
    EXPECT_FALSE(file.isOpen());
  }
  // The length is given because the text contains zero bytes, where a plain C string would end.
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), std::string("AAAA\0\0\0\0\0\0BB", 12));

  DosFile file("VIDEOFLE.TLD", DosFile::Mode::ReadWrite);
  // The file now starts "AAcc" followed by zeros, so four bytes from offset 1 are "Acc" and one
  // zero byte.
  file.writeAt(2, "cc", 2);
  char buffer[8] = {};
  EXPECT_EQ(file.readAt(1, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "Acc" + std::string(1, '\0'));
  // A read past the end comes back short, not as a failure.
  EXPECT_EQ(file.readAt(9, buffer, 8), 3u);
  EXPECT_EQ(std::string(buffer, 3), std::string("\0BB", 3));
  // Starting wholly beyond the end is also no failure: the count is 0.
  EXPECT_EQ(file.readAt(100, buffer, 8), 0u);
}

TEST_F(DosFiles, ModesOpenCreateAndTruncateAsDosDid) {
  // Random access makes a missing file, empty.
  { DosFile file("AUDIOFLE.TLD", DosFile::Mode::ReadWrite); }
  EXPECT_TRUE(FileExists("AUDIOFLE.TLD"));
  EXPECT_EQ(dir.read("AUDIOFLE.TLD"), "");

  dir.write("AUDIOFLE.TLD", "old contents");
  { DosFile file("AUDIOFLE.TLD", DosFile::Mode::ReadWrite); }
  EXPECT_EQ(dir.read("AUDIOFLE.TLD"), "old contents");
  { DosFile file("AUDIOFLE.TLD", DosFile::Mode::Create); }
  EXPECT_EQ(dir.read("AUDIOFLE.TLD"), "");

  // Unlike ReadWrite, Read needs the file to be there, and the failed attempt must not leave an
  // empty one behind.
  EXPECT_EQ(FailureCode([] { DosFile file("NOSUCH.TLD", DosFile::Mode::Read); }),
            code::FileNotFound);
  EXPECT_FALSE(FileExists("NOSUCH.TLD"));
}

TEST_F(DosFiles, TruncateShortensTheFile) {
  dir.write("TEMP.VID", "0123456789");
  DosFile file("TEMP.VID", DosFile::Mode::ReadWrite);
  file.truncate(4);
  // Closed before the contents are read back by another route.
  file.close();
  EXPECT_EQ(dir.read("TEMP.VID"), "0123");
}

// The handle passes through a move construction and then a move assignment. Writing through the
// last owner shows that it stayed open on the way.
TEST_F(DosFiles, AMovedFileIsOpenOnlyInItsNewOwner) {
  DosFile first("A.TLD", DosFile::Mode::Create);
  first.writeAt(0, "x", 1);
  DosFile second(std::move(first));
  EXPECT_FALSE(first.isOpen());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  ASSERT_TRUE(second.isOpen());
  // Starts without a file, so the assignment has nothing of its own to close.
  DosFile third;
  third = std::move(second);
  EXPECT_FALSE(second.isOpen());  // NOLINT(bugprone-use-after-move)
  third.writeAt(1, "y", 1);
  third.close();
  EXPECT_EQ(dir.read("A.TLD"), "xy");
  // Writing after close is a failure with a code, not a write that is silently lost.
  EXPECT_EQ(FailureCode([&] { third.writeAt(0, "z", 1); }), code::BadFileNameOrNumber);
}

TEST_F(DosFiles, ReadWholeFileGivesEveryByte) {
  std::string bytes;
  // 70000 bytes go past the 64K mark, and since 7 is odd, i * 7 runs through all 256 byte values,
  // zero and line ends included.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 7));
  dir.write("TALLY.API", bytes);
  const std::vector<std::uint8_t> read = ReadWholeFile("TALLY.API");
  EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
  dir.write("EMPTY.API", "");
  // An empty file gives an empty vector and no failure.
  EXPECT_TRUE(ReadWholeFile("EMPTY.API").empty());
}

TEST_F(DosFiles, FileExistsOnlyForRegularFiles) {
  dir.write("TALLY.HLP", "h");
  // A directory with a data file's name must not pass for a file.
  std::filesystem::create_directory(dir.path() / "SUBDIR.TLD");
  EXPECT_TRUE(FileExists("TALLY.HLP"));
  EXPECT_FALSE(FileExists("tally.hlp_missing"));
  EXPECT_FALSE(FileExists("SUBDIR.TLD"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(DosFiles, RealErrorsCarryTheirCodes) {
  // Stands where a data file would be, for the rows that open or delete a directory.
  std::filesystem::create_directory(dir.path() / "VIDEOFLE.TLD");
  // The actions are stored and run only in the loop, each inside FailureCode, so one failure
  // doesn't stop the others.
  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
  };
  // A missing file and a missing directory on the way to it have different codes. Opening a
  // directory for reading succeeds at the system level on Linux, so DosFile has to refuse it
  // itself. The name of 300 letters is over the 255 bytes a file name may have there.
  const Case cases[] = {
      {"open missing", [] { DosFile f("MISSING.TLD", DosFile::Mode::Read); }, code::FileNotFound},
      {"open in missing directory", [] { DosFile f("NODIR/X.TLD", DosFile::Mode::Create); },
       code::PathNotFound},
      {"open a directory for writing", [] { DosFile f("VIDEOFLE.TLD", DosFile::Mode::ReadWrite); },
       code::PathFileAccessError},
      {"open a directory for reading", [] { DosFile f("VIDEOFLE.TLD", DosFile::Mode::Read); },
       code::PathFileAccessError},
      {"name too long", [] { DosFile f(std::string(300, 'N'), DosFile::Mode::Create); },
       code::BadFileName},
      {"delete missing", [] { DeleteFile("MISSING.TLD"); }, code::FileNotFound},
      {"delete a directory", [] { DeleteFile("VIDEOFLE.TLD"); }, code::PathFileAccessError},
      {"delete in missing directory", [] { DeleteFile("NODIR/X.TLD"); }, code::PathNotFound},
      {"replace from a missing file", [] { ReplaceFile("MISSING.TLD", "OTHER.TLD"); }, code::FileNotFound},
      {"read whole missing", [] { ReadWholeFile("MISSING.TLD"); }, code::FileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureCode(c.action), c.code) << c.what;
}

// "TLD" has no dot and "X.TLDX" runs on after the ending, so neither matches. DIR.TLD does match,
// but directories are passed over and not counted.
TEST_F(DosFiles, DeleteFilesTakesEveryMatchAndNothingElse) {
  for (const char* name : {"VIDEOFLE.TLD", "audiofle.tld", "INVENTRY.TlD", "TALLY.API", "TLD",
                           "X.TLDX", "tally"})
    dir.write(name, "x");
  std::filesystem::create_directory(dir.path() / "DIR.TLD");
  EXPECT_EQ(DeleteFiles("*.TLD"), 3);
  for (const char* gone : {"VIDEOFLE.TLD", "audiofle.tld", "INVENTRY.TlD"})
    EXPECT_FALSE(std::filesystem::exists(dir.path() / gone)) << gone;
  for (const char* kept : {"TALLY.API", "TLD", "X.TLDX", "tally", "DIR.TLD"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() / kept)) << kept;
  // Finding nothing to delete is a count of 0, not a failure.
  EXPECT_EQ(DeleteFiles("*.TLD"), 0);
}

TEST_F(DosFiles, CopyFileCopiesEveryByteAndReportsAMissingSource) {
  std::string bytes(200000, '\0');
  // Counting up to 251, a prime, keeps the pattern out of step with block sizes that are powers of
  // two, so a block copied twice or out of order would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  dir.write("TL1.DOC", bytes);
  dir.write("COPY.DOC", "an older, longer file that must be replaced entirely ............");
  EXPECT_EQ(CopyFile("TL1.DOC", "COPY.DOC"), 0);
  EXPECT_EQ(dir.read("COPY.DOC"), bytes);

  // A missing source is answered with -1, before any target is made.
  EXPECT_EQ(CopyFile("MISSING.DOC", "COPY2.DOC"), -1);
  EXPECT_FALSE(FileExists("COPY2.DOC"));
  // A target that cannot be made is the error handler's, not a silent skip.
  EXPECT_EQ(FailureCode([] { CopyFile("TL1.DOC", "NODIR/TL1.DOC"); }), code::PathNotFound);
}

// A name, a pattern and whether they match, without touching the disk.
struct PatternCase {
  const char* name;
  const char* pattern;
  bool matches;
};

// A star may stand for nothing, so "TL.DOC" fits "TL*.DOC". "*.*" also takes names without a dot,
// though "TALLY.*" does not take "TALLY". The long rows of a's have very many ways to share the
// letters among the stars, so a matcher that tried them all would be slow. \xe9 and \xc9 differ by
// 0x20, as the two cases of a letter do, but only ASCII letters are folded.
TEST(MatchesPattern, DosWildcardsWithoutRegardToCase) {
  const PatternCase cases[] = {
      {"VIDEOFLE.TLD", "*.TLD", true},   {"videofle.tld", "*.TLD", true},
      {"VIDEOFLE.TLD", "*.tld", true},   {"VIDEOFLE.TLDX", "*.TLD", false},
      {"TLD", "*.TLD", false},           {".TLD", "*.TLD", true},
      {"A.B.TLD", "*.TLD", true},        {"TALLY.API", "TALLY.*", true},
      {"TALLY.HLP", "TALLY.*", true},    {"tally", "TALLY.*", false},
      {"TALLY", "TALLY.*", false},       {"TALLYX.API", "TALLY.*", false},
      {"TL1.DOC", "TL*.DOC", true},      {"TL.DOC", "TL*.DOC", true},
      {"TALLY.DOC", "TL*.DOC", false},   {"XTL1.DOC", "TL*.DOC", false},
      {"A", "?", true},                  {"AB", "?", false},
      {"", "?", false},                  {"TL1.DOC", "TL?.DOC", true},
      {"TL12.DOC", "TL?.DOC", false},    {"anything", "*", true},
      {"", "*", true},                   {"NOEXT", "*.*", true},
      {"A.B", "*.*", true},              {"ABC", "A*B*C", true},
      {"AXBXCX", "A*B*C", false},        {"AXBXC", "A*B*C", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*b", true},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*b", false},
      {"\xe9T\xc9.TLD", "*.TLD", true},  {"\xe9", "\xc9", false},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

// The files are made out of order, so the sorted result can't come from the order of creation.
// NOTE.TXT and the directory SUB.DOC must both be left out.
TEST_F(DosFiles, FindFilesGivesMatchesInByteOrderWithSizes) {
  dir.write("b.DOC", "12345");
  dir.write("TL2.DOC", "");
  dir.write("A.DOC", "1");
  dir.write("TL10.DOC", "12");
  dir.write("_.DOC", "123");
  dir.write("NOTE.TXT", "x");
  std::filesystem::create_directory(dir.path() / "SUB.DOC");
  std::vector<std::string> names;
  // Filled in step with names, so a size given to the wrong file shows.
  std::vector<std::uint64_t> sizes;
  for (const FoundFile& found : FindFiles("*.DOC")) {
    names.push_back(found.name);
    sizes.push_back(found.size);
  }
  // Byte order: upper case before "_" before lower case; "TL10" before "TL2".
  EXPECT_EQ(names, (std::vector<std::string>{"A.DOC", "TL10.DOC", "TL2.DOC", "_.DOC", "b.DOC"}));
  EXPECT_EQ(sizes, (std::vector<std::uint64_t>{1, 2, 0, 3, 5}));
  EXPECT_TRUE(FindFiles("*.TLD").empty());
}

TEST_F(DosFiles, FindFilesLooksInTheDirectoryGiven) {
  std::filesystem::create_directory(dir.path() / "other");
  dir.write("other/TL1.DOC", "x");
  dir.write("TL2.DOC", "x");
  const std::vector<FoundFile> found = FindFiles("TL*.DOC", "other");
  ASSERT_EQ(found.size(), 1u);
  // The name comes back without the directory that was searched.
  EXPECT_EQ(found[0].name, "TL1.DOC");
  // A directory that doesn't exist is a failure; an existing one without matches gives an empty
  // list.
  EXPECT_EQ(FailureCode([] { FindFiles("*", "missing-directory"); }), code::PathNotFound);
}

}  // namespace
}  // namespace tally
