#pragma once
// The buffer of the dialog that asks how many sides or discs a multiple-disc
// album has.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct DiscCountBuffer {
  std::int16_t discCount;   // 1..20 accepted
  std::int16_t formStatus;  // 1 editing, -1 OK, -2 Cancel
};
#pragma pack(pop)

static_assert(sizeof(DiscCountBuffer) == 4);
static_assert(offsetof(DiscCountBuffer, discCount) == 0);
static_assert(offsetof(DiscCountBuffer, formStatus) == 2);

}  // namespace tally
