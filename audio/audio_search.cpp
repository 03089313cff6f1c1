#include "audio/audio_search.h"

#include "audio/audio_lists.h"
#include "collection/text_search.h"
#include "fields/field_text.h"

namespace tally {
namespace {

constexpr FieldRef kAlbumSearchFields[] = {
    TALLY_FIELD_REF(AudioRecord, title), TALLY_FIELD_REF(AudioRecord, artist),
    TALLY_FIELD_REF(AudioRecord, producer), TALLY_FIELD_REF(AudioRecord, memo)};

}  // namespace

AudioSearchState& AudioSearch() {
  static AudioSearchState s;
  return s;
}

std::string_view SearchWord(const SearchText& form) {
  std::string_view t(form.searchText, sizeof form.searchText);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
  return t;
}

bool FindAlbum(std::string_view text) {
  AudioSearchState& s = AudioSearch();
  const int found = FindText(AudioLists().albums, kAlbumSearchFields, text, s.albumPosition);
  s.albumPosition = found != 0 ? found : AlbumCount() + 1;
  return found != 0;
}

int FindSong(std::string_view text) {
  AudioSearchState& s = AudioSearch();
  const AudioListsState& a = AudioLists();
  for (int i = s.songPosition < 1 ? 1 : s.songPosition; i <= a.songCount; ++i) {
    const SongRecord& song = a.songs[i];
    if (!FieldBeginsWith(song.songTitle, sizeof song.songTitle, text)) continue;
    if (const int album = FindAlbumByNumber(song.albumNumber)) {
      s.songPosition = i;
      return album;
    }
  }
  s.songPosition = a.songCount + 1;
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
