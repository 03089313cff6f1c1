// Search, search again and the sort-key choice of the AudioFile screen.

#include "audio/album_order.h"
#include "audio/audio_commands.h"
#include "audio/audio_lists.h"
#include "audio/audio_search.h"
#include "audio/song_list_display.h"
#include "collection/collection_status.h"
#include "collection/exchange_sort.h"
#include "collection/sort_dialog.h"
#include "collection/sort_key_choice.h"
#include "collection/text_search.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"

namespace tally {
namespace {

void CloseDialog(int& dialog) {
  if (dialog != 0 && WindowExists(dialog)) CloseWindow(dialog);
  dialog = 0;
}

// The search itself, the dialog (0 for search again) closed when it ends.
void FindAndShow(int dialog) {
  const std::string_view word = SearchWord(SharedSearchText());
  const AudioScreenState& screen = AudioScreen();
  if (!word.empty()) {
    const int album = FindNextMatch(word);
    if (album != 0) {
      CloseDialog(dialog);
      SelectWindow(screen.formWindow);
      ShowAlbumAt(album);
    } else {
      StandardDialog("No match found.");
    }
  }
  SharedSearchText().formStatus = 1;
  CloseDialog(dialog);
  SelectWindow(screen.formWindow);
  EnableMenuBar();
  WriteCollectionStatus("F1=Help  F2=Keys  PgUp/PgDn=Next", 47);
  if (AudioSearch().endedOnSong) {
    HideWindow(screen.formWindow);
    ShowSongList();
    ReturnToAlbumForm();
  }
}

}  // namespace

void SearchAudio() {
  AudioSearch() = AudioSearchState{};
  int dialog = AskSearchText();
  if (dialog == 0) return;
  if (SharedSearchText().formStatus == -1) {
    FindAndShow(dialog);
    return;
  }
  SharedSearchText().formStatus = 1;
  CloseDialog(dialog);
  SelectWindow(AudioScreen().formWindow);
  EnableMenuBar();
  WriteCollectionStatus("F1=Help  F2=Keys  PgUp/PgDn=Next", 47);
}

void SearchAudioAgain() {
  SharedSearchText().formStatus = -1;
  StepPastLastMatch();
  FindAndShow(0);
}

void ChooseAudioSortKey() {
  WriteCollectionStatus("Use \x18\x19 keys or mouse to select sort option", 47);
  int key = Shell().audioSortKey;
  SortKeyChoice choice{};
  const int dialog = OpenFormWindow(8, &choice, sizeof choice, 8);
  if (dialog != 0) {
    choice.formStatus = 1;
    choice.sortKey = static_cast<std::int16_t>(key > 0 ? key : 1);
    GoToField(choice.sortKey);
    DrawForm();
    ShowWindow(dialog, 0, 0, 12, 30);
    DisableMenuBar();
    for (;;) {
      const int ev = GetEvent(0);
      // Esc leaves the key as it was; only the buttons end with a key.
      if (ev == event::Esc) break;
      if (ev == event::F1) ShowCurrentHelp();
      if (choice.formStatus <= 0) break;
    }
    CloseWindow(dialog);
    if (choice.formStatus == -1) {
      key = ValidAudioSortKey(choice.sortKey);
      SortWithNotice(AudioLists().albums, AudioSortKeyFields(key), 7);
    } else if (choice.formStatus == -2) {
      key = ValidAudioSortKey(choice.sortKey);
    }
  }
  Shell().audioSortKey = key;
  EnableMenuBar();
  SelectWindow(AudioScreen().formWindow);
  ShowAlbumAt(1);
  WriteCollectionStatus("F1=Help  F2=Keys  PgUp/PgDn=Next", 46);
}

}  // namespace tally
