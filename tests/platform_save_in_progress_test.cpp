// The mark a termination signal reads: a replacing file holds it from its
// temporary's creation to its commit or discard, and hands it on when moved.
#include <gtest/gtest.h>

#include <utility>

#include "platform/replacing_file.h"
#include "platform/save_in_progress.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

TEST(SaveInProgress, AReplacingFileHoldsTheMarkUntilCommittedOrDiscarded) {
  testing::TempDir dir;
  ASSERT_FALSE(SaveUnderWay());
  {
    ReplacingFile unopened;
    EXPECT_FALSE(SaveUnderWay());
  }
  ReplacingFile file("NEW.TXT", false);
  EXPECT_TRUE(SaveUnderWay());
  file.write("new");
  ReplacingFile moved = std::move(file);
  file = ReplacingFile();  // the moved-from file gives up nothing that was handed on
  EXPECT_TRUE(SaveUnderWay());
  moved.commit();
  EXPECT_FALSE(SaveUnderWay());
  EXPECT_EQ(dir.read("NEW.TXT"), "new");

  {
    ReplacingFile dropped("NEW.TXT", true);
    EXPECT_TRUE(SaveUnderWay());
  }
  EXPECT_FALSE(SaveUnderWay());
  EXPECT_EQ(dir.read("NEW.TXT"), "new");
}

TEST(SaveInProgress, MarksNestAndTheCollectionMarkIsApart) {
  EXPECT_FALSE(TerminationMustWait());
  {
    const UnsavedCollectionOpen open;
    EXPECT_TRUE(UnsavedCollectionIsOpen());
    EXPECT_FALSE(SaveUnderWay());
    SaveInProgress outer;
    {
      const SaveInProgress inner;
      outer.end();
      EXPECT_TRUE(SaveUnderWay());
    }
    EXPECT_FALSE(SaveUnderWay());
    EXPECT_TRUE(TerminationMustWait());
  }
  EXPECT_FALSE(TerminationMustWait());
}

// The screen's mark is gone while the program unwinds to its end after a
// termination save; a later signal must still wait for that end.
TEST(SaveInProgress, AProgramEndingAfterItsSaveStillMakesLaterRequestsWait) {
  {
    const UnsavedCollectionOpen open;
    MarkEndingAfterSave();
  }
  EXPECT_TRUE(TerminationMustWait());
  ClearEndingAfterSave();
  EXPECT_FALSE(TerminationMustWait());
}

}  // namespace
}  // namespace tally
