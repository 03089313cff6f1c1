#pragma once
// The song-list editor for an album that already has songs.
namespace tally {

// Edits the songs of the album at `albumPosition` on a copy, written back
// into the song list at done.
void EditSongList(int albumPosition);

// Where the editor's bar is: the first song shown and the bar's line (0..15)
// in the 16 lines of the list; `lines` is the copy's count + 1 (the blank
// line after the last song).
struct EditorView {
  int first = 1;
  int barLine = 0;
  int barSong() const { return first + barLine; }
};
// The view after a move key (event or key code of the list), for `lines` lines.
EditorView MoveEditorBar(EditorView v, int lines, int key);

}  // namespace tally
