#pragma once
// Files copied into a folder that take their names there together. Each is
// copied under a temporary name in the folder first; only once every one is
// whole are they renamed into place, AudioFile's pair under its save's
// marker rule. A copy that stops half-way (a full disk, Cancel, a kill)
// leaves what the folder held before whole: at worst temporaries, which the
// next copy there settles.
//
// Names are taken as names: a file called "..\x.TLD" is copied to a file of
// that name in the folder, never anywhere else.
#include <optional>
#include <string>
#include <vector>

namespace tally {

// Settles what an earlier copy into host folder `target` left when it was
// stopped: a pair whose marker is there is completed, a pair without one is
// removed, other temporaries no program holds are removed. Throws Failure.
void SettleCopyTarget(const std::string& target);

class StagedCopies {
 public:
  explicit StagedCopies(std::string target) : target_(std::move(target)) {}
  StagedCopies(const StagedCopies&) = delete;
  StagedCopies& operator=(const StagedCopies&) = delete;
  ~StagedCopies();  // gives up what was not put in place

  // True when the folder has a file of this name.
  bool holds(const std::string& name) const;
  // Copies host file `source` to a temporary for `name`, with the source's
  // permission bits (less the umask). False when the source cannot be read
  // (the copy is skipped, as by skip); a failure of the target throws.
  bool add(const std::string& source, const std::string& name);
  // The copy of `name` is not made after all. A member of AudioFile's pair
  // takes its partner with it, copied or still to come, so the folder keeps
  // its old pair rather than one new file beside one old.
  void skip(const std::string& name);
  // Puts every copy in place. A failure throws; commit can be tried again.
  void commit();
  // Copies put in place so far.
  int placed() const;

 private:
  struct Staged {
    std::string name;
    std::string temporary;  // host path
    int fd = -1;            // kept open (and locked) until it is in place
    bool paired = false;
    bool placed = false;
  };
  std::string target_;
  std::vector<Staged> staged_;
  bool markerMade_ = false;
  bool pairSkipped_ = false;
};

}  // namespace tally
