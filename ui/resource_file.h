#pragma once
// TALLY.API: a library of numbered entries (forms, menu bars, menus, menu
// colour sets) with a kind index at its start.
#include <cstdint>
#include <string>

namespace tally {

namespace reskind {
inline constexpr int Form = 1, MenuBar = 2, Menu = 3, Word = 4, MenuColours = 5;
}

// The kit's last error code (53 file not found, 63 entry not found).
int KitErrorCode();
void SetKitErrorCode(int code);

// The byte offset of an entry's first byte after its skipped word (entry 0:
// offset 0, the whole file), or -1 when the lookup fails.
std::int64_t LookUpEntry(const std::string& bytes, int kind, int entry);

int LoadForm(const std::string& fileName, int entry, int window);
int LoadMenu(const std::string& fileName, int entry, int which);
int LoadMenuColours(const std::string& fileName, int entry);

}  // namespace tally
