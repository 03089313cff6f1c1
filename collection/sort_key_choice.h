#pragma once
// The buffer of the sort-key dialogs of all three collections: the chosen
// key (the selected key button) and the form's status word.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct SortKeyChoice {
  std::int16_t sortKey;
  std::int16_t formStatus;  // 1 editing, -1 OK, -2 Cancel, -3 Help
};
#pragma pack(pop)

static_assert(sizeof(SortKeyChoice) == 4);
static_assert(offsetof(SortKeyChoice, sortKey) == 0);
static_assert(offsetof(SortKeyChoice, formStatus) == 2);

}  // namespace tally
