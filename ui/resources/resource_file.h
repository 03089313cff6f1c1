#pragma once
// TALLY.API: a library of numbered entries (forms, menu bars, menus, menu
// colour sets) with a kind index at its start. The forms and menus read
// their entries through it.
#include <cstdint>
#include <span>
#include <string>

#include "ui/resources/byte_reader.h"

namespace tally {

namespace reskind {
inline constexpr int Form = 1, MenuBar = 2, Menu = 3, Word = 4, MenuColours = 5;
}

// The byte offset of an entry's first byte after its skipped word (entry 0:
// offset 0, the whole file), or -1 when the lookup fails.
std::int64_t LookUpEntry(const std::string& bytes, int kind, int entry);
std::int64_t LookUpEntry(std::span<const std::uint8_t> bytes, int kind, int entry);

}  // namespace tally
