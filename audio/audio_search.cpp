/*
 * Looks for text in the albums first and then in the songs, with one shared state holding a
 * position for each list and a note of which one matched last. Searches include the position they
 * start from, so StepPastLastMatch has to run before FindNextMatch is repeated, or the same match
 * comes back.
 */
#include "audio/audio_search.h"

#include "audio/audio_lists.h"
#include "audio/audio_tables.h"
#include "collection/text_search.h"

namespace tally {

AudioSearchState& AudioSearch() {
  static AudioSearchState s;
  return s;
}

bool FindAlbum(std::string_view text) {
  AudioSearchState& s = AudioSearch();
  const int found = FindText(AudioLists().albums, AudioAlbumSearchFields(), text, s.albumPosition);
  // After a miss the position rests one past the end, 41 for 40 albums, so repeated searches go on
  // among the songs.
  s.albumPosition = found != 0 ? found : AlbumCount() + 1;
  return found != 0;
}

int FindSong(std::string_view text) {
  AudioSearchState& s = AudioSearch();
  const RecordTable& songs = AudioLists().songs;
  // A song whose album is gone is passed over.
  for (int i = FindText(songs, AudioSongSearchFields(), text, s.songPosition); i != 0;
       i = FindText(songs, AudioSongSearchFields(), text, i + 1)) {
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
    // With neither flag set the last search found nothing, so the next one starts again from the
    // top of both lists.
    s.albumPosition = 1;
    s.songPosition = 1;
  }
}

}  // namespace tally
