/*
 * Checks how host errors become the program's failure codes and messages. A table pins the mapping
 * from errno values, and the throwing helpers are called directly and their Failure caught, to
 * look at its code, text and reason. Some results also depend on the file system: whether the
 * parent directory exists, and which folder is current.
 */
#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

struct ErrnoCase {
  int err;
  int code;
};

TEST(FailureCodeOfErrno, MapsEachHostErrorToTheHandlersCode) {
  const ErrnoCase cases[] = {
      {ENOENT, code::FileNotFound},      {ENOTDIR, code::PathNotFound},
      {EACCES, code::PermissionDenied},  {EPERM, code::PermissionDenied},
      {EROFS, code::PermissionDenied},   {EEXIST, code::FileAlreadyExists},
      {ENOSPC, code::DiskFull},          {EDQUOT, code::DiskFull},
      {EMFILE, code::TooManyFiles},      {ENFILE, code::TooManyFiles},
      {EIO, code::DeviceIoError},        {ENAMETOOLONG, code::BadFileName},
      {ENXIO, code::DiskNotReady},       {ENODEV, code::DiskNotReady},
      {ENOMEDIUM, code::DiskNotReady},   {ENOMEM, code::OutOfMemory},
      {EISDIR, code::PathFileAccessError},
      // Anything unlisted is a device input/output error.
      {EPROTO, code::DeviceIoError},     {ECONNRESET, code::DeviceIoError},
      {0, code::DeviceIoError},
  };
  // The errno value is printed with a mismatch, because the table rows have no names.
  for (const ErrnoCase& c : cases) {
    EXPECT_EQ(FailureCodeOfErrno(c.err), c.code) << "errno " << c.err;
  }
}

TEST(ThrowErrno, CarriesTheCodeAndNamesTheFile) {
  try {
    ThrowErrno(ENOSPC, "write", "VIDEOFLE.TLD");
    // Reached only if nothing was thrown; FAIL records the failure and leaves the test.
    FAIL() << "ThrowErrno returned";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::DiskFull);
    const std::string what = failure.what();
    // Looks for the parts and not the whole sentence, so the wording around them may change.
    EXPECT_NE(what.find("write"), std::string::npos) << what;
    EXPECT_NE(what.find("VIDEOFLE.TLD"), std::string::npos) << what;
  }
}

TEST(ThrowFileErrno, TellsAMissingDirectoryFromAMissingFile) {
  try {
    ThrowFileErrno(ENOENT, "open", "X", "/tmp/X");
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::FileNotFound);
  }
  try {
    // The errno is the same as above; only the path differs. /tmp exists, so there the file is
    // missing, while here its directory is.
    ThrowFileErrno(ENOENT, "open", "X", "/no-such-directory-here/X");
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), code::PathNotFound);
  }
}

TEST(ThrowFileErrno, AFolderThatRefusesNamesItselfInTheReason) {
  testing::TempDir dir;
  // The reason is expected to hold the resolved path, which differs from dir.path() if that goes
  // through a link.
  const std::string folder = std::filesystem::canonical(dir.path()).string();
  struct Case {
    int err;
    std::string reason;
  } cases[] = {{EACCES, "No permission in folder "}, {EROFS, "Read-only folder: "}};
  for (const Case& c : cases) {
    try {
      // The bare name has no directory part, so the folder reported has to be the current one.
      ThrowFileErrno(c.err, "open", "VIDEOFLE.TLD", "VIDEOFLE.TLD");
      FAIL();
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), code::PermissionDenied);
      EXPECT_EQ(failure.reason(), c.reason + folder);
    }
  }
  // A long path keeps its start and its end.
  EXPECT_EQ(ShortenedPath("/home/someone/collections/films/2024", 20), "/home/..s/films/2024");
  // The result above is exactly 20 characters: 6 from the start, 2 dots and 12 from the end. A
  // path within the limit comes back unchanged.
  EXPECT_EQ(ShortenedPath("/short", 20), "/short");
}

}  // namespace
}  // namespace tally
