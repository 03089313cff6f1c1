// One program at a time holds a folder's collection: the lock between two
// holders, its release by the kernel when its holder is killed, and the CSV
// commands refusing while another program holds the collection.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/collection_lock.h"
#include "shell/command_line.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

using testing::TempDir;

TEST(CollectionLock, OneHolderPerCollectionOfAFolder) {
  TempDir dir;
  CollectionLock first, second, other;
  ASSERT_TRUE(first.take("VIDEOFLE.TLD"));
  EXPECT_FALSE(second.take("VIDEOFLE.TLD"));
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(other.take("INVENTRY.TLD"));  // another collection of the same folder

  // A moved lock is still the one lock.
  CollectionLock moved = std::move(first);
  EXPECT_FALSE(first.held());
  EXPECT_FALSE(second.take("VIDEOFLE.TLD"));
  moved.release();
  EXPECT_TRUE(second.take("VIDEOFLE.TLD"));

  // The same collection in another folder is another lock.
  TempDir elsewhere;
  CollectionLock there;
  EXPECT_TRUE(there.take("VIDEOFLE.TLD"));
}

TEST(CollectionLock, AKilledHolderLeavesNoLock) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CollectionLock lock;
    const char taken = lock.take("AUDIOFLE.TLD") ? 'y' : 'n';
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  EXPECT_EQ(taken, 'y');
  CollectionLock lock;
  EXPECT_FALSE(lock.take("AUDIOFLE.TLD"));
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(lock.take("AUDIOFLE.TLD"));
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(CollectionLock, TheCsvCommandsRefuseWhileAScreenHoldsTheCollection) {
  TempDir dir;
  const std::string csv = "location,quantity,item,model,serialNumber,purchaseYear,purchasedFrom,"
                          "cost,comments\r\nDen,1,Lamp,,,1990,,100,\r\n";
  dir.write("items.csv", csv);
  CollectionLock screen;
  ASSERT_TRUE(screen.take("INVENTRY.TLD"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--import", "inventory", "items.csv"},
        std::vector<std::string>{"--export", "inventory", "out.csv"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(args, out, err), 1) << args[0];
    EXPECT_NE(err.str().find("Home Inventory is open in another Tallyhold"), std::string::npos)
        << err.str();
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "INVENTRY.TLD"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));

  // AudioFile's two kinds share the one lock; the other collections are free.
  CollectionLock albums;
  ASSERT_TRUE(albums.take("AUDIOFLE.TLD"));
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"--export", "songs"}, out, err), 1);
  EXPECT_EQ(RunCommandLine({"--export", "video"}, out, err), 0) << err.str();

  screen.release();
  std::ostringstream out2, err2;
  EXPECT_EQ(RunCommandLine({"--import", "inventory", "items.csv"}, out2, err2), 0) << err2.str();
  EXPECT_EQ(out2.str(), "1 record added\n");
}

}  // namespace
}  // namespace tally
