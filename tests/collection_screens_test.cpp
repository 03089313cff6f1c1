// The one collection screen as each collection runs it: the same keys on
// ZevavOdor, Home Inventory and AudioFile, read back from the table in
// memory, the screen and the data file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_record.h"
#include "audio/audio_screen.h"
#include "collection/collection_screen.h"
#include "inventory/inventory_record.h"
#include "inventory/inventory_screen.h"
#include "platform/collection_lock.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "tests/support/armed_shell.h"
#include "tests/support/headless_kit.h"
#include "tests/support/staged_install.h"
#include "ui/kit.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "video/video_record.h"
#include "video/video_screen.h"

namespace tally {
namespace {

struct Collection {
  const char* name;
  int area;
  void (*run)();
  RecordTable& (*table)();
  const char* dataFile;
  const char* tempFile;
  int recordSize;
  int capacity;
  FieldRef key;  // the text that makes a record one the screen keeps
  const char* fullMessage;
};

RecordTable& VideoTable() { return VideoScreen().table; }
RecordTable& InventoryTable() { return InventoryScreen().table; }
RecordTable& AlbumTable() { return AudioLists().albums; }

const Collection kCollections[] = {
    {"ZevavOdor", area::ZevavOdor, RunVideoScreen, VideoTable, "VIDEOFLE.TLD", "TEMP.VID", sizeof(VideoRecord), 200,
     TALLY_FIELD_REF(VideoRecord, title), "ZevavOdor database is full."},
    {"Home Inventory", area::HomeInventory, RunInventoryScreen, InventoryTable, "INVENTRY.TLD", "TEMP.INV", sizeof(InventoryRecord),
     1000, TALLY_FIELD_REF(InventoryRecord, item), "Home Inventory database is full."},
    {"AudioFile", area::AudioFile, RunAudioScreen, AlbumTable, kAlbumFileName, kAlbumTempName, sizeof(AudioRecord), 200,
     TALLY_FIELD_REF(AudioRecord, title), "AudioFile database is full."},
};

// n records, "Item 001" and on in the key field, everything else zero bytes.
std::string Records(const Collection& c, int n) {
  std::string bytes;
  for (int i = 1; i <= n; ++i) {
    std::string record(static_cast<std::size_t>(c.recordSize), '\0');
    char key[16];
    std::snprintf(key, sizeof key, "Item %03d", i);
    std::string text(key);
    text.resize(static_cast<std::size_t>(c.key.width), ' ');
    record.replace(static_cast<std::size_t>(c.key.offset), text.size(), text);
    bytes += record;
  }
  return bytes;
}

std::string KeyText(const Collection& c, const unsigned char* record) {
  return std::string(reinterpret_cast<const char*>(record) + c.key.offset, 8);
}

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void Leave() {
  HeadlessPushKey(AltLetterKey('X'));
  HeadlessPushKey('s');
}

class CollectionScreens : public testing::ArmedShell {
 protected:
  // A fresh kit and collection with `records` in its file.
  void Start(const Collection& c, int records) {
    ResetKit();
    HeadlessReset();
    Shell().videoSortKey = Shell().audioSortKey = Shell().inventorySortKey = 1;
    ClearAudioLists();
    install.dir().write(c.dataFile, Records(c, records));
  }
  // True when the screen was left before the script ran out.
  static bool Run(const Collection& c) {
    try {
      c.run();
      return true;
    } catch (const HeadlessScriptEnded&) {
      return false;
    }
  }
  std::string File(const Collection& c) const { return install.dir().read(c.dataFile); }
  testing::StagedInstall install;
};

TEST_F(CollectionScreens, EveryCollectionPagesAddsDeletesAndLeavesTheSameWay) {
  for (const Collection& c : kCollections) {
    SCOPED_TRACE(c.name);
    // Tabbing on from the last object onto object 1 is Next.
    Start(c, 2);
    HeadlessPushKey(key::ShiftTab);
    HeadlessPushKey(key::Tab);
    ASSERT_FALSE(Run(c));
    EXPECT_EQ(c.table().current, 2);
    EXPECT_EQ(KeyText(c, c.table().form.data()), "Item 002");

    // PgUp on record 1 stays there.
    Start(c, 2);
    HeadlessPushKey(key::PgUp);
    ASSERT_FALSE(Run(c));
    EXPECT_EQ(c.table().current, 1);
    EXPECT_EQ(KeyText(c, c.table().form.data()), "Item 001");

    // PgDn on the last slot the table has says so and stays.
    Start(c, c.capacity);
    for (int i = 1; i <= c.capacity; ++i) HeadlessPushKey(key::PgDn);
    ASSERT_FALSE(Run(c));
    EXPECT_NE(testing::LastFrameText().find(c.fullMessage), std::string::npos);
    EXPECT_EQ(c.table().current, c.capacity);

    // Delete removes the record shown; the one after it moves up.
    Start(c, 3);
    HeadlessPushKey(key::PgDn);
    HeadlessPushKey(AltLetterKey('E'));
    HeadlessPushKey('d');
    HeadlessPushKey('y');
    Leave();
    ASSERT_TRUE(Run(c));
    const auto size = static_cast<std::size_t>(c.recordSize);
    const std::string two = File(c);
    ASSERT_EQ(two.size(), 2 * size);
    EXPECT_EQ(KeyText(c, Bytes(two)), "Item 001");
    EXPECT_EQ(KeyText(c, Bytes(two) + size), "Item 003");

    // Leaving saves what was typed and closes the screen.
    Start(c, 2);
    HeadlessPushKey(key::End);
    HeadlessPushText("!");
    Leave();
    ASSERT_TRUE(Run(c));
    const std::string file = File(c);
    ASSERT_EQ(file.size(), 2 * size);
    EXPECT_NE(file.substr(0, size).find('!'), std::string::npos);
    EXPECT_EQ(KeyText(c, Bytes(file) + size), "Item 002");
    EXPECT_FALSE(FileExists(c.tempFile));
    EXPECT_EQ(OpenCollection().formWindow, 0);
  }
}

// A save that fails on leaving keeps the visit: the screen stays with the
// table as it is in memory, and leaving again tries again. From the second
// failure on the user may leave without saving; the question has No focused.
TEST_F(CollectionScreens, AFailedSaveKeepsTheVisitAndTheSecondFailureAsks) {
  const char* kQuestion = " Changes could not be saved. Leave without saving? ";
  for (const Collection& c : kCollections) {
    SCOPED_TRACE(c.name);
    const std::string old = Records(c, 2);
    const auto edit = [&] {
      HeadlessPushKey(key::End);
      HeadlessPushText("!");
    };
    // Continue in the error handler, then a save that works.
    Start(c, 2);
    edit();
    Leave();
    HeadlessPushKey('c');
    Leave();
    InjectFault("write", c.tempFile, code::DeviceIoError);
    ASSERT_TRUE(Run(c));
    EXPECT_NE(File(c).substr(0, static_cast<std::size_t>(c.recordSize)).find('!'), std::string::npos);
    EXPECT_EQ(testing::LastFrameText().find(kQuestion), std::string::npos);

    // Two failures: the question, and Enter answers No.
    Start(c, 2);
    edit();
    for (int i = 0; i < 2; ++i) {
      Leave();
      HeadlessPushKey('c');
    }
    HeadlessPushKey(key::Enter);
    InjectFault("write", c.tempFile, code::DeviceIoError, 2);
    ASSERT_FALSE(Run(c));
    EXPECT_EQ(File(c), old);
    EXPECT_NE(OpenCollection().formWindow, 0);
    EXPECT_EQ(testing::TextAt(25, 2, 8), "F1=Help ");
    ClearFaults();

    // Cancel in the handler counts as a failure too; Yes leaves the old file.
    Start(c, 2);
    edit();
    Leave();
    HeadlessPushKey('c');  // Cancel of the disk-error dialog
    Leave();
    HeadlessPushKey('c');
    HeadlessPushKey('y');
    InjectFault("rename", c.tempFile, code::DiskNotReady, 2);
    ASSERT_TRUE(Run(c));
    EXPECT_NE(testing::LastFrameText().find(kQuestion), std::string::npos);
    EXPECT_EQ(File(c), old);
    EXPECT_FALSE(FileExists(c.tempFile));
    EXPECT_EQ(OpenCollection().formWindow, 0);
    ClearFaults();
  }
}

// End (or Esc) in the error handler's generic dialog ends the program from
// inside the screen: what was typed in the visit is saved first, without a
// dialog, as a hang-up would save it.
TEST_F(CollectionScreens, EndInTheErrorHandlerSavesTheVisitFirst) {
  for (const Collection& c : kCollections) {
    for (const std::uint16_t answer : {std::uint16_t{'e'}, std::uint16_t{key::Esc}}) {
      SCOPED_TRACE(std::string(c.name) + (answer == key::Esc ? " Esc" : " End"));
      Start(c, 2);
      HeadlessPushKey(key::End);
      HeadlessPushText("!");
      HeadlessPushKey(AltLetterKey('P'));  // the first list, to a file
      HeadlessPushKey(key::Enter);
      HeadlessPushKey(key::Tab);
      HeadlessPushKey(key::Right);
      HeadlessPushKey(key::Space);
      HeadlessPushKey('o', mods::Alt);
      HeadlessPushKey(answer);
      InjectFault("open", "*.LST", code::PathNotFound);
      try {
        Run(c);
        ADD_FAILURE() << "the program went on";
      } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
      }
      ClearFaults();
      EXPECT_NE(testing::LastFrameText().find("Error  76"), std::string::npos);
      const std::string file = File(c);
      ASSERT_EQ(file.size(), 2 * static_cast<std::size_t>(c.recordSize));
      EXPECT_NE(file.substr(0, static_cast<std::size_t>(c.recordSize)).find('!'), std::string::npos);
      EXPECT_EQ(OpenCollection().formWindow, 0);
    }
  }
}

// Another program holding the collection: the user is told, and nothing
// opens or changes.
TEST_F(CollectionScreens, ACollectionHeldElsewhereIsNotOpened) {
  for (const Collection& c : kCollections) {
    SCOPED_TRACE(c.name);
    Start(c, 2);
    CollectionLock other;
    ASSERT_TRUE(other.take(c.dataFile));
    Shell().activeArea = area::MainMenu;
    HeadlessPushKey(key::Enter);  // OK
    ASSERT_TRUE(Run(c));
    EXPECT_NE(testing::LastFrameText().find(std::string(" ") + c.name + " is open in another Tallyhold. "),
              std::string::npos);
    EXPECT_EQ(Shell().activeArea, area::MainMenu);
    EXPECT_EQ(OpenCollection().formWindow, 0);
    EXPECT_EQ(File(c), Records(c, 2));
    // Once it is free the collection opens.
    other.release();
    Leave();
    ASSERT_TRUE(Run(c));
    EXPECT_EQ(Shell().activeArea, c.area);
  }
}

// A data file the user may not write (0444, as a user, not root) is shown
// as it is stored; leaving with a change is refused by name, the file kept.
TEST_F(CollectionScreens, AFileTheUserMayNotWriteIsShownAndNotReplaced) {
  for (const Collection& c : kCollections) {
    SCOPED_TRACE(c.name);
    Start(c, 2);
    ASSERT_EQ(::chmod(c.dataFile, 0444), 0);
    ASSERT_EQ(::chmod(install.dir().path().c_str(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(9);
      HeadlessPushKey(key::End);
      HeadlessPushText("!");
      Leave();
      const bool waitedAtTheDialog = !Run(c);
      const std::string frame = testing::LastFrameText();
      const bool shown = KeyText(c, SlotBytes(c.table(), 1)) == "Item 001";
      const bool said = frame.find("Error  70") != std::string::npos &&
                        frame.find("Read-only file") != std::string::npos;
      ::_exit(waitedAtTheDialog && shown && said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(File(c), Records(c, 2));
    EXPECT_FALSE(FileExists(c.tempFile));
    ASSERT_EQ(::chmod(c.dataFile, 0644), 0);
  }
}

// Paging through records as they are stored (ZevavOdor's format never
// chosen, AudioFile's form status word as it came) writes nothing, so a
// folder that cannot be written can still be browsed and left.
TEST_F(CollectionScreens, AVisitThatChangedNothingWritesNothing) {
  for (const Collection& c : kCollections) {
    SCOPED_TRACE(c.name);
    Start(c, 3);
    for (const int k : {key::PgDn, key::PgDn, key::PgUp}) HeadlessPushKey(static_cast<std::uint16_t>(k));
    HeadlessPushKey(AltLetterKey('V'));  // the browse list, a menu command that stores the form
    HeadlessPushKey('b');
    HeadlessPushKey(key::Esc);
    Leave();
    InjectFault("open", c.tempFile, code::PermissionDenied);
    ASSERT_TRUE(Run(c));
    EXPECT_EQ(File(c), Records(c, 3));
    EXPECT_EQ(testing::LastFrameText().find("Error"), std::string::npos);
    ClearFaults();
  }
}

}  // namespace
}  // namespace tally
