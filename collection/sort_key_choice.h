#pragma once
// The buffer of the sort-key dialogs of all three collections: the chosen
// key (the selected key button) and the form's status word.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct SortKeyChoice {
  std::int16_t sortKey;
  std::int16_t formStatus;  // sort_key_status
};
#pragma pack(pop)

namespace sort_key_status {
inline constexpr int Editing = 1;
inline constexpr int Ok = -1;      // OK; AudioFile's Sort
inline constexpr int Second = -2;  // Cancel; AudioFile's Keep Order
inline constexpr int Help = -3;
}  // namespace sort_key_status

static_assert(sizeof(SortKeyChoice) == 4);
static_assert(offsetof(SortKeyChoice, sortKey) == 0);
static_assert(offsetof(SortKeyChoice, formStatus) == 2);

}  // namespace tally
