#include "audio/audio_search.h"

#include "audio/audio_lists.h"
#include "collection/text_search.h"

namespace tally {
namespace {

constexpr FieldRef kAlbumSearchFields[] = {
    TALLY_FIELD_REF(AudioRecord, title), TALLY_FIELD_REF(AudioRecord, artist),
    TALLY_FIELD_REF(AudioRecord, producer), TALLY_FIELD_REF(AudioRecord, memo)};
constexpr FieldRef kSongSearchFields[] = {TALLY_FIELD_REF(SongRecord, songTitle)};

}  // namespace

AudioSearchState& AudioSearch() {
  static AudioSearchState s;
  return s;
}

bool FindAlbum(std::string_view text) {
  AudioSearchState& s = AudioSearch();
  const int found = FindText(AudioLists().albums, kAlbumSearchFields, text, s.albumPosition);
  s.albumPosition = found != 0 ? found : AlbumCount() + 1;
  return found != 0;
}

int FindSong(std::string_view text) {
  AudioSearchState& s = AudioSearch();
  const RecordTable& songs = AudioLists().songs;
  // A song whose album is gone is passed over.
  for (int i = FindText(songs, kSongSearchFields, text, s.songPosition); i != 0;
       i = FindText(songs, kSongSearchFields, text, i + 1)) {
    if (const int album = FindAlbumByNumber(SongAt(i).albumNumber)) {
      s.songPosition = i;
      return album;
    }
  }
  s.songPosition = SongCount() + 1;
  return 0;
}

int FindNextMatch(std::string_view text) {
  AudioSearchState& s = AudioSearch();
  s.endedOnAlbum = s.endedOnSong = false;
  if (FindAlbum(text)) {
    s.endedOnAlbum = true;
    return s.albumPosition;
  }
  if (const int album = FindSong(text)) {
    s.endedOnSong = true;
    return album;
  }
  return 0;
}

void StepPastLastMatch() {
  AudioSearchState& s = AudioSearch();
  if (s.endedOnAlbum) {
    ++s.albumPosition;
  } else if (s.endedOnSong) {
    ++s.songPosition;
  } else {
    s.albumPosition = 1;
    s.songPosition = 1;
  }
}

}  // namespace tally
