#pragma once
// The song-list editor's form buffer: the word of the list area, which the
// program does not use, and the status word its command buttons write.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct SongEditorBuffer {
  std::int16_t listArea;
  std::int16_t formStatus;  // -1 edit, -2 insert, -3 delete, -4 done
};
#pragma pack(pop)

static_assert(sizeof(SongEditorBuffer) == 4);
static_assert(offsetof(SongEditorBuffer, listArea) == 0);
static_assert(offsetof(SongEditorBuffer, formStatus) == 2);

}  // namespace tally
