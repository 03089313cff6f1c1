#pragma once
// A file written under a temporary name beside its target and renamed over
// it only once all of it is on the disk, so a failure or a kill half-way
// leaves the old file (or none) and never a short one under the real name.
// A target that is a symbolic link is written through: the link's target
// is replaced and the link stays. The new file keeps the old one's
// permission bits, owner and group (as far as this process may set them).
// From the temporary's creation to its commit or discard a save is in
// progress: a termination signal waits for it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/save_in_progress.h"

namespace tally {

class ReplacingFile {
 public:
  // Keep: the new file starts as a copy of the target's content (appending).
  // Mode: the new file's permission bits, less the umask; without it, an
  // existing target's own, or 0666 less the umask. Throws Failure (71 drive
  // not ready, 61 disk full, 76 path not found ...).
  ReplacingFile(const std::string& target, bool keepContent,
                std::optional<unsigned> mode = std::nullopt);
  ReplacingFile() = default;
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();  // discards what was not committed

  bool isOpen() const { return fd_ >= 0; }
  // All of it, or nothing: a write that fails part-way is taken back, so
  // writing the same bytes again (Retry) puts them in the file once.
  void write(std::string_view bytes);
  // fsync, then rename over the target. A failure keeps the temporary, so
  // commit can be tried again; discard gives it up.
  void commit();
  void discard() noexcept;

 private:
  int fd_ = -1;
  std::uint64_t length_ = 0;  // bytes in the temporary
  std::string target_;  // the DOS name, for messages and injected faults
  std::string path_;    // host path of the file replaced (links followed)
  std::string temp_;    // host path of the temporary
  std::optional<SaveInProgress> saving_;
};

}  // namespace tally
