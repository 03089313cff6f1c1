#include "audio/song_entry.h"

#include "audio/audio_lists.h"
#include "audio/disc_count_buffer.h"
#include "audio/song_record.h"
#include "fields/field_text.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr int kMaxDiscs = 20;

void StartSong(SongRecord& form, int side, int track, int albumNumber) {
  form = BlankSong();
  form.side = static_cast<std::int16_t>(side);
  form.track = static_cast<std::int16_t>(track);
  form.albumNumber = static_cast<std::int16_t>(albumNumber);
  form.formStatus = 1;
  DrawForm();
  GoToField(3);
}

}  // namespace

const char* DivisionWord(const AudioRecord& album) { return album.format == 2 ? "Disc" : "Side"; }

int SidesForEntry(const AudioRecord& album) {
  switch (album.discs) {
    case 1: return album.format == 2 ? 1 : 2;
    case 2: return album.format == 2 ? 2 : 4;
    case 3: return AskDiscCount();
    default: return 0;
  }
}

int AskDiscCount() {
  DiscCountBuffer count{};
  const int window = OpenFormWindow(10, &count, sizeof count, 15);
  if (window == 0) return 1;
  count.discCount = 1;
  count.formStatus = 1;
  DrawForm();
  ShowWindow(window, 0, 0, 7, 36);
  DisableMenuBar();
  for (;;) {
    const int ev = GetEvent(0);
    if (ev == event::Esc) PressObject(3, 2);
    if (ev == event::F1) ShowCurrentHelp();
    if (count.formStatus > 0) continue;
    count.formStatus = 1;
    if (count.discCount >= 1 && count.discCount <= kMaxDiscs) break;
    count.discCount = 1;
    DrawForm();
    GoToField(1);
  }
  CloseWindow(window);
  EnableMenuBar();
  return count.discCount;
}

int OpenSongForm(SongRecord& song) {
  const int window = OpenFormWindow(5, &song, sizeof song, 2);
  if (window != 0) SetFieldActive(6, 0);
  return window;
}

SongEntry EnterSongs(const AudioRecord& album) {
  AudioListsState& a = AudioLists();
  if (a.songs.count >= kSongCapacity) {
    StandardDialog("Database is full.");
    return SongEntry::ListFull;
  }
  const int sides = SidesForEntry(album);
  SongRecord form = BlankSong();
  const int window = OpenSongForm(form);
  if (window == 0) return SongEntry::NoneStored;
  SetFieldActive(1, 0);
  SetFieldActive(2, 0);
  ShowWindow(window, 0, 0, 11, 45);
  bool stored = false, full = false;
  int field = 3;
  for (int side = 1; side <= sides && !full; ++side) {
    StartSong(form, side, 1, album.albumNumber);
    for (;;) {
      const int ev = GetEvent(0);
      if (ev == event::Esc) break;
      if (ev == event::F1) ShowCurrentHelp();
      if (ev == event::ObjectActivated || ev == event::FocusMoved) field = GetEvent(12);
      if (form.formStatus != -1) continue;
      PressObject(field, 1);
      form.formStatus = 1;
      if (!FieldIsFilled(form.songTitle, sizeof form.songTitle)) break;
      if (a.songs.count >= kSongCapacity) {
        StandardDialog("Database is full.");
        full = true;
        break;
      }
      SongRecord& slot = SongAt(++a.songs.count);
      slot = form;
      slot.formStatus = 0;
      stored = true;
      StartSong(form, side, slot.track + 1, album.albumNumber);
    }
  }
  CloseWindow(window);
  return stored ? SongEntry::Stored : SongEntry::NoneStored;
}

}  // namespace tally
