#pragma once
// What a termination signal must not cut short. A second hang-up or
// termination normally ends the program at once; while a save is under way,
// or while a collection whose table has not been written back is open, it
// only waits its turn: the program saves and then ends with 128 + the first
// signal. The signal handlers read the two marks; both reads are
// async-signal-safe. Nothing here fails.
//
//   { SaveInProgress saving;  ... temporary written, flushed, renamed ... }
//   { UnsavedCollectionOpen open;  ... the collection screen, its save on leaving ... }

namespace tally {

// Raised for its lifetime (or until end()); saves may nest. Moving hands the
// mark on.
class SaveInProgress {
 public:
  SaveInProgress() noexcept;
  ~SaveInProgress() { end(); }
  SaveInProgress(SaveInProgress&& other) noexcept;
  SaveInProgress& operator=(SaveInProgress&& other) noexcept;
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;
  void end() noexcept;  // the save is complete (or given up); idempotent

 private:
  bool held_ = true;
};

// Raised while a collection screen holds a table that leaving would save.
class UnsavedCollectionOpen {
 public:
  UnsavedCollectionOpen() noexcept;
  ~UnsavedCollectionOpen();
  UnsavedCollectionOpen(const UnsavedCollectionOpen&) = delete;
  UnsavedCollectionOpen& operator=(const UnsavedCollectionOpen&) = delete;
};

// Raised once a collection has been saved for a termination request and the
// program is on its way out: the screen's own mark is gone by then, yet a
// later request must not end it by another status. Only a test that
// simulated the termination lowers it again.
void MarkEndingAfterSave() noexcept;
void ClearEndingAfterSave() noexcept;

bool SaveUnderWay() noexcept;
bool UnsavedCollectionIsOpen() noexcept;
bool EndingAfterSave() noexcept;
// Any of these: a termination request must let the program finish.
inline bool TerminationMustWait() noexcept {
  return SaveUnderWay() || UnsavedCollectionIsOpen() || EndingAfterSave();
}

}  // namespace tally
