#pragma once
// What the AudioFile screen's commands share: its album form window and the
// form's way back after a nested screen.
namespace tally {

struct AudioScreenState {
  int formWindow = 0;
  int field = 1;  // the focused object of the album form
};

AudioScreenState& AudioScreen();

// Makes `position` current and shows it in the form; the cursor to field 1
// unless `cursor` is false.
void ShowAlbumAt(int position, bool cursor = true);
// The album form after a nested screen: shown centred again, selected, the
// current album loaded, drawn, cursor on field 1.
void ReturnToAlbumForm();
// Copies a form with a title into the list at the current position.
void StoreFormAlbum();

// Menu choices 101, 102 and 204.
void SearchAudio();
void SearchAudioAgain();
void ChooseAudioSortKey();

}  // namespace tally
