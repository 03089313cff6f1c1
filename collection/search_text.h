#pragma once
// The search dialog's buffer, shared by all three collections: the text to
// look for and the form's status word.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct SearchText {
  char searchText[30];      // zero bytes until the first search of the run
  std::int16_t formStatus;  // 1 editing, -1 OK, -2 Cancel, -3 Help
};
#pragma pack(pop)

static_assert(sizeof(SearchText) == 32);
static_assert(offsetof(SearchText, searchText) == 0);
static_assert(offsetof(SearchText, formStatus) == 30);

}  // namespace tally
