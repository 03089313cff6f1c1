/*
 * Lets the user edit, insert and delete an album's songs in a 16-line list window, working on a
 * SongListCopy and not on the song list itself. EditSongList runs the event loop: keys and clicks
 * move an EditorView, while the buttons put a negative code in the form's status word, which the
 * loop carries out and sets back to Editing. EditSong opens a second form for one song and stores
 * it in the copy after OK. Esc pushes Done, so leaving either way reaches WriteBackSongs and keeps
 * the edits.
 */
#include "audio/song_editor.h"

#include <algorithm>
#include <cstring>

#include "audio/audio_lists.h"
#include "audio/song_editor_buffer.h"
#include "audio/song_entry.h"
#include "audio/song_list_copy.h"
#include "collection/report_text.h"
#include "fields/field_text.h"
#include "resources/resource_ids.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr int kListLines = 16;
constexpr int kListTop = 3;  // window row of the first list line
constexpr int kListWidth = 48;
// Objects of the editor's form: Enter presses Edit, Esc presses Done; the
// second list area holds nothing.
constexpr int kEditButton = 2;
constexpr int kDoneButton = 5;
constexpr int kUnusedObject = 6;

// Columns count from 1 here, so column 8 is index 7; the final cut keeps long text from widening
// the line.
std::string SongLine(const SongRecord& s) {
  std::string line(kListWidth, ' ');
  auto put = [&](int col, const std::string& text) { line.replace(static_cast<std::size_t>(col - 1), text.size(), text); };
  put(2, RightAligned(s.side, 3));
  put(8, RightAligned(s.track, 3));
  put(13, StoredText(s.songTitle, sizeof s.songTitle));
  put(43, StoredText(s.time, sizeof s.time));
  return line.substr(0, kListWidth);
}

void DrawList(const SongListCopy& copy, const EditorView& v) {
  const ColourScheme& c = Shell().colours;
  const int list = MakeAttr(c.barBackground, c.barForeground);
  const int bar = MakeAttr(c.barForeground, c.barBackground);
  for (int line = 0; line < kListLines; ++line) {
    const int song = v.first + line;
    // The blank line after the last song is drawn like any line past it.
    PrintAt(kListTop + line, 1, line == v.barLine ? bar : list,
            song <= copy.count() ? SongLine(copy.songs[song]) : std::string(kListWidth, ' '));
  }
}

// Fields already set are passed over: an inserted song has its side and track copied from the song
// it was put before, so typing can start at the title.
int FirstFieldFor(const SongRecord& s) {
  if (s.side != 0 && s.track != 0) return song_object::Title;
  return s.side != 0 ? song_object::Track : song_object::Side;
}

// The song form on the bar's song (or the blank line); true when stored.
bool EditSong(SongListCopy& copy, int position) {
  // The form works on its own record, so Esc leaves the copy as it was.
  SongRecord edited = copy.songs[position];
  const int window = OpenSongForm(edited);
  if (window == 0) return false;
  edited.formStatus = song_status::Editing;
  DrawForm();
  GoToField(FirstFieldFor(edited));
  SetEnterKeyMode(enter_key::NextObject);
  ShowWindow(window, 0, 0, 11, 45);
  bool stored = false;
  int field = FirstFieldFor(edited);
  while (WaitForSongOk(edited, field)) {
    if (!FieldIsFilled(edited.songTitle, sizeof edited.songTitle)) {
      GoToField(song_object::Title);
      continue;
    }
    // Only a new song on the blank line adds to the count; with 7 songs that is position 8.
    // Storing over an existing song needs no room.
    if (position == copy.count() + 1 && !CopyCanGrow(copy)) {
      StandardDialog("Database is full.");
      break;
    }
    StoreEditedSong(copy, position, edited);
    stored = true;
    break;
  }
  CloseWindow(window);
  // Enter moves between fields in the song form, but has to reach EditSongList as a key event once
  // the list is back.
  SetEnterKeyMode(enter_key::Reported);
  return stored;
}

}  // namespace

