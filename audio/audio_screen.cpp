// The AudioFile screen: the album form, its menu bar and command loop.
#include "audio/audio_screen.h"

#include "audio/album_order.h"
#include "audio/audio_browse.h"
#include "audio/audio_choices.h"
#include "audio/audio_commands.h"
#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_reports.h"
#include "audio/song_editor.h"
#include "audio/song_entry.h"
#include "audio/song_list_display.h"
#include "collection/collection_screen.h"
#include "collection/collection_status.h"
#include "fields/field_text.h"
#include "platform/save_in_progress.h"
#include "shell/services/error_handler.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/resume_point.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr const char* kStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";
constexpr const char* kFull = "AudioFile database is full.";
constexpr int kLastField = 37;

bool FormHasTitle() { return FieldIsFilled(AlbumForm().title, sizeof AlbumForm().title); }

void ShowFormWindow() { ShowWindow(AudioScreen().formWindow, 0, 0, 22, 72); }

// Resume point: what follows the loading on entry.
void ResumeAudioFile() { ShowCollectionBar(kStatus); }

void NextAlbum() {
  if (!FormHasTitle()) {
    GoToField(1);
    return;
  }
  StoreFormAlbum();
  AudioListsState& a = AudioLists();
  if (a.albums.current >= kAlbumCapacity) {
    StandardDialog(kFull);
    GoToField(1);
    return;
  }
  ShowAlbumAt(a.albums.current + 1);
}

void DeleteAlbum() {
  WriteCollectionStatus("", 47);
  if (StandardDialog("Delete Current Record?", "Yes", "Y", "No", "N") == 1) {
    DeleteCurrentAlbum();
    ShowAlbumAt(AudioLists().albums.current);
  }
  WriteCollectionStatus(kStatus, 46);
}

// The album's songs: the editor when it has a number, else song entry.
void AcceptAlbum() {
  AudioScreenState& s = AudioScreen();
  PressObject(s.field, 1);
  if (!FormHasTitle()) {
    GoToField(1);
  } else if (AlbumForm().albumNumber != 0) {
    StoreFormAlbum();
    DisableMenuBar();
    HideWindow(s.formWindow);
    EditSongList(AudioLists().albums.current);
    ShowFormWindow();
    SelectWindow(s.formWindow);
    GoToField(1);
  } else {
    AudioListsState& a = AudioLists();
    const int position = a.albums.current;
    AudioRecord& form = AlbumForm();
    if (!AssignAlbumNumber(form, position)) {
      StandardDialog("Database is full.");
    } else {
      StoreFormAlbum();
      WriteCollectionStatus("Enter song titles then press <Esc> to Cancel", 46);
      DisableMenuBar();
      if (EnterSongs(form) == SongEntry::NoneStored) TakeBackAlbumNumber(form, position);
      WriteCollectionStatus("F1=Help  F2=Keys  PgUp/Dn=Next", 46);
    }
    SelectWindow(s.formWindow);
    DrawForm();
    GoToField(1);
  }
  EnableMenuBar();
  SetEnterKeyMode(0);
}

void ListSongs() {
  AudioScreenState& s = AudioScreen();
  PressObject(s.field, 1);
  if (!FormHasTitle()) {
    GoToField(1);
    return;
  }
  // Stored as every command stores it, so a new album is counted.
  StoreFormAlbum();
  if (SongCount() == 0) {
    StandardDialog("Tracks not listed.");
    return;
  }
  HideWindow(s.formWindow);
  ShowSongList();
  ReturnToAlbumForm();
}

void AfterPrinting() {
  EnableMenuBar();
  SelectWindow(AudioScreen().formWindow);
  SetIdleTimer(18);
  WriteCollectionStatus(kStatus, 46);
}

void Print(void (*command)()) {
  DisableMenuBar();
  try {
    command();
  } catch (...) {
    AfterPrinting();
    throw;
  }
  AfterPrinting();
}

