// The shared record table and record file: load rounding, the capacity
// refusal, and the save through the temporary file under faults.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "collection/record_file.h"
#include "collection/record_table.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "tests/support/failure_code.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/temp_dir.h"
#include "ui/terminal/headless_screen.h"
#include "ui/kit.h"
#include "video/video_record.h"

namespace tally {
namespace {

// Exercises the path between a record table in memory and its data file. The tests put a file of
// known bytes into a temporary folder, load it or save a table over it, then compare file and
// slots byte for byte. WriteRecordTable is called directly to see failures as codes, while
// SaveRecordTable runs with the shell armed, so its failures reach a dialog answered by scripted
// keys. Faults, free space and keys are process state: they must be set before the call that meets
// them and cleared before the next case.
constexpr RecordFile kFile{"VIDEOFLE.TLD", "TEMP.VID", "ZevavOdor database is full."};
constexpr int kSize = static_cast<int>(sizeof(VideoRecord));

std::string Records(int n, char fill) { return std::string(static_cast<std::size_t>(n * kSize), fill); }

using testing::LastFrameText;

// Slots count from 1, and each used slot is filled with one letter ('b' in slot 1, 'c' in slot 2),
// so a record that lands in a neighbouring slot shows. The letters repeat after 26 slots. The
// count is set by hand, without going through StoreForm.
RecordTable TableWith(int count) {
  RecordTable t = CreateRecordTable(kSize, 200);
  for (int s = 1; s <= count; ++s) std::memset(SlotBytes(t, s), 'a' + s % 26, kSize);
  t.count = count;
  return t;
}

// The count turns at half a record: 125 of 251 bytes is less than half and counts 0, 126 counts 1.
// Likewise 200 bytes at size 123 is one record and 77 bytes over, which counts 2, while 150 leaves
// only 27 over and counts 1.
TEST(RecordFileRounding, CountsTheNearestWholeRecord) {
  struct Case {
    std::uint64_t length;
    int size, records;
  };
  for (const Case c : {Case{0, 251, 0}, {125, 251, 0}, {126, 251, 1}, {251, 251, 1}, {300, 251, 1},
                       {400, 251, 2}, {246, 123, 2}, {200, 123, 2}, {150, 123, 1}})
    EXPECT_EQ(RecordsInLength(c.length, c.size), c.records) << c.length << "/" << c.size;
}

class RecordFileTest : public ::testing::Test {
 protected:
  // Faults and the free-space override outlive the fixture object, so they are cleared here even
  // when an assertion ended the test early.
  void TearDown() override {
    ClearFaults();
    SetDiskFreeForTesting(std::nullopt);
  }
  // Must be the working folder, since the code under test opens its files by bare name.
  testing::TempDir dir;
};

TEST_F(RecordFileTest, LoadFillsSlotsAndCountsAtLeastOne) {
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
    int count;
  };
  const Case cases[] = {{"missing", false, "", 1},
                        {"empty", true, "", 1},
                        {"300 bytes", true, std::string(300, 'x'), 1},
                        {"400 bytes", true, std::string(400, 'x'), 2},
                        {"two whole", true, Records(2, 'y'), 2}};
  for (const Case& c : cases) {
    // The case before left its file behind, and the "missing" case needs none; removing an absent
    // file is no error.
    std::filesystem::remove("VIDEOFLE.TLD");
    if (c.present) dir.write("VIDEOFLE.TLD", c.bytes);
    RecordTable t = CreateRecordTable(kSize, 200);
    ASSERT_EQ(LoadRecordTable(t, kFile), LoadResult::Loaded) << c.what;
    EXPECT_EQ(t.count, c.count) << c.what;
    EXPECT_EQ(t.current, 1) << c.what;
    EXPECT_TRUE(FileExists("VIDEOFLE.TLD")) << c.what;  // a missing file is created empty
    // Only what the file holds is read; the rest of every slot is zero bytes.
    const std::string slots(reinterpret_cast<const char*>(SlotBytes(t, 1)), 3 * kSize);
    // The expected slots are the file cut to the counted records, then padded with zeros. 300
    // bytes count as one record, so the bytes past the first are dropped; 400 count as two, so the
    // second slot is only partly filled.
    std::string expect = c.bytes.substr(0, static_cast<std::size_t>(c.count * kSize));
    expect.resize(3 * kSize, '\0');
    EXPECT_EQ(slots, expect) << c.what;
    // Slot 0 lies before the first record and stays zero after a load.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SlotBytes(t, 0)), kSize), std::string(kSize, '\0'));
  }
}

TEST_F(RecordFileTest, AFileOfMoreRecordsThanSlotsIsNotOpened) {
  const std::string big = Records(201, 'z');
  dir.write("VIDEOFLE.TLD", big);
  RecordTable t = CreateRecordTable(kSize, 200);
  EXPECT_EQ(LoadRecordTable(t, kFile), LoadResult::TooManyRecords);
  // The refusal comes before anything touches the file, so every byte is still there.
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), big);
  // 200 records and a tail under half a record still fit.
  dir.write("VIDEOFLE.TLD", Records(200, 'z') + std::string(100, 'q'));
  // The same table is used again, so a refused load must leave it fit for a later one.
  EXPECT_EQ(LoadRecordTable(t, kFile), LoadResult::Loaded);
  EXPECT_EQ(t.count, 200);
}

