#pragma once
// The song-list editor's form buffer: the word of the list area, which the
// program does not use, and the status word its command buttons write.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct SongEditorBuffer {
  std::int16_t listArea;
  std::int16_t formStatus;  // song_editor_status
};
#pragma pack(pop)

namespace song_editor_status {
inline constexpr int Editing = 1;
inline constexpr int Edit = -1;
inline constexpr int Insert = -2;
inline constexpr int Delete = -3;
inline constexpr int Done = -4;
}  // namespace song_editor_status

static_assert(sizeof(SongEditorBuffer) == 4);
static_assert(offsetof(SongEditorBuffer, listArea) == 0);
static_assert(offsetof(SongEditorBuffer, formStatus) == 2);

}  // namespace tally
