/*
 * Checks how DOS drive letters become host directories. A: and B: take their directory from an
 * environment variable, else from the mounted removable media in mount order, else from a fixed
 * default. The fixtures replace the sources of these choices, the environment and the kernel's
 * tables, and put them back afterwards, so the machine's own drives don't matter. The later tests
 * follow a drive name through path mapping, the file services and the search for the current
 * drive.
 */
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/drives.h"
#include "platform/failure.h"
#include "tests/support/failure_code.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

using testing::FailureCode;

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
 public:
  // An absent value removes the variable, which differs from setting it to "". The old value is
  // copied first because setenv may invalidate what getenv returned. Only the pointer to the name
  // is kept, so the name must outlive the object; literals do.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps over a newer one.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  // Empty if the variable was not set, so that the destructor removes it again.
  std::optional<std::string> old_;
};

// Floppy A: is a directory of the test; B: names one that does not exist.
class Drives : public ::testing::Test {
 protected:
  // Members are set up in the order declared: the directory, the two paths in it, then the
  // variables that carry them. They go in reverse, so the environment is restored while the
  // directory still exists.
  Drives()
      : floppyA((dir.path() / "floppy-a").string()),
        missingB((dir.path() / "floppy-b").string()),
        envA("TALLY_DRIVE_A", floppyA),
        envB("TALLY_DRIVE_B", missingB) {
    // Only A: is made; B: keeps a path with nothing there and so plays the drive without a disk.
    std::filesystem::create_directory(floppyA);
  }
  testing::TempDir dir;
  std::string floppyA;
  std::string missingB;
  ScopedEnv envA;
  ScopedEnv envB;
};

// The mount table and the kernel's block devices, as fixtures.
class MediaFixture {
 public:
  // DriveProbe() gives access to shared state. It is copied before the paths are pointed at the
  // fixture's files, and the destructor puts the copy back.
  MediaFixture() : saved_(DriveProbe()) {
    DriveProbe() = {.mountInfo = (dir_.path() / "mountinfo").string(),
                    .sysDevBlock = (dir_.path() / "dev-block").string()};
    std::filesystem::create_directories(dir_.path() / "dev-block");
    // With an empty table no medium is mounted until a test calls mounts().
    dir_.write("mountinfo", "");
  }
  ~MediaFixture() { DriveProbe() = saved_; }
  MediaFixture(const MediaFixture&) = delete;
  MediaFixture& operator=(const MediaFixture&) = delete;
  // A disk with its removable flag and one partition, as /sys/dev/block links them.
  void device(const std::string& majorMinor, const std::string& disk, bool removable) const {
    // The link leads to the partition, but the removable flag is in the disk's directory one level
    // up, so a lookup by device number has to climb from one to the other.
    const auto devices = dir_.path() / "devices" / disk;
    std::filesystem::create_directories(devices / (disk + "1"));
    dir_.write("devices/" + disk + "/removable", removable ? "1\n" : "0\n");
    std::filesystem::create_directory_symlink(devices / (disk + "1"),
                                              dir_.path() / "dev-block" / majorMinor);
  }
  // Replaces the whole table; nothing of the earlier one remains.
  void mounts(const std::string& table) const { dir_.write("mountinfo", table); }

 private:
  testing::TempDir dir_;
  DriveProbeState saved_;
};