TEST_F(RecordFileTest, SaveWritesExactlyTheStoredRecords) {
  // The old file holds 10 records: 0, 1 and 9 show that no tail of a longer file survives, and 200
  // fills the table. With count 0 the file is written empty.
  for (int count : {0, 1, 9, 200}) {
    dir.write("VIDEOFLE.TLD", Records(10, 'o'));
    const RecordTable t = TableWith(count);
    WriteRecordTable(t, kFile);
    const std::string expect(reinterpret_cast<const char*>(SlotBytes(t, 1)),
                             static_cast<std::size_t>(count * kSize));
    EXPECT_EQ(dir.read("VIDEOFLE.TLD"), expect) << count;
    EXPECT_FALSE(FileExists("TEMP.VID")) << count;
  }
}

// The faults strike each stage of the save in turn: opening the temporary file, writing it and
// renaming it over the data file. Up to the rename the old file must be untouched, and the
// temporary must be removed on each of these ways out.
TEST_F(RecordFileTest, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* operation;
    const char* pattern;
    int code;
  };
  const std::string old = Records(10, 'o');
  for (const Case c : {Case{"open", "TEMP.VID", code::DiskNotReady},
                       Case{"write", "TEMP.VID", code::DeviceIoError},
                       Case{"write", "TEMP.VID", code::DiskFull},
                       Case{"rename", "TEMP.VID", code::PermissionDenied}}) {
    dir.write("VIDEOFLE.TLD", old);
    InjectFault(c.operation, c.pattern, c.code);
    // WriteRecordTable lets the failure out to its caller with its code; no dialog is involved at
    // this level.
    EXPECT_EQ(testing::FailureCode([] { WriteRecordTable(TableWith(9), kFile); }), c.code)
        << c.operation << " " << c.code;
    EXPECT_EQ(dir.read("VIDEOFLE.TLD"), old) << c.operation;
    EXPECT_FALSE(FileExists("TEMP.VID")) << c.operation;
    ClearFaults();
  }
}

// Runs saves with the error handler in place. The old file has 10 records and the tests save 9, so
// the file's size alone tells whether it was replaced.
class RecordFileSave : public testing::ArmedShell {
 protected:
  void SetUp() override {
    ArmedShell::SetUp();
    Shell().activeArea = area::ZevavOdor;
    dir.write("VIDEOFLE.TLD", old);
  }
  void TearDown() override {
    SetDiskFreeForTesting(std::nullopt);
    ArmedShell::TearDown();
  }
  testing::TempDir dir;
  const std::string old = Records(10, 'o');
};

TEST_F(RecordFileSave, RetryInTheHandlerRepeatsTheWholeSave) {
  // First no key is scripted, so the save stops in the dialog and the files can be examined while
  // it waits: the temporary is already gone by then.
  const RecordTable t = TableWith(9);
  InjectFault("write", "TEMP.VID", code::DiskFull);
  EXPECT_THROW(SaveRecordTable(t, kFile), HeadlessScriptEnded);  // in the handler's dialog
  EXPECT_NE(LastFrameText().find("Disk full"), std::string::npos);
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), old);
  EXPECT_FALSE(FileExists("TEMP.VID"));
  // The exception left the dialog standing, so the windows and the screen are reset before the
  // second half.
  ResetKit();
  HeadlessReset();
  InjectFault("write", "TEMP.VID", code::DiskFull);
  HeadlessPushKey('r');
  // An injected fault strikes once by default. The first attempt uses it up, and the repeat after
  // 'r' writes all 9 records.
  EXPECT_EQ(SaveRecordTable(t, kFile), SaveResult::Saved);
  EXPECT_EQ(dir.read("VIDEOFLE.TLD").size(), 9u * kSize);
  EXPECT_FALSE(FileExists("TEMP.VID"));
}

TEST_F(RecordFileSave, CancelInTheHandlerResumesTheScreenAndKeepsTheFile) {
  InjectFault("rename", "TEMP.VID", code::DiskNotReady);
  HeadlessPushKey('c');
  // Cancel comes out as an exception rather than a SaveResult, so a caller that only looks at the
  // result never sees it.
  EXPECT_THROW(SaveRecordTable(TableWith(9), kFile), ResumeRequest);
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), old);
  EXPECT_FALSE(FileExists("TEMP.VID"));
}

