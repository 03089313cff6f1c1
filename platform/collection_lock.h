#pragma once
// One program at a time holds a collection of a folder. The lock is an
// advisory flock on a hidden file beside the collection's data file
// (".VIDEOFLE.TLD.lock"), so the kernel frees it whenever its program ends,
// kill -9 included: no lock outlives its holder, and none is ever removed
// by hand. A folder where no lock file can be made (read-only, no data
// file yet) locks the data file itself, or nothing when there is none:
// nothing can be saved there either.
#include <string>

namespace tally {

class CollectionLock {
 public:
  CollectionLock() = default;
  CollectionLock(CollectionLock&& other) noexcept;
  CollectionLock& operator=(CollectionLock&& other) noexcept;
  CollectionLock(const CollectionLock&) = delete;
  CollectionLock& operator=(const CollectionLock&) = delete;
  ~CollectionLock();  // releases

  // Takes the lock of the collection whose (first) data file in the current
  // directory is `dataFile`, without waiting. False when another program,
  // or another lock of this one, holds it. Never throws.
  bool take(const std::string& dataFile) noexcept;
  void release() noexcept;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// The hidden lock file of a data file: "." + name + ".lock".
std::string CollectionLockFileName(const std::string& dataFile);

}  // namespace tally
