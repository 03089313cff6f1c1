#pragma once
// Files by bare name in the current directory, as DOS offered them. Names
// may carry a drive and a directory ("A:VIDEOFLE.TLD", see HostPath).
// Every operation that can fail throws tally::Failure with the code of the
// error handler's table; FileExists and CopyFile report instead.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// An open file, closed (and, when written, flushed to disk) on destruction.
class DosFile {
 public:
  // ReadWrite makes a missing file empty, as random access did; Create
  // truncates or makes a new file.
  enum class Mode { Read, ReadWrite, Create };
  DosFile() = default;
  DosFile(const std::string& name, Mode mode);
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  bool isOpen() const { return fd_ >= 0; }
  std::uint64_t length() const;
  // Reads up to size bytes at offset; returns the count read (short at end of file).
  std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t size) const;
  void writeAt(std::uint64_t offset, const void* buffer, std::size_t size);
  void truncate(std::uint64_t length);
  // fsync when written, then close; throws when either fails.
  void close();

 private:
  int fd_ = -1;
  bool written_ = false;
  std::string name_;
};

bool FileExists(const std::string& name);
std::vector<std::uint8_t> ReadWholeFile(const std::string& name);
void DeleteFile(const std::string& name);
// Deletes every file of the current directory (or of the drive and directory
// the pattern names, "A:*.TLD") matching a DOS pattern; returns how many.
int DeleteFiles(std::string_view pattern);
// Puts `from` in the place of `to` in one step (an existing `to` is
// replaced, never missing in between) and flushes the directory, so a data
// file is the old or the new content whatever stops the program.
void ReplaceFile(const std::string& from, const std::string& to);
// Throws 70, naming the file, when `name` exists and this user may not
// write it: a save or an import replaces a file by rename, which the
// folder alone would allow, so the file's own mode is asked first.
void RefuseReadOnlyFile(const std::string& name);
// 0 done, -1 failed (source missing or unreadable, no memory), as the kit's
// CopyFile reports. A failing target (drive not ready, disk full) throws, so
// the error handler can offer Retry. The copy takes the target's name only
// once it is whole: a failure leaves the target as it was.
int CopyFile(const std::string& source, const std::string& target);
// Flushes the directory entry changes of the directory holding `name`.
void SyncDirectoryOf(const std::string& name);

// DOS wildcard match ("*.TLD", "TALLY.*", "TL*.DOC", "?"), case-insensitive.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Find-first/next: the matching regular files of a directory, in ascending
// byte order of their names ("directory order").
struct FoundFile {
  std::string name;
  std::uint64_t size = 0;
};
std::vector<FoundFile> FindFiles(std::string_view pattern, const std::string& directory = ".");

// Free space of the file system holding the current directory (drive 0) or
// of a drive letter's directory (1 = A:, 2 = B:, 3 = C:), in bytes.
std::uint64_t DiskFree(int drive = 0);
// Tests: DiskFree answers this figure until it is cleared (nullopt).
void SetDiskFreeForTesting(std::optional<std::uint64_t> bytes);

// SplitFileName: "A:\DATA\VIDEOFLE.TLD" -> drive "A:", directory "\DATA\",
// name "VIDEOFLE", extension ".TLD".
struct FileNameParts {
  std::string drive;
  std::string directory;
  std::string name;
  std::string extension;
};
FileNameParts SplitFileName(std::string_view path);

}  // namespace tally
