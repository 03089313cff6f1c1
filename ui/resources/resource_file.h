#pragma once
// TALLY.API: a library of numbered entries (forms, menu bars, menus, menu
// colour sets) with a kind index at its start.
#include <cstdint>
#include <span>
#include <string>

#include "ui/resources/byte_reader.h"
#include "ui/menus/menu_slots.h"
#include "ui/menus/menus.h"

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
std::int64_t LookUpEntry(std::span<const std::uint8_t> bytes, int kind, int entry);

int LoadForm(const std::string& fileName, int entry, int window);
int LoadMenu(const std::string& fileName, int entry, int which);
int LoadMenuColours(const std::string& fileName, int entry);

// One menu block (item count, width, title and items) from the reader's
// position. False, with `out` untouched, when the block is not whole or is
// corrupt; items beyond the kit's 15 are read past and dropped.
bool ReadMenuBlock(ByteReader& in, Menu& out);

}  // namespace tally
