#pragma once
// Descriptor-level file work for the platform layer itself: interrupted and
// partial transfers are retried, errors become Failures.
#include <cstddef>
#include <cstdint>
#include <string>

struct stat;

namespace tally {

// Reads up to size bytes at offset; fewer only at the end of the file.
std::size_t ReadFullyAt(int fd, const std::string& name, std::uint64_t offset, void* buffer,
                        std::size_t size);
// Writes every byte at offset, or at the file's position when offset is negative.
void WriteFullyAt(int fd, const std::string& name, std::int64_t offset, const void* buffer,
                  std::size_t size);

// The file a write to host path `path` lands on: symbolic links of its last
// part followed (a dangling one to the name it points at), so a save
// replaces the link's target and keeps the link.
std::string ThroughLinks(const std::string& path);
// Gives the file at `to` (a descriptor) the permission bits, owner and group
// of the file `like` (a stat of it), as far as this process may set them.
void TakeAttributes(int to, const struct stat& like) noexcept;

// The directory holding a host path: "." for a bare name, "/" at the root.
std::string HostDirectoryOf(const std::string& path);
// Makes a rename into the directory of `path` last; a directory that cannot
// be synced leaves the rename atomic all the same, so nothing is reported.
void SyncHostDirectoryQuietly(const std::string& path) noexcept;

}  // namespace tally
