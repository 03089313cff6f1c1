#pragma once
// The program's own executable: its path, the size of its ELF image and the
// 28-byte settings trailer stored directly after that image.
#include <array>
#include <cstdint>
#include <string>

namespace tally {

inline constexpr std::size_t kTrailerSize = 28;
using TrailerBytes = std::array<char, kTrailerSize>;

// The full path of the running program (/proc/self/exe); throws Failure when unknown.
std::string ExecutablePath();
// End of the ELF file as its headers describe it: the furthest of the program
// header table, the section header table and the sections' contents.
// Throws Failure (code 54) when the file is not an ELF image.
std::uint64_t ElfImageSize(const std::string& path);
// The 28 bytes at the image's end; a short read leaves zero bytes.
TrailerBytes ReadTrailer(const std::string& path);
// Writes the trailer by copying the file with the new trailer beside it (same
// mode), flushing the copy and renaming it over the original in one step.
// Bytes after the 28 (the delivered CR LF) are kept.
void WriteTrailer(const std::string& path, const TrailerBytes& trailer);

// The DOS date word of the current directory's birth time (bits 15-9
// year - 1980, 8-5 month, 4-0 day); 0 for the root directory or when the
// file system keeps no birth time.
std::uint16_t DirectoryStamp(const std::string& directory = ".");

}  // namespace tally
