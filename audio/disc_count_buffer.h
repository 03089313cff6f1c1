#pragma once
// The buffer of the dialog that asks how many sides or discs a multiple-disc
// album has.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct DiscCountBuffer {
  std::int16_t discCount;   // 1..20 accepted
  std::int16_t formStatus;  // disc_count_status
};
#pragma pack(pop)

namespace disc_count_status {
inline constexpr int Editing = 1;
inline constexpr int Ok = -1;
inline constexpr int Cancel = -2;
inline constexpr int kCancelButton = 3;  // the object Esc presses
}  // namespace disc_count_status

static_assert(sizeof(DiscCountBuffer) == 4);
static_assert(offsetof(DiscCountBuffer, discCount) == 0);
static_assert(offsetof(DiscCountBuffer, formStatus) == 2);

}  // namespace tally