EditorView MoveEditorBar(EditorView v, int lines, int key) {
  const bool fills = lines > kListLines;
  // The highest first song that still fills the window: 20 lines give 5, so that 5 to 20 show; 16
  // lines or fewer give 1.
  const int lastFirst = std::max(1, lines - kListLines + 1);
  switch (key) {
    case key::Up:
      if (v.barLine > 0) --v.barLine;
      else if (v.first > 1) --v.first;
      break;
    case key::Down:
      if (v.barSong() >= lines) break;
      if (v.barLine < kListLines - 1) ++v.barLine;
      else ++v.first;
      break;
    case key::PgUp:
      v.first = std::max(1, v.first - kListLines);
      break;
    case key::PgDn:
      if (fills) v.first = std::min(lastFirst, v.first + kListLines);
      break;
    case key::Home:
      if (fills) v = EditorView{};
      break;
    case key::End:
      if (v.barSong() == lines) break;
      // Both cases put the bar on the blank line: 20 lines give first 5 and barLine 15, 5 lines
      // give first 1 and barLine 4.
      if (fills) v = EditorView{lastFirst, kListLines - 1};
      else v = EditorView{1, lines - 1};
      break;
    default: break;
  }
  return v;
}

void EditSongList(int albumPosition) {
  WriteScreenStatus("Press bold letter to make slection.");
  const AudioRecord album = AlbumAt(albumPosition);
  SongListCopy copy = CopyAlbumSongs(album.albumNumber);
  SongEditorBuffer buffer{};
  const int window = OpenFormWindow(kSongEditorScreen, &buffer, sizeof buffer, kSongEditorForm);
  if (window == 0) return;
  const int accent = MakeAttr(Shell().colours.barForeground, Shell().colours.barBackground);
  PrintAt(1, 2, accent, DivisionWord(album));
  buffer.formStatus = song_editor_status::Editing;
  SetFieldActive(kUnusedObject, 0);
  SetEnterKeyMode(enter_key::Reported);
  GoToField(1);
  DrawForm();
  ShowWindow(window, 0, 0, 22, 50);
  EditorView view;
  DrawList(copy, view);
  for (;;) {
    const Event ev = NextEvent();
    if (ev.code == event::Esc) PressObject(kDoneButton, press::Push);
    if (ev.code == event::F1) ShowCurrentHelp();
    if (ev.code == event::WindowScrollUp) view = MoveEditorBar(view, copy.count() + 1, key::Up);
    if (ev.code == event::WindowScrollDown) view = MoveEditorBar(view, copy.count() + 1, key::Down);
    if (ev.code == event::OtherKey) {
      const int k = ev.value;
      if (k == key::Enter) {
        PressObject(kEditButton, press::Push);
      } else if (k == 0) {
        int row = 0, col = 0;
        ReadUserAreaClick(row, col);
        // A drawn line, or the blank one just below the last.
        if (row >= 1 && row <= kListLines && view.first + row - 1 <= copy.count() + 1) view.barLine = row - 1;
      } else {
        view = MoveEditorBar(view, copy.count() + 1, k);
      }
    }
    const int status = buffer.formStatus;
    if (status > 0) {
      DrawList(copy, view);
      continue;
    }
    const int position = view.barSong();
    // Insert and Delete need a real song; Edit also takes the blank line, which is how a song is
    // added at the end.
    const bool onSong = position <= copy.count();
    if (status == song_editor_status::Edit) {
      EditSong(copy, position);
    } else if (status == song_editor_status::Insert && onSong) {
      if (CopyCanGrow(copy)) InsertBlankSong(copy, position);
      else StandardDialog("Database is full.");
    } else if (status == song_editor_status::Delete && onSong) {
      DeleteSong(copy, position);
    } else if (status == song_editor_status::Done) {
      break;
    }
    // A command may have opened another window, so the list's window is made current before
    // drawing. The status goes back to Editing, or the same command would run again at the next
    // event.
    SelectWindow(window);
    buffer.formStatus = song_editor_status::Editing;
    DrawForm();
    GoToField(1);
    DrawList(copy, view);
  }
  CloseWindow(window);
  WriteScreenStatus("F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel");
  // Uses the position and count noted when the copy was made, so the song list must not change
  // while the editor is open.
  WriteBackSongs(copy);
  SetEnterKeyMode(enter_key::NextObject);
}

}  // namespace tally
