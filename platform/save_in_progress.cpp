/*
 * Three process-wide atomic marks tell a signal handler whether ending now would lose work. Two
 * are counts, so that marks may overlap; each object adds one while it lives. The third is a plain
 * flag.
 */
#include "platform/save_in_progress.h"

#include <atomic>
#include <utility>

namespace tally {
namespace {

// Constant-initialised, so a handler never meets a first use; lock-free, so
// a handler may read them.
std::atomic<int> savesUnderWay{0};
std::atomic<int> collectionsOpen{0};
std::atomic<bool> endingAfterSave{false};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

SaveInProgress::SaveInProgress() noexcept { savesUnderWay.fetch_add(1); }

SaveInProgress::SaveInProgress(SaveInProgress&& other) noexcept
    : held_(std::exchange(other.held_, false)) {}

SaveInProgress& SaveInProgress::operator=(SaveInProgress&& other) noexcept {
  if (this != &other) {
    // A mark already held is given back before the other is taken; otherwise its count would never
    // come down.
    end();
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

void SaveInProgress::end() noexcept {
  // The exchange lets end() run again, or the destructor after it, without lowering the count
  // twice.
  if (std::exchange(held_, false)) savesUnderWay.fetch_sub(1);
}

UnsavedCollectionOpen::UnsavedCollectionOpen() noexcept { collectionsOpen.fetch_add(1); }
UnsavedCollectionOpen::~UnsavedCollectionOpen() { collectionsOpen.fetch_sub(1); }

bool SaveUnderWay() noexcept { return savesUnderWay.load() > 0; }
bool UnsavedCollectionIsOpen() noexcept { return collectionsOpen.load() > 0; }
void MarkEndingAfterSave() noexcept { endingAfterSave.store(true); }
void ClearEndingAfterSave() noexcept { endingAfterSave.store(false); }
bool EndingAfterSave() noexcept { return endingAfterSave.load(); }

}  // namespace tally