TEST_F(RecordFileSave, ContinueInTheHandlerKeepsTheOldFile) {
  InjectFault("write", "TEMP.VID", code::DeviceIoError);
  HeadlessPushKey('c');  // "Continue" of the generic dialog
  // The same key 'c' gives a return value here, because this error code brings up a different
  // dialog from the one for a disk that is not ready.
  EXPECT_EQ(SaveRecordTable(TableWith(9), kFile), SaveResult::NotSaved);
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), old);
  EXPECT_FALSE(FileExists("TEMP.VID"));
}

TEST_F(RecordFileSave, TooLittleRoomShowsTheDiskFullDialogAndWritesNothing) {
  // One byte short of the 9 records to be saved; the room is checked again after each retry.
  SetDiskFreeForTesting(9 * kSize - 1);
  HeadlessPushKey('r');  // still too little: the dialog again
  EXPECT_THROW(SaveRecordTable(TableWith(9), kFile), HeadlessScriptEnded);
  EXPECT_NE(LastFrameText().find(" Disk Full. Enter another disk to save data. "),
            std::string::npos);
  ResetKit();
  HeadlessReset();
  HeadlessPushKey('c');
  // Cancel in this dialog has a result of its own, apart from the NotSaved of a failed write.
  EXPECT_EQ(SaveRecordTable(TableWith(9), kFile), SaveResult::StayOnScreen);
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), old);
  EXPECT_FALSE(FileExists("TEMP.VID"));
  // Exactly enough room is enough.
  SetDiskFreeForTesting(9 * kSize);
  EXPECT_EQ(SaveRecordTable(TableWith(9), kFile), SaveResult::Saved);
}

TEST_F(RecordFileSave, AFreeSpaceThatCannotBeReadStillLetsTheSaveTry) {
  InjectFault("diskfree", "C:", code::DeviceIoError);
  HeadlessPushKey('c');  // "Continue" of the generic dialog
  // The failed query costs one dialog; after Continue the save goes ahead without knowing the free
  // space.
  EXPECT_EQ(SaveRecordTable(TableWith(9), kFile), SaveResult::Saved);
  EXPECT_EQ(dir.read("VIDEOFLE.TLD").size(), 9u * kSize);
}

TEST_F(RecordFileSave, AQuietSaveReportsItsFailure) {
  InjectFault("write", "TEMP.VID", code::DiskFull);
  // No key is scripted, so a dialog would end the script with an exception; the failure has to
  // arrive as false.
  EXPECT_FALSE(SaveRecordTableQuietly(TableWith(9), kFile));
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), old);
  EXPECT_TRUE(SaveRecordTableQuietly(TableWith(9), kFile));
  EXPECT_EQ(dir.read("VIDEOFLE.TLD").size(), 9u * kSize);
}

TEST(RecordTableTest, StoreAddAndDelete) {
  RecordTable t = TableWith(3);
  // Storing the form on the first new slot counts it.
  LoadSlotIntoForm(t, 4);
  std::memset(t.form.data(), 'n', t.form.size());
  StoreForm(t);
  EXPECT_EQ(t.count, 4);
  // Delete in the middle: the followers move down, the last slot is cleared.
  LoadSlotIntoForm(t, 2);
  // Taken before the delete, which moves slot 3 down into slot 2. The current slot stays 2, so the
  // form then shows this record.
  const std::string third(reinterpret_cast<const char*>(SlotBytes(t, 3)), kSize);
  EXPECT_TRUE(DeleteCurrentRecord(t));
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.form.data()), kSize), third);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(SlotBytes(t, 4)), kSize), std::string(kSize, '\0'));
  // A record never stored removes nothing.
  LoadSlotIntoForm(t, 4);
  // With the count back at 3, slot 4 is only the place for a new record.
  EXPECT_FALSE(DeleteCurrentRecord(t));
  EXPECT_EQ(t.count, 3);
  // Deleting the only record leaves count 0 and an empty form.
  RecordTable one = TableWith(1);
  EXPECT_TRUE(DeleteCurrentRecord(one));
  EXPECT_EQ(one.count, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(one.form.data()), kSize), std::string(kSize, '\0'));
  // A full table adds nothing.
  RecordTable full = TableWith(200);
  LoadSlotIntoForm(full, 5);
  // The refusal leaves the current slot where it was, so the user stays on record 5.
  EXPECT_FALSE(BeginNewRecord(full));
  EXPECT_EQ(full.current, 5);
  RecordTable room = TableWith(2);
  std::memset(room.form.data(), 'e', room.form.size());
  // The form is stored first, then the current slot moves to the first free one, count + 1 = 3.
  // The count stays 2 until the new record is itself stored.
  EXPECT_TRUE(BeginNewRecord(room));
  EXPECT_EQ(room.current, 3);
  EXPECT_EQ(room.count, 2);
  EXPECT_EQ(SlotBytes(room, 1)[0], 'e');  // the form went into slot 1 as it was
}

}  // namespace
}  // namespace tally