TEST(RemovableMedia, AreTheMountedRemovableDevicesInTheOrderMounted) {
  MediaFixture media;
  media.device("8:17", "sdb", true);
  media.device("254:1", "vda", false);
  media.device("179:1", "mmcblk0", true);
  media.mounts(
      "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
      "36 35 8:17 / /media/usb\\040stick rw,nosuid - vfat /dev/sdb1 rw\n"
      "37 35 8:17 / /mnt/again rw - vfat /dev/sdb1 rw\n"  // the same stick mounted twice
      "38 35 254:1 / /home rw - ext4 /dev/vda1 rw\n"
      "39 35 179:1 / /media/card rw - vfat /dev/mmcblk0p1 rw\n");
  // /proc has no block device here, vda is not removable, and the second mount of 8:17 is the same
  // stick. \040 is the mount table's octal escape for a blank.
  EXPECT_EQ(RemovableMediaMounts(), (std::vector<std::string>{"/media/usb stick", "/media/card"}));
  {
    ScopedEnv a("TALLY_DRIVE_A", std::nullopt);
    ScopedEnv b("TALLY_DRIVE_B", std::nullopt);
    EXPECT_EQ(DriveDirectory("A:"), "/media/usb stick");
    EXPECT_EQ(DriveDirectory("B:"), "/media/card");
  }
  {
    // A setting wins over the media; a lone medium is A: alone.
    ScopedEnv a("TALLY_DRIVE_A", "/srv/backup");
    ScopedEnv b("TALLY_DRIVE_B", std::nullopt);
    EXPECT_EQ(DriveDirectory("A:"), "/srv/backup");
    // B: stays the second medium even though A: no longer uses the first.
    EXPECT_EQ(DriveDirectory("B:"), "/media/card");
    // With one medium left there is no second for B:, which falls back to its default.
    media.mounts("36 35 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n");
    EXPECT_EQ(DriveDirectory("B:"), "/media/floppy1");
  }
}

TEST(DriveDirectory, DefaultsAndOtherLetters) {
  // Keeps sticks mounted on the test machine from taking the place of the defaults.
  MediaFixture none;
  ScopedEnv a("TALLY_DRIVE_A", std::nullopt);
  ScopedEnv b("TALLY_DRIVE_B", "");
  EXPECT_EQ(DriveDirectory("A:"), "/media/floppy0");
  EXPECT_EQ(DriveDirectory("b:"), "/media/floppy1");  // an empty variable is no choice
  EXPECT_EQ(DriveDirectory("A"), "/media/floppy0");
  // Anything but A or B, with or without a colon, gives the empty string and not a failure.
  for (const char* other : {"C:", "D:", "", "AB", "A:\\", "1:"})
    EXPECT_EQ(DriveDirectory(other), "") << other;
}

TEST_F(Drives, TheEnvironmentNamesTheDirectories) {
  EXPECT_EQ(DriveDirectory("A:"), floppyA);
  EXPECT_EQ(DriveDirectory("a"), floppyA);
  EXPECT_EQ(DriveDirectory("B:"), missingB);
  EXPECT_TRUE(DriveReady("A:"));
  // B: has a directory name, but readiness asks whether that directory exists.
  EXPECT_FALSE(DriveReady("B:"));
  EXPECT_FALSE(DriveReady("C:"));
}

TEST_F(Drives, PathOnDriveJoinsOrFailsNotReady) {
  EXPECT_EQ(PathOnDrive("A:", "VIDEOFLE.TLD"), floppyA + "/VIDEOFLE.TLD");
  // The leading backslash doesn't double the slash at the join, and the others become slashes.
  EXPECT_EQ(PathOnDrive("A:", "\\DATA\\X.TLD"), floppyA + "/DATA/X.TLD");
  EXPECT_EQ(FailureCode([] { PathOnDrive("B:", "VIDEOFLE.TLD"); }), code::DiskNotReady);
  EXPECT_EQ(FailureCode([] { PathOnDrive("Q:", "VIDEOFLE.TLD"); }), code::DiskNotReady);
}

