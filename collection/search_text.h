#pragma once
// The search dialog's buffer, shared by all three collections: the text to
// look for and the form's status word.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct SearchText {
  char searchText[30];      // zero bytes until the first search of the run
  std::int16_t formStatus;  // search_text_status
};
#pragma pack(pop)

namespace search_text_status {
inline constexpr int Editing = 1;
inline constexpr int Search = -1;  // OK
inline constexpr int Cancel = -2;
inline constexpr int Help = -3;
}  // namespace search_text_status

static_assert(sizeof(SearchText) == 32);
static_assert(offsetof(SearchText, searchText) == 0);
static_assert(offsetof(SearchText, formStatus) == 30);

}  // namespace tally
