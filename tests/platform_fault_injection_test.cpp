/*
 * Checks that an armed fault makes the file functions fail with the chosen code, as if the host
 * had refused. InjectFault takes an operation, a name pattern, a code and a count that is one by
 * default; each matching call uses up one failure, and later calls work normally. FailureCode runs
 * an action and gives the code it failed with, or 0 if it did not fail.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "tests/support/failure_code.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

using testing::FailureCode;

class FaultInjection : public ::testing::Test {
 protected:
  // Each test starts with the same two files; the ten bytes of the first are what later size and
  // content checks expect.
  void SetUp() override {
    dir.write("VIDEOFLE.TLD", "0123456789");
    dir.write("TALLY.API", "api");
  }
  void TearDown() override { ClearFaults(); }
  testing::TempDir dir;
};

TEST_F(FaultInjection, TheChosenOperationFailsOnMatchingNamesOnly) {
  // The lower-case pattern has to match the upper-case name. The open of TALLY.API does not match
  // and so does not use up the single failure.
  InjectFault("open", "*.tld", code::DiskNotReady);
  EXPECT_EQ(FailureCode([] { DosFile f("TALLY.API", DosFile::Mode::Read); }), 0);
  EXPECT_EQ(FailureCode([] { DosFile f("VIDEOFLE.TLD", DosFile::Mode::Read); }),
            code::DiskNotReady);
  // Used up: the next open succeeds.
  EXPECT_EQ(FailureCode([] { DosFile f("VIDEOFLE.TLD", DosFile::Mode::Read); }), 0);
}

TEST_F(FaultInjection, FailsAsManyTimesAsAsked) {
  InjectFault("read", "*", code::DeviceIoError, 2);
  // Opening works although a fault is armed, because that one is for reads.
  DosFile file("VIDEOFLE.TLD", DosFile::Mode::Read);
  char buffer[4];
  EXPECT_EQ(FailureCode([&] { file.readAt(0, buffer, 4); }), code::DeviceIoError);
  EXPECT_EQ(FailureCode([&] { file.readAt(0, buffer, 4); }), code::DeviceIoError);
  EXPECT_EQ(file.readAt(0, buffer, 4), 4u);
}

TEST_F(FaultInjection, ReachesEveryFileOperation) {
  struct Case {
    const char* operation;
    std::function<void()> action;
  };
  // One operation name can cover several functions: truncating counts as a write, and deleting by
  // name or by pattern are both deletes.
  const Case cases[] = {
      {"open", [] { DosFile f("VIDEOFLE.TLD", DosFile::Mode::ReadWrite); }},
      {"read", [] { ReadWholeFile("VIDEOFLE.TLD"); }},
      {"write",
       [] {
         DosFile f("VIDEOFLE.TLD", DosFile::Mode::ReadWrite);
         f.writeAt(0, "x", 1);
       }},
      {"write",
       [] {
         DosFile f("VIDEOFLE.TLD", DosFile::Mode::ReadWrite);
         f.truncate(1);
       }},
      {"delete", [] { DeleteFile("VIDEOFLE.TLD"); }},
      {"delete", [] { DeleteFiles("*.TLD"); }},
      {"rename", [] { ReplaceFile("VIDEOFLE.TLD", "OTHER.TLD"); }},
      {"diskfree", [] { DiskFree(0); }},
  };
  for (const Case& c : cases) {
    InjectFault(c.operation, "*", code::DiskFull);
    EXPECT_EQ(FailureCode(c.action), code::DiskFull) << c.operation;
    // Keeps a fault that an action did not meet from failing the next case.
    ClearFaults();
  }
  // Nothing was done by the failed operations.
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), "0123456789");
  // Would exist if the rename had gone ahead before the fault was reported.
  EXPECT_FALSE(FileExists("OTHER.TLD"));
}

TEST_F(FaultInjection, OtherOperationsAndClearedFaultsPassThrough) {
  InjectFault("write", "*", code::DiskFull);
  EXPECT_EQ(ReadWholeFile("VIDEOFLE.TLD").size(), 10u);  // reading is not writing
  ClearFaults();
  DosFile file("VIDEOFLE.TLD", DosFile::Mode::ReadWrite);
  EXPECT_EQ(FailureCode([&] { file.writeAt(0, "x", 1); }), 0);
}

TEST_F(FaultInjection, CopyFileReportsSourceFaultsAndThrowsTargetFaults) {
  // The source cannot be opened, so the result is -1 and no target may appear.
  InjectFault("open", "VIDEOFLE.TLD", code::DeviceIoError);
  EXPECT_EQ(CopyFile("VIDEOFLE.TLD", "COPY.TLD"), -1);
  EXPECT_FALSE(FileExists("COPY.TLD"));

  // The open fault above is used up, so this copy gets as far as writing; a failure on the target
  // side is thrown instead of returned.
  InjectFault("write", "COPY.TLD", code::DiskFull);
  EXPECT_EQ(FailureCode([] { CopyFile("VIDEOFLE.TLD", "COPY.TLD"); }), code::DiskFull);
  EXPECT_FALSE(FileExists("COPY.TLD")) << "a partial copy was left";

  InjectFault("read", "VIDEOFLE.TLD", code::DeviceIoError);
  EXPECT_EQ(CopyFile("VIDEOFLE.TLD", "COPY.TLD"), -1);
  EXPECT_FALSE(FileExists("COPY.TLD")) << "a partial copy was left";
  // With the three faults used up, the same copy succeeds, so the earlier failures left nothing
  // that blocks it.
  EXPECT_EQ(CopyFile("VIDEOFLE.TLD", "COPY.TLD"), 0);
}

TEST_F(FaultInjection, PatternsMatchTheBareNameOfADrivePath) {
  // The pattern has no drive, yet it must match C:TL1.DOC, so the drive is left out of the
  // comparison.
  InjectFault("open", "TL*.DOC", code::DiskNotReady);
  dir.write("TL1.DOC", "doc");
  EXPECT_EQ(FailureCode([] { DosFile f("C:TL1.DOC", DosFile::Mode::Read); }), code::DiskNotReady);
}

}  // namespace
}  // namespace tally