TEST_F(Drives, HostPathMapsDosNames) {
  EXPECT_EQ(HostPath("VIDEOFLE.TLD"), "VIDEOFLE.TLD");
  EXPECT_EQ(HostPath("DATA\\X.RPT"), "DATA/X.RPT");
  EXPECT_EQ(HostPath("A:VIDEOFLE.TLD"), floppyA + "/VIDEOFLE.TLD");
  EXPECT_EQ(HostPath("a:\\VIDEOFLE.TLD"), floppyA + "/VIDEOFLE.TLD");
  // C: is the host itself: without a backslash the name stays relative to the current directory,
  // with one it starts at the root.
  EXPECT_EQ(HostPath("C:REPORT.RPT"), "REPORT.RPT");
  EXPECT_EQ(HostPath("C:\\TALLY\\TL1.DOC"), "/TALLY/TL1.DOC");
  EXPECT_EQ(FailureCode([] { HostPath("B:VIDEOFLE.TLD"); }), code::DiskNotReady);
  EXPECT_EQ(FailureCode([] { HostPath("E:VIDEOFLE.TLD"); }), code::DiskNotReady);
}

TEST_F(Drives, FileServicesReachTheFloppy) {
  dir.write("VIDEOFLE.TLD", "records");
  EXPECT_FALSE(FileExists("A:VIDEOFLE.TLD"));
  EXPECT_EQ(CopyFile("VIDEOFLE.TLD", "A:VIDEOFLE.TLD"), 0);
  EXPECT_TRUE(FileExists("A:VIDEOFLE.TLD"));
  EXPECT_EQ(dir.read("floppy-a/VIDEOFLE.TLD"), "records");
  ASSERT_EQ(FindFiles("*.TLD", "A:").size(), 1u);
  // Only the copy on the floppy goes; the file of the same name in the current directory stays.
  EXPECT_EQ(DeleteFiles("A:*.TLD"), 1);
  EXPECT_FALSE(FileExists("A:VIDEOFLE.TLD"));
  EXPECT_TRUE(FileExists("VIDEOFLE.TLD"));
}

TEST_F(Drives, AFloppyThatIsNotThereIsNotReady) {
  dir.write("VIDEOFLE.TLD", "records");
  // Asking whether a file exists answers no for a drive that isn't ready, while the calls below
  // fail.
  EXPECT_FALSE(FileExists("B:VIDEOFLE.TLD"));
  // The copy's target fails: the error handler's "disk not ready", not a silent skip.
  EXPECT_EQ(FailureCode([] { CopyFile("VIDEOFLE.TLD", "B:VIDEOFLE.TLD"); }), code::DiskNotReady);
  // Drives are also given by number, and 2 is B:.
  EXPECT_EQ(FailureCode([] { DiskFree(2); }), code::DiskNotReady);
  EXPECT_EQ(FailureCode([] { DosFile f("B:X.TLD", DosFile::Mode::Create); }), code::DiskNotReady);
}

TEST_F(Drives, CurrentDriveIsTheFloppyHoldingTheCurrentDirectory) {
  // The current directory is the one that contains the floppy's directory, which doesn't put it on
  // A:.
  EXPECT_EQ(CurrentDrive(), "C:");
  std::filesystem::create_directory(floppyA + "/inner");
  std::filesystem::current_path(floppyA + "/inner");
  EXPECT_EQ(CurrentDrive(), "A:");
  std::filesystem::current_path(floppyA);
  EXPECT_EQ(CurrentDrive(), "A:");
  // A sibling whose name merely begins like the drive's is not on it.
  std::filesystem::create_directory(floppyA + "-other");
  std::filesystem::current_path(floppyA + "-other");
  EXPECT_EQ(CurrentDrive(), "C:");
  // Goes back to the test's own directory before the fixture is taken down.
  std::filesystem::current_path(dir.path());
}

TEST_F(Drives, CurrentDriveSeesThroughSymbolicLinks) {
  const std::string link = (dir.path() / "link-to-a").string();
  std::filesystem::create_directory_symlink(floppyA, link);
  // Set over the fixture's own value for A: and undone first, so the two restore in the right
  // order. The drive is now named by the link while the current directory is the real path, so
  // comparing the two as text would miss the match.
  ScopedEnv viaLink("TALLY_DRIVE_A", link);
  std::filesystem::current_path(floppyA);
  EXPECT_EQ(CurrentDrive(), "A:");
  std::filesystem::current_path(dir.path());
}

}  // namespace
}  // namespace tally
