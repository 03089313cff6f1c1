#pragma once
// A file written under a temporary name beside its target and renamed over
// it only once all of it is on the disk, so a failure or a kill half-way
// leaves the old file (or none) and never a short one under the real name.
// From the temporary's creation to its commit or discard a save is in
// progress: a termination signal waits for it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/save_in_progress.h"

namespace tally {

class ReplacingFile {
 public:
  // Keep: the new file starts as a copy of the target's content (appending).
  // Mode: its permission bits, less the umask. Throws Failure (71 drive not
  // ready, 61 disk full, 76 path not found ...).
  ReplacingFile(const std::string& target, bool keepContent, unsigned mode = 0666);
  ReplacingFile() = default;
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();  // discards what was not committed

  bool isOpen() const { return fd_ >= 0; }
  void write(std::string_view bytes);
  // fsync, then rename over the target. A failure keeps the temporary, so
  // commit can be tried again; discard gives it up.
  void commit();
  void discard() noexcept;

 private:
  int fd_ = -1;
  std::string target_;  // the DOS name, for messages and injected faults
  std::string path_;    // host path of the target
  std::string temp_;    // host path of the temporary
  std::optional<SaveInProgress> saving_;
};

}  // namespace tally