// True when the user leaves AudioFile.
bool RunMenuCommand(int choice) {
  switch (choice) {
    case 101: SearchAudio(); break;
    case 102: SearchAudioAgain(); break;
    case 201:
      if (AlbumCount() < kAlbumCapacity) ShowAlbumAt(AlbumCount() + 1);
      else StandardDialog(kFull);
      break;
    case 202: DeleteAlbum(); break;
    case 204: ChooseAudioSortKey(); break;
    case 301:
      BrowseAlbums();
      SelectWindow(AudioScreen().formWindow);
      break;
    case 302:
      BrowseSongs();
      SelectWindow(AudioScreen().formWindow);
      break;
    case 304:
      ShowAudioReportOnScreen();
      SelectWindow(AudioScreen().formWindow);
      WriteCollectionStatus(kStatus, 46);
      break;
    case 401: Print(PrintAudioTitleList); break;
    case 402: Print(PrintAudioSongList); break;
    case 404: Print(PrintAudioFullReport); break;
    default:
      if (choice / 100 == 5) {
        bool saved = false;
        // Cancel in the handler resumes the screen with the lists intact.
        if (Attempt([&] { saved = SaveAudioFiles(); }) && saved) return true;
      }
      break;
  }
  return false;
}

// One event of the command loop; true when the user leaves.
bool AudioPass() {
  AudioScreenState& s = AudioScreen();
  const int ev = GetEvent(0);
  if (TerminationRequested()) {
    // What leaving would save: the album on the form too.
    StoreFormAlbum();
    try {
      SaveAudioFiles();
    } catch (...) {
    }
    EndOnTermination();
  }
  switch (ev) {
    case event::ObjectActivated:
    case event::FocusMoved: {
      const int previous = s.field;
      s.field = GetEvent(12);
      if (previous == kLastField && s.field == 1) NextAlbum();
      break;
    }
    case event::MenuChoice:
      StoreFormAlbum();
      if (RunMenuCommand(GetEvent(14))) return true;
      break;
    case event::F1: ShowCurrentHelp(); break;
    case event::HotKey:
      if (GetEvent(19) == 1) ShowHelpScreen(16);
      break;
    case event::PgUp:
      if (AudioLists().albums.current > 1) {
        StoreFormAlbum();
        ShowAlbumAt(AudioLists().albums.current - 1);
      }
      break;
    case event::PgDn: NextAlbum(); break;
    default: break;
  }
  if (AlbumForm().formStatus == -1) AcceptAlbum();
  else if (AlbumForm().formStatus == -2) ListSongs();
  return false;
}

}  // namespace

AudioScreenState& AudioScreen() {
  static AudioScreenState screen;
  return screen;
}

void StoreFormAlbum() {
  if (!FormHasTitle()) return;
  AlbumForm().formStatus = 1;
  StoreForm(AudioLists().albums);
}

void ShowAlbumAt(int position, bool cursor) {
  LoadSlotIntoForm(AudioLists().albums, position);
  AlbumForm().formStatus = 1;
  DrawForm();
  if (cursor) GoToField(1);
}

void ReturnToAlbumForm() {
  const AudioScreenState& s = AudioScreen();
  ShowFormWindow();
  SelectWindow(s.formWindow);
  ShowAlbumAt(AudioLists().albums.current);
}

void RunAudioFile() {
  ShellState& shell = Shell();
  shell.activeArea = area::AudioFile;
  const UnsavedCollectionOpen open;  // a second hang-up waits for this screen's save
  OpenCollectionMenus(1);
  AudioScreenState& s = AudioScreen();
  s = AudioScreenState{};
  AudioLoad load = AudioLoad::TooManyRecords;
  bool read = false;
  try {
    read = Attempt([&] { load = LoadAudioFiles(); });
  } catch (const ResumeRequest& r) {
    if (r.area != area::AudioFile) throw;
  }
  if (!read || load != AudioLoad::Loaded) {
    // Files the lists cannot hold are left as they are.
    if (read) StandardDialog(kFull);
    ClearAudioLists();
    ClearMenus(0);
    return;
  }
  s.formWindow = OpenFormWindow(3, AudioLists().albums.form.data(), sizeof(AudioRecord), 1);
  if (s.formWindow == 0) {
    ClearAudioLists();
    ClearMenus(0);
    return;
  }
  SetFieldActive(38, 0);
  shell.audioSortKey = ValidAudioSortKey(shell.audioSortKey);
  if (shell.audioSortKey == 0) {
    SortAlbums(1);
    shell.audioSortKey = 1;
  }
  ShowAlbumAt(1, false);
  ShowFormWindow();
  GoToField(1);
  SetHotKey(1, std::string("\0<", 2));
  ResumeAudioFile();
  for (;;) {
    bool leave = false;
    const bool resumed = !RunScreenPass(area::AudioFile, [&] {
      leave = AudioPass();
      return true;
    });
    if (leave) break;
    if (resumed) ResumeAudioFile();
  }
  CloseCollectionForm(s.formWindow);
  ClearMenus(0);
}

}  // namespace tally
