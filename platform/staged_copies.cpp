/*
 * Copies a batch of files into a folder so that they take their names only at commit. add writes
 * and flushes each temporary, commit renames them, and the destructor deletes what was neither
 * placed nor covered by the marker. The members of the audio pair have fixed temporary names and a
 * marker file: while the marker exists their temporaries are whole, so SettleCopyTarget can finish
 * renames that were cut short. It has to run before the first add, since it deletes pair
 * temporaries that have no marker.
 */
#include "platform/staged_copies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/fault_injection.h"
#include "platform/own_temporaries.h"
#include "platform/posix_io.h"
#include "platform/program_files.h"
#include "platform/save_in_progress.h"

namespace tally {
namespace {

std::string In(const std::string& folder, const std::string& name) {
  return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
}

const PairedFiles::Member* PairMember(const std::string& name) {
  for (const PairedFiles::Member& m : kAudioFilePair.members)
    if (name == m.dataFile) return &m;
  return nullptr;
}

bool IsRegular(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Flush(int fd, const std::string& path) {
  if (::fsync(fd) != 0) ThrowErrno(errno, "flush", path);
}

void Rename(const std::string& from, const std::string& to) {
  CheckInjectedFault("rename", to);
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowFileErrno(errno, "rename", to, to);
}

void MakeMarker(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowFileErrno(errno, "create", path, path);
  const bool written = ::write(fd, "1", 1) == 1 && ::fsync(fd) == 0;
  // Saved at once, because close may change errno before it is reported.
  const int err = errno;
  ::close(fd);
  if (!written) ThrowErrno(err, "write", path);
}

}  // namespace

void SettleCopyTarget(const std::string& target) {
  // The pair by its host names: the folder's own names are names.
  const std::string marker = In(target, kAudioFilePair.marker);
  if (IsRegular(marker)) {
    for (const PairedFiles::Member& m : kAudioFilePair.members) {
      const std::string temp = In(target, m.tempFile);
      // A member without a temporary was renamed before the interruption and needs nothing more.
      if (IsRegular(temp)) Rename(temp, In(target, m.dataFile));
    }
    // The marker goes last. Without it, a stop between the two renames would make the next call
    // delete the remaining temporary and leave one new file beside one old.
    if (::unlink(marker.c_str()) != 0) ThrowFileErrno(errno, "delete", marker, marker);
  } else {
    // With no marker the temporaries may be half written, so they are deleted and the old pair
    // stays.
    for (const PairedFiles::Member& m : kAudioFilePair.members) {
      const std::string temp = In(target, m.tempFile);
      if (IsRegular(temp) && ::unlink(temp.c_str()) != 0)
        ThrowFileErrno(errno, "delete", temp, temp);
    }
  }
  RemoveStaleTemporaries(target);
  SyncHostDirectoryQuietly(In(target, "."));
}

StagedCopies::~StagedCopies() {
  for (Staged& s : staged_) {
    // A pair behind its marker is whole: the next copy here completes it.
    const bool keep = s.placed || (s.paired && markerMade_);
    if (!keep) ::unlink(s.temporary.c_str());
    if (s.fd >= 0) ::close(s.fd);
  }
}

bool StagedCopies::holds(const std::string& name) const { return IsRegular(In(target_, name)); }

bool StagedCopies::add(const std::string& source, const std::string& name) {
  if (pairSkipped_ && PairMember(name) != nullptr) return false;
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the fstat below then
  // turns the pipe away as not a regular file.
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (from < 0) {
    skip(name);
    return false;
  }
  struct stat st {};
  if (::fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(from);
    skip(name);
    return false;
  }
  const SaveInProgress saving;
  Staged s{.name = name, .paired = PairMember(name) != nullptr};
  const std::string path = In(target_, name);
  try {
    CheckInjectedFault("open", path);
    if (s.paired) {
      s.temporary = In(target_, PairMember(name)->tempFile);
      s.fd = ::open(s.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (s.fd < 0) ThrowFileErrno(errno, "create", path, s.temporary);
    } else {
      s.fd = CreateOwnTemporary(path, s.temporary);
    }
    // The umask can be read only by setting it, so it is set to 0 and put straight back. A source
    // of mode 0664 under umask 022 gives a copy of mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(s.fd, (st.st_mode & 0777) & ~mask);
    std::vector<char> buffer(1 << 16);
    for (std::uint64_t at = 0;;) {
      std::size_t n = 0;
      try {
        // Only the read is in the inner try: a failing source ends in a skip and false, while a
        // failing target reaches the outer handler and is thrown on. This copy is not in staged_
        // yet, so skip cannot release it and it is cleaned up here.
        n = ReadFullyAt(from, source, at, buffer.data(), buffer.size());
      } catch (const Failure&) {
        // A source that fails half-way is a copy not done.
        ::close(from);
        ::unlink(s.temporary.c_str());
        ::close(s.fd);
        skip(name);
        return false;
      }
      if (n == 0) break;
      CheckInjectedFault("write", path);
      WriteFullyAt(s.fd, path, static_cast<std::int64_t>(at), buffer.data(), n);
      at += n;
    }
    // The contents must be on disk before commit gives the file its name, or a crash could leave a
    // placed file with missing data.
    Flush(s.fd, path);
  } catch (...) {
    ::close(from);
    if (s.fd >= 0) {
      ::unlink(s.temporary.c_str());
      ::close(s.fd);
    }
    throw;
  }
  ::close(from);
  // The same name again (Retry) replaces the earlier copy.
  const auto old = std::find_if(staged_.begin(), staged_.end(),
                                [&](const Staged& o) { return o.name == name && !o.placed; });
  if (old != staged_.end()) {
    // A pair member copied again reuses its fixed temporary name, so deleting the old path would
    // delete the new copy.
    if (old->temporary != s.temporary) ::unlink(old->temporary.c_str());
    if (old->fd >= 0) ::close(old->fd);
    *old = s;
  } else {
    staged_.push_back(s);
  }
  return true;
}

void StagedCopies::skip(const std::string& name) {
  if (PairMember(name) == nullptr) return;
  pairSkipped_ = true;
  staged_.erase(std::remove_if(staged_.begin(), staged_.end(),
                               [](Staged& s) {
                                 // Members already placed stay: their temporary name is gone and
                                 // the new file is in use.
                                 if (!s.paired || s.placed) return false;
                                 ::unlink(s.temporary.c_str());
                                 if (s.fd >= 0) ::close(s.fd);
                                 return true;
                               }),
                staged_.end());
}

void StagedCopies::commit() {
  const SaveInProgress saving;
  const bool pair = std::any_of(staged_.begin(), staged_.end(),
                                [](const Staged& s) { return s.paired && !s.placed; });
  const std::string marker = In(target_, kAudioFilePair.marker);
  // markerMade_ stays true when a rename below throws, so a repeated commit keeps the marker and
  // the destructor keeps the temporaries.
  if (pair && !markerMade_) {
    // The folder is synced before the marker is made, so that the temporaries' names are on disk
    // first, and again afterwards, so that the marker is there before any rename.
    SyncHostDirectoryQuietly(marker);
    MakeMarker(marker);
    markerMade_ = true;
    SyncHostDirectoryQuietly(marker);
  }
  // The pair first, in the order its save keeps, then everything else.
  for (const PairedFiles::Member& m : kAudioFilePair.members) {
    for (Staged& s : staged_) {
      // Passing over placed entries lets a repeated commit go on where the failed one stopped.
      if (s.placed || s.name != m.dataFile) continue;
      Rename(s.temporary, In(target_, s.name));
      s.placed = true;
    }
  }
  if (markerMade_) {
    if (::unlink(marker.c_str()) != 0 && errno != ENOENT)
      ThrowFileErrno(errno, "delete", marker, marker);
    markerMade_ = false;
  }
  for (Staged& s : staged_) {
    if (s.placed) continue;
    Rename(s.temporary, In(target_, s.name));
    s.placed = true;
  }
  SyncHostDirectoryQuietly(marker);
  // The descriptors stay open until every rename is done, so that no other program takes a waiting
  // temporary for a stale one.
  for (Staged& s : staged_) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
  }
}

int StagedCopies::placed() const {
  return static_cast<int>(
      std::count_if(staged_.begin(), staged_.end(), [](const Staged& s) { return s.placed; }));
}

}  // namespace tally
