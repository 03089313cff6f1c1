// Copies into a folder that take their names together: nothing in place
// before all are whole, what a stopped copy left settled by the next, and
// AudioFile's pair under its marker rule on the target as in the data folder.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/staged_copies.h"
#include "tests/support/failure_code.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using testing::FailureCode;
using testing::NamesIn;
using testing::TempDir;

class StagedCopiesTest : public ::testing::Test {
 protected:
  StagedCopiesTest() { fs::create_directory(floppy); }
  ~StagedCopiesTest() override { ClearFaults(); }
  TempDir dir;
  fs::path floppy = dir.path() / "floppy";
};

TEST_F(StagedCopiesTest, NothingIsInPlaceUntilEveryCopyIsWhole) {
  dir.write("AUDIOFLE.TLD", "new albums");
  dir.write("AUDIOSNG.TLD", "new songs");
  dir.write("VIDEOFLE.TLD", "new videos");
  ASSERT_EQ(::chmod("VIDEOFLE.TLD", 0600), 0);
  dir.write("floppy/AUDIOFLE.TLD", "old albums");
  dir.write("floppy/AUDIOSNG.TLD", "old songs");
  {
    // The disk fills at the third file: the copies so far are given up.
    StagedCopies copies(floppy.string());
    EXPECT_TRUE(copies.add("AUDIOFLE.TLD", "AUDIOFLE.TLD"));
    EXPECT_TRUE(copies.add("AUDIOSNG.TLD", "AUDIOSNG.TLD"));
    InjectFault("write", "VIDEOFLE.TLD", code::DiskFull);
    EXPECT_EQ(FailureCode([&] { copies.add("VIDEOFLE.TLD", "VIDEOFLE.TLD"); }), code::DiskFull);
  }
  EXPECT_EQ(NamesIn(floppy), (std::vector<std::string>{"AUDIOFLE.TLD", "AUDIOSNG.TLD"}));
  EXPECT_EQ(dir.read("floppy/AUDIOFLE.TLD"), "old albums");
  EXPECT_EQ(dir.read("floppy/AUDIOSNG.TLD"), "old songs");

  StagedCopies copies(floppy.string());
  EXPECT_TRUE(copies.add("AUDIOFLE.TLD", "AUDIOFLE.TLD"));
  EXPECT_TRUE(copies.add("AUDIOSNG.TLD", "AUDIOSNG.TLD"));
  EXPECT_TRUE(copies.add("VIDEOFLE.TLD", "VIDEOFLE.TLD"));
  EXPECT_FALSE(copies.add("MISSING.TLD", "MISSING.TLD"));  // skipped
  // A rename that fails is tried again by the next commit.
  InjectFault("rename", "VIDEOFLE.TLD", code::DiskNotReady);
  EXPECT_EQ(FailureCode([&] { copies.commit(); }), code::DiskNotReady);
  copies.commit();
  EXPECT_EQ(copies.placed(), 3);
  EXPECT_EQ(NamesIn(floppy),
            (std::vector<std::string>{"AUDIOFLE.TLD", "AUDIOSNG.TLD", "VIDEOFLE.TLD"}));
  EXPECT_EQ(dir.read("floppy/AUDIOSNG.TLD"), "new songs");
  EXPECT_EQ(dir.read("floppy/VIDEOFLE.TLD"), "new videos");
  struct stat st {};
  ASSERT_EQ(::stat((floppy / "VIDEOFLE.TLD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private data file stays private on the disk";
}

TEST_F(StagedCopiesTest, APairMemberNotCopiedTakesItsPartnerWithIt) {
  dir.write("AUDIOFLE.TLD", "new albums");
  dir.write("AUDIOSNG.TLD", "new songs");
  dir.write("VIDEOFLE.TLD", "new videos");
  struct Case {
    const char* what;
    bool songsFirst;
    bool songsUnreadable;  // else let go at the handler (skip)
  };
  for (const Case& c : {Case{"songs let go after the albums", false, false},
                        Case{"songs unreadable after the albums", false, true},
                        Case{"songs let go before the albums", true, false}}) {
    dir.write("floppy/AUDIOFLE.TLD", "old albums");
    dir.write("floppy/AUDIOSNG.TLD", "old songs");
    StagedCopies copies(floppy.string());
    const auto songs = [&] {
      if (c.songsUnreadable)
        EXPECT_FALSE(copies.add("NO-SUCH-SONGS", "AUDIOSNG.TLD")) << c.what;
      else
        copies.skip("AUDIOSNG.TLD");
    };
    if (c.songsFirst) songs();
    EXPECT_EQ(copies.add("AUDIOFLE.TLD", "AUDIOFLE.TLD"), !c.songsFirst) << c.what;
    if (!c.songsFirst) songs();
    EXPECT_TRUE(copies.add("VIDEOFLE.TLD", "VIDEOFLE.TLD")) << c.what;
    copies.commit();
    EXPECT_EQ(copies.placed(), 1) << c.what;
    EXPECT_EQ(dir.read("floppy/AUDIOFLE.TLD"), "old albums") << c.what;
    EXPECT_EQ(dir.read("floppy/AUDIOSNG.TLD"), "old songs") << c.what;
    EXPECT_EQ(dir.read("floppy/VIDEOFLE.TLD"), "new videos") << c.what;
    EXPECT_EQ(NamesIn(floppy),
              (std::vector<std::string>{"AUDIOFLE.TLD", "AUDIOSNG.TLD", "VIDEOFLE.TLD"}))
        << c.what;
    fs::remove(floppy / "VIDEOFLE.TLD");
  }
}

TEST_F(StagedCopiesTest, TheNextCopySettlesWhatAStoppedOneLeft) {
  struct Case {
    bool marker;
    std::string songs;   // AUDIOSNG.TLD when the copy stopped
    std::string albums;  // AUDIOFLE.TLD on the floppy afterwards
  };
  // With the marker: stopped after the songs were put in place, the albums
  // waiting as temp.dat. Without: stopped while temp.dat was written.
  for (const Case& c : {Case{true, "new songs", "new albums"},
                        Case{false, "old songs", "old albums"}}) {
    for (const fs::path& p : fs::directory_iterator(floppy)) fs::remove(p);
    dir.write("floppy/AUDIOFLE.TLD", "old albums");
    dir.write("floppy/AUDIOSNG.TLD", c.songs);
    dir.write("floppy/temp.dat", c.marker ? "new albums" : "new alb");
    if (c.marker) dir.write("floppy/tempdone.dat", "1");
    dir.write("floppy/.VIDEOFLE.TLD.tallytmp-a1b2c3", "half");
    SettleCopyTarget(floppy.string());
    EXPECT_EQ(dir.read("floppy/AUDIOFLE.TLD"), c.albums) << c.marker;
    EXPECT_EQ(dir.read("floppy/AUDIOSNG.TLD"), c.songs) << c.marker;
    EXPECT_EQ(NamesIn(floppy), (std::vector<std::string>{"AUDIOFLE.TLD", "AUDIOSNG.TLD"}))
        << c.marker;
  }
}

}  // namespace
}  // namespace tally
