#pragma once
// Two data files saved as one. Each new file is written under its temporary
// name; once both are whole a marker file is made, then the temporaries are
// renamed over the data files in order, then the marker goes. The marker
// exists only while both new files are complete and not yet both in place,
// so whatever stops a save, the next look at the folder completes it (the
// marker is there) or removes its pieces (it is not): never an old file of
// the pair beside a new one.
#include <string>

namespace tally {

struct PairedFiles {
  struct Member {
    const char* dataFile;
    const char* tempFile;
  };
  Member members[2];  // in the order the save puts them in place
  const char* marker;
};

// In the folder `where` (a DOS prefix: "" for the current directory, "A:"
// for a drive), completes or removes an interrupted save of the pair.
// Throws Failure.
void FinishInterruptedPairSave(const PairedFiles& pair, const std::string& where = "");

}  // namespace tally
