/*
 * Takes down the songs of a new album, one form at a time, and appends them straight to the song
 * list. EnterSongs gets the number of sides from SidesForEntry, which may ask through
 * AskDiscCount, then keeps one form open and refills it with StartSong after each stored song. The
 * form is bound to the SongRecord itself, so what the user types and the status the OK button
 * writes appear in that record, where WaitForSongOk watches for them. OpenSongForm and
 * WaitForSongOk also serve the editing of a single song.
 */
#include "audio/song_entry.h"

#include "audio/audio_choices.h"
#include "audio/audio_lists.h"
#include "audio/disc_count_buffer.h"
#include "audio/song_record.h"
#include "fields/field_text.h"
#include "resources/resource_ids.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr int kMaxDiscs = 20;

// Assigns into the record the open form is bound to, so the values must be in place before
// DrawForm shows them.
void StartSong(SongRecord& form, int side, int track, int albumNumber) {
  form = BlankSong();
  form.side = static_cast<std::int16_t>(side);
  form.track = static_cast<std::int16_t>(track);
  form.albumNumber = static_cast<std::int16_t>(albumNumber);
  form.formStatus = song_status::Editing;
  DrawForm();
  GoToField(song_object::Title);
}

}  // namespace

const char* DivisionWord(const AudioRecord& album) {
  return album.format == audio_format::CompactDisc ? "Disc" : "Side";
}

int SidesForEntry(const AudioRecord& album) {
  switch (album.discs) {
    case audio_discs::Single: return album.format == audio_format::CompactDisc ? 1 : 2;
    case audio_discs::Double: return album.format == audio_format::CompactDisc ? 2 : 4;
    // The answer is taken as the number of sides as it stands, with no doubling by format.
    case audio_discs::Multiple: return AskDiscCount();
    default: return 0;
  }
}

bool DiscsChosen(const AudioRecord& album) {
  return album.discs == audio_discs::Single || album.discs == audio_discs::Double ||
         album.discs == audio_discs::Multiple;
}

int AskDiscCount() {
  DiscCountBuffer count{};
  const int window = OpenFormWindow(kDiscCountScreen, &count, sizeof count, kDiscCountForm);
  if (window == 0) return 1;
  count.discCount = 1;
  count.formStatus = disc_count_status::Editing;
  DrawForm();
  ShowWindow(window, 0, 0, 7, 36);
  DisableMenuBar();
  // OK and Cancel alike take the count once it is one the entry can use.
  for (;;) {
    RunFormDialog({.status = FormStatusOf(count),
                   .help = Shell().helpControl,
                   .cancelButton = disc_count_status::kCancelButton});
    count.formStatus = disc_count_status::Editing;
    // A count out of range goes back to 1 and is asked for again: 0 and 21 are refused, 20 is
    // taken.
    if (count.discCount >= 1 && count.discCount <= kMaxDiscs) break;
    count.discCount = 1;
    DrawForm();
    GoToField(1);
  }
  CloseWindow(window);
  EnableMenuBar();
  return count.discCount;
}

bool WaitForSongOk(SongRecord& song, int& field) {
  for (;;) {
    const Event ev = NextEvent();
    // A hang-up takes the song being typed as OK would: the screen's save
    // then keeps it.
    if (ev.code == event::Esc && TerminationRequested() &&
        FieldIsFilled(song.songTitle, sizeof song.songTitle))
      return true;
    if (ev.code == event::Esc) return false;
    if (ev.code == event::F1) ShowCurrentHelp();
    if (ev.code == event::ObjectActivated || ev.code == event::FocusMoved) field = ev.value;
    if (song.formStatus != song_status::Store) continue;
    // The object activated last is the OK button, which is let up again. The status must leave
    // Store, or the next call would return at its first event.
    PressObject(field, press::Select);
    song.formStatus = song_status::Editing;
    return true;
  }
}

int OpenSongForm(SongRecord& song) {
  const int window = OpenFormWindow(kSongFormScreen, &song, sizeof song, kSongForm);
  if (window != 0) SetFieldActive(song_object::AlbumNumber, 0);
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
  // Entry numbers the sides and tracks itself.
  SetFieldActive(song_object::Side, 0);
  SetFieldActive(song_object::Track, 0);
  ShowWindow(window, 0, 0, 11, 45);
  bool stored = false, full = false;
  int field = 3;
  for (int side = 1; side <= sides && !full; ++side) {
    StartSong(form, side, 1, album.albumNumber);
    while (WaitForSongOk(form, field)) {
      // OK on an empty title ends the side, as Esc does, and the next side begins at track 1.
      if (!FieldIsFilled(form.songTitle, sizeof form.songTitle)) break;
      if (a.songs.count >= kSongCapacity) {
        StandardDialog("Database is full.");
        full = true;
        break;
      }
      SongRecord& slot = SongAt(++a.songs.count);
      slot = form;
      slot.formStatus = song_status::Stored;
      stored = true;
      // Numbering follows the track just stored, so 3 is followed by 4 on the same side.
      StartSong(form, side, slot.track + 1, album.albumNumber);
    }
  }
  CloseWindow(window);
  return stored ? SongEntry::Stored : SongEntry::NoneStored;
}

}  // namespace tally
