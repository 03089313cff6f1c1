/*
 * Tests the code that measures an ELF image, reads and writes the trailer bytes after it, and
 * finds the running program's path and a directory's date stamp. MakeElf lays out small images
 * with Put, and the size tests compare ElfImageSize with the length worked out there, then cut or
 * corrupt the bytes and expect a failure code. The trailer tests work on a copy of a real program
 * in the fixture's temporary directory, comparing whole file contents before and after. Faults
 * armed by a test live outside the fixture, so they have to be cleared before the next one.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/executable.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "tests/support/failure_code.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;

using testing::FailureCode;

// Text shorter than the trailer leaves zero bytes at the end, the same form ReadTrailer is
// expected to give for a short one; longer text is cut off.
TrailerBytes Trailer(const std::string& text) {
  TrailerBytes trailer {};
  for (std::size_t i = 0; i < trailer.size() && i < text.size(); ++i) trailer[i] = text[i];
  return trailer;
}

// The iterator gives names in no particular order, so comparing the whole vector works only where
// a single file is expected, as in the tests below.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// An ELF file laid out by hand: header, program headers, a section with
// contents, a NOBITS section and the section header table, then one more
// section's contents after the table.
struct ElfLayout {
  bool wide = true;
  bool bigEndian = false;
  std::string bytes;
  // Where the image ends, counted from the start of bytes; a test may append more without changing
  // it.
  std::uint64_t expectedSize = 0;
  // Byte offsets of header fields, kept so that a test can overwrite one field with Put and leave
  // the rest valid.
  std::size_t shoffAt = 0, shnumAt = 0, phnumAt = 0, phentsizeAt = 0;
  std::size_t sectionTableAt = 0, sectionSize = 0;
};

// Writes the low width bytes of value at offset at, growing the buffer with zeros if it is too
// short. The value 0x1234 with width 2 becomes 34 12 in little endian and 12 34 in big endian.
void Put(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t width, bool big) {
  if (bytes.size() < at + width) bytes.resize(at + width, '\0');
  for (std::size_t i = 0; i < width; ++i) {
    // Big endian starts with the highest byte: for width 2 the shifts are 8, then 0.
    const std::size_t shift = 8 * (big ? width - 1 - i : i);
    bytes[at + i] = static_cast<char>((value >> shift) & 0xff);
  }
}

// Builds the image from the header onwards. In the 64-bit form the program headers start at 64,
// section 1's contents at 176, the section table at 480 and section 3's contents at 736, so the
// image ends at 786; in the 32-bit form it ends at 630.
ElfLayout MakeElf(bool wide, bool bigEndian) {
  ElfLayout elf;
  elf.wide = wide;
  elf.bigEndian = bigEndian;
  // Addresses, offsets and sizes are one word wide, so most field positions below are computed
  // from it.
  const std::size_t word = wide ? 8 : 4;
  const std::size_t header = wide ? 64 : 52;
  const std::size_t phent = wide ? 56 : 32;
  const std::size_t shent = wide ? 64 : 40;
  std::string& b = elf.bytes;
  b.assign(header, '\0');
  b[0] = 0x7f, b[1] = 'E', b[2] = 'L', b[3] = 'F';
  b[4] = wide ? 2 : 1;
  b[5] = bigEndian ? 2 : 1;
  b[6] = 1;
  // The entry address, one word at offset 24, comes before the program header offset, which puts
  // that at 32 or 28.
  const std::size_t phoffAt = 24 + word;
  elf.shoffAt = phoffAt + word;
  // Skips both table offsets and the 4-byte flags to reach the run of 2-byte fields, at 52 or 40.
  const std::size_t tail = phoffAt + 2 * word + 4;
  elf.phentsizeAt = tail + 2;
  elf.phnumAt = tail + 4;
  elf.shnumAt = tail + 8;
  const std::uint64_t phoff = header;
  const std::uint64_t contentAt = phoff + 2 * phent;  // section 1's contents
  const std::uint64_t contentSize = 300;
  const std::uint64_t shoff = contentAt + contentSize + 4;  // a little padding
  const std::uint64_t lastAt = shoff + 4 * shent;            // section 3's contents
  const std::uint64_t lastSize = 50;
  Put(b, phoffAt, phoff, word, bigEndian);
  Put(b, elf.shoffAt, shoff, word, bigEndian);
  Put(b, tail, header, 2, bigEndian);
  Put(b, tail + 2, phent, 2, bigEndian);
  Put(b, tail + 4, 2, 2, bigEndian);
  Put(b, tail + 6, shent, 2, bigEndian);
  Put(b, tail + 8, 4, 2, bigEndian);
  // Has to come before the section calls, since replace throws when its position lies beyond the
  // end of the string. The filler is not zero, so an image end guessed from trailing zeros would
  // be wrong.
  b.resize(lastAt + lastSize, '\x55');
  auto section = [&](std::size_t index, std::uint32_t type, std::uint64_t offset,
                     std::uint64_t size) {
    const std::size_t at = shoff + index * shent;
    // Clears the filler first, so that the fields not set below read as zero.
    b.replace(at, shent, std::string(shent, '\0'));
    Put(b, at + 4, type, 4, bigEndian);
    Put(b, at + 8 + 2 * word, offset, word, bigEndian);
    Put(b, at + 8 + 3 * word, size, word, bigEndian);
  };
  section(0, 0, 0, 0);
  section(1, 1, contentAt, contentSize);
  // Counting this size would put the end of the 64-bit image at 786 + 1048576 instead of 786.
  section(2, 8, lastAt + lastSize, 1 << 20);  // NOBITS: takes no room in the file
  // These contents lie after the section table, so a size taken from the end of the table alone
  // would be 50 bytes short.
  section(3, 1, lastAt, lastSize);
  elf.sectionTableAt = shoff;
  elf.sectionSize = shent;
  elf.expectedSize = lastAt + lastSize;
  return elf;
}

class Executable : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a fault still armed cannot reach the next test.
  void TearDown() override { ClearFaults(); }
  // A real executable to work on: a copy of /bin/true named tally.
  std::string CopyOfTrue(fs::perms mode = fs::perms(0750)) {
    // copy_file throws if the target exists, so a test that calls this twice must remove the first
    // copy.
    fs::copy_file("/bin/true", dir.path() / "tally");
    fs::permissions(dir.path() / "tally", mode);
    return (dir.path() / "tally").string();
  }
  testing::TempDir dir;
};

TEST_F(Executable, ImageSizeOfRealExecutablesIsTheirLength) {
  const std::string path = CopyOfTrue();
  // Holds because nothing follows the image in the system's own file.
  EXPECT_EQ(ElfImageSize(path), fs::file_size(path));
  const std::string self = ExecutablePath();
  EXPECT_EQ(ElfImageSize(self), fs::file_size(self));
  // Bytes appended after the image do not count.
  dir.write("with-tail", dir.read("tally") + std::string(28, '0') + "\r\n");
  EXPECT_EQ(ElfImageSize("with-tail"), fs::file_size(path));
}

TEST_F(Executable, ImageSizeFollowsTheHeadersOfEveryKind) {
  for (bool wide : {true, false}) {
    for (bool big : {false, true}) {
      const ElfLayout elf = MakeElf(wide, big);
      // The seven extra bytes make the file longer than the image, so returning the file's length
      // would fail here.
      dir.write("elf", elf.bytes + "TRAILER");
      EXPECT_EQ(ElfImageSize("elf"), elf.expectedSize) << "wide " << wide << " big " << big;
    }
  }
}

TEST_F(Executable, ExtendedSectionCountIsRead) {
  ElfLayout elf = MakeElf(true, false);
  Put(elf.bytes, elf.shnumAt, 0, 2, false);                            // e_shnum 0 ...
  // Section 0's size field is at 480 + 32 = 512; it holds the real count when the header's count
  // is 0.
  Put(elf.bytes, elf.sectionTableAt + 8 + 3 * 8, 4, 8, false);         // ... the count in section 0
  dir.write("elf", elf.bytes);
  EXPECT_EQ(ElfImageSize("elf"), elf.expectedSize);
}

// Section 3 ends exactly at byte 786, so even the longest prefix, 785 bytes, lacks something the
// headers describe.
TEST_F(Executable, EveryTruncationIsAFailureNotAnOverrun) {
  const ElfLayout elf = MakeElf(true, false);
  for (std::size_t length = 0; length < elf.expectedSize; ++length) {
    dir.write("cut", elf.bytes.substr(0, length));
    EXPECT_EQ(FailureCode([] { ElfImageSize("cut"); }), code::BadFileMode) << length;
  }
}

TEST_F(Executable, CorruptHeadersAreFailures) {
  struct Corruption {
    const char* what;
    std::function<void(ElfLayout&)> apply;
  };
  // The wrapping cases aim at unchecked 64-bit sums. A table offset of 2^64 - 17 plus 256 bytes of
  // table wraps to 239, and section 1's offset 176 plus a size of 2^64 - 1 wraps to 175; both
  // would seem to lie inside the 786-byte file.
  const Corruption corruptions[] = {
      {"magic", [](ElfLayout& e) { e.bytes[1] = 'X'; }},
      {"class", [](ElfLayout& e) { e.bytes[4] = 3; }},
      {"encoding", [](ElfLayout& e) { e.bytes[5] = 0; }},
      {"section table far away", [](ElfLayout& e) { Put(e.bytes, e.shoffAt, 1ull << 40, 8, false); }},
      {"section table wraps", [](ElfLayout& e) { Put(e.bytes, e.shoffAt, ~0ull - 16, 8, false); }},
      {"too many sections", [](ElfLayout& e) { Put(e.bytes, e.shnumAt, 0xffff, 2, false); }},
      {"huge extended count",
       [](ElfLayout& e) {
         Put(e.bytes, e.shnumAt, 0, 2, false);
         // Multiplied by the 64 bytes of a section header, this count no longer fits in 64 bits.
         Put(e.bytes, e.sectionTableAt + 32, ~0ull / 3, 8, false);
       }},
      {"program headers of size 0", [](ElfLayout& e) { Put(e.bytes, e.phentsizeAt, 0, 2, false); }},
      {"too many program headers", [](ElfLayout& e) { Put(e.bytes, e.phnumAt, 0xfff0, 2, false); }},
      {"section beyond the file",
       [](ElfLayout& e) { Put(e.bytes, e.sectionTableAt + e.sectionSize + 32, 1 << 20, 8, false); }},
      {"section size wraps",
       [](ElfLayout& e) { Put(e.bytes, e.sectionTableAt + e.sectionSize + 32, ~0ull, 8, false); }},
  };
  for (const Corruption& c : corruptions) {
    // A fresh image for each case, so that one corruption is tested at a time. The cases write
    // 8-byte little-endian fields and so need this form.
    ElfLayout elf = MakeElf(true, false);
    c.apply(elf);
    dir.write("bad", elf.bytes);
    EXPECT_EQ(FailureCode([] { ElfImageSize("bad"); }), code::BadFileMode) << c.what;
  }
  dir.write("text", "#!/bin/sh\necho this is no ELF image\n");
  EXPECT_EQ(FailureCode([] { ElfImageSize("text"); }), code::BadFileMode);
  EXPECT_EQ(FailureCode([] { ElfImageSize("missing"); }), code::FileNotFound);
  EXPECT_EQ(FailureCode([this] { ElfImageSize(dir.path().string()); }), code::PathFileAccessError);
}

TEST_F(Executable, ReadTrailerFillsWhatIsMissingWithZeroBytes) {
  const std::string path = CopyOfTrue();
  const std::string image = dir.read("tally");
  // With nothing after the image, the whole trailer reads as zeros.
  EXPECT_EQ(ReadTrailer(path), TrailerBytes {});
  dir.write("tally", image + "0123456789");
  EXPECT_EQ(ReadTrailer(path), Trailer("0123456789"));
  // 23 zeros and 5 more characters fill the 28 bytes exactly, so the line end written after them
  // must not show up in the result.
  const std::string full = std::string(23, '0') + " 1234";
  dir.write("tally", image + full + "\r\n");
  EXPECT_EQ(ReadTrailer(path), Trailer(full));
}

TEST_F(Executable, WriteTrailerAppendsToAnExecutableWithoutOne) {
  const std::string path = CopyOfTrue(fs::perms(0751));
  const std::string image = dir.read("tally");
  const TrailerBytes trailer = Trailer("1203001000000000000000 12345");
  WriteTrailer(path, trailer);
  EXPECT_EQ(dir.read("tally"), image + std::string(trailer.begin(), trailer.end()));
  EXPECT_EQ(ReadTrailer(path), trailer);
  // The unusual mode 0751 shows that the permissions come from the old file and not from a
  // default.
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0751));
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"tally"});
  // Still a program that runs.
  EXPECT_EQ(std::system((path + " </dev/null").c_str()), 0);
}

// In the kernel (a clone or a kernel copy, where the file system has them)
// and through a buffer where it has neither: the same bytes.
TEST_F(Executable, WriteTrailerReplacesTheOldOneAndKeepsWhatFollows) {
  for (const bool buffered : {false, true}) {
    const std::string path = CopyOfTrue();
    const std::string image = dir.read("tally");
    dir.write("tally", image + std::string(28, '0') + "\r\n");
    fs::permissions(path, fs::perms(0755));
    const TrailerBytes trailer = Trailer("5511001000000000000000 45678");
    // The count is far above what one round needs, so that both WriteTrailer calls below meet the
    // fault and not just the first.
    if (buffered) InjectFault("clone", "*", code::DeviceIoError, 100);
    WriteTrailer(path, trailer);
    EXPECT_EQ(dir.read("tally"), image + std::string(trailer.begin(), trailer.end()) + "\r\n") << buffered;

    // A short old trailer is completed to 28 bytes.
    dir.write("tally", image + "0000");
    WriteTrailer(path, trailer);
    EXPECT_EQ(dir.read("tally"), image + std::string(trailer.begin(), trailer.end())) << buffered;
    ClearFaults();
    // CopyOfTrue in the next round would throw if the file were still there.
    fs::remove(path);
  }
}

TEST_F(Executable, WriteTrailerThroughALinkReplacesTheFileNotTheLink) {
  const std::string path = CopyOfTrue();
  // The target is relative and so is resolved from the link's own directory.
  fs::create_symlink("tally", dir.path() / "link");
  const TrailerBytes trailer = Trailer("1111111111111111111111111111");
  WriteTrailer((dir.path() / "link").string(), trailer);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
  EXPECT_EQ(ReadTrailer(path), trailer);
}

TEST_F(Executable, AFailedWriteLeavesTheOriginalAndNoStrayFile) {
  const std::string path = CopyOfTrue();
  // An old trailer and a line end are included, so the comparison also notices a lost or
  // half-replaced tail.
  const std::string before = dir.read("tally") + std::string(28, '0') + "\r\n";
  dir.write("tally", before);
  const TrailerBytes trailer = Trailer("9999999999999999999999999999");
  // One fault at a time stops the replacement at a different step; after each, the bytes and the
  // directory listing must be as before.
  for (const char* operation : {"write", "rename", "open", "read"}) {
    InjectFault(operation, "*", code::DiskFull);
    EXPECT_EQ(FailureCode([&] { WriteTrailer(path, trailer); }), code::DiskFull) << operation;
    EXPECT_EQ(dir.read("tally"), before) << operation;
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"tally"}) << operation;
    ClearFaults();
  }
  // Written after the loop, because the listing there expects tally to be the only file.
  dir.write("not-elf", "plain text");
  EXPECT_EQ(FailureCode([&] { WriteTrailer((dir.path() / "not-elf").string(), trailer); }),
            code::BadFileMode);
  EXPECT_EQ(dir.read("not-elf"), "plain text");
}

TEST_F(Executable, ExecutablePathIsTheRunningProgram) {
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  // Ties the test to the name of the test binary; renaming that target means changing this too.
  EXPECT_EQ(fs::path(path).filename(), "tally_tests");
  EXPECT_TRUE(fs::is_regular_file(path));
}

// The DOS date word of today, for a directory made just now.
std::uint16_t DosDateWord(std::time_t when) {
  std::tm local {};
  localtime_r(&when, &local);
  // The day takes bits 0 to 4, the month bits 5 to 8 and the years since 1980 the bits from 9 up.
  // tm_year counts from 1900 and tm_mon from 0. 15 March 2024 gives 44 * 512 + 3 * 32 + 15 =
  // 22639.
  return static_cast<std::uint16_t>(((local.tm_year + 1900 - 1980) << 9) |
                                    ((local.tm_mon + 1) << 5) | local.tm_mday);
}

TEST_F(Executable, DirectoryStampIsTheBirthDateOfTheDirectory) {
  EXPECT_EQ(DirectoryStamp("/"), 0);
  EXPECT_EQ(DirectoryStamp(dir.path().string() + "/missing"), 0);
  // The time is taken on both sides of the creation, so a run across midnight accepts either day.
  const std::time_t before = std::time(nullptr);
  fs::create_directory(dir.path() / "install");
  const std::time_t after = std::time(nullptr);
  const std::uint16_t stamp = DirectoryStamp((dir.path() / "install").string());
  // Zero cannot be a real date, since the day is at least 1, so it can stand for no stamp.
  if (stamp == 0) GTEST_SKIP() << "this file system keeps no birth times";
  EXPECT_TRUE(stamp == DosDateWord(before) || stamp == DosDateWord(after)) << stamp;
  fs::current_path(dir.path() / "install");
  // Without an argument the stamp is that of the current directory.
  EXPECT_EQ(DirectoryStamp(), stamp);
  fs::current_path(dir.path());
}

}  // namespace
}  // namespace tally
