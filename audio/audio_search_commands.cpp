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
#include "fields/field_text.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"

namespace tally {
namespace {

// Sort (-1) sorts, Keep Order (-2) takes the key without sorting; Esc leaves it.
constexpr SortDialogLayout kSortDialog{.screen = 8,
                                       .form = 8,
                                       .rows = 12,
                                       .cols = 30,
                                       .cancelObject = 0,
                                       .helpObject = 0,
                                       .keepOrderButton = true};

void CloseDialog(int& dialog) {
  if (dialog != 0 && WindowExists(dialog)) CloseWindow(dialog);
  dialog = 0;
}

// The search itself, the dialog (0 for search again) closed when it ends.
void FindAndShow(int dialog) {
  const SearchText& text = SharedSearchText();
  const AudioScreenState& screen = AudioScreen();
  if (FieldIsFilled(text.searchText, sizeof text.searchText)) {
    const int album = FindNextMatch({text.searchText, sizeof text.searchText});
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
  const SortChoice choice = RunSortKeyDialog(kSortDialog, Shell().audioSortKey);
  if (choice.answer == SortAnswer::Sort) SortWithNotice(AudioLists().albums, AudioSortKeyFields(choice.key));
  if (choice.answer != SortAnswer::Cancelled) Shell().audioSortKey = ValidAudioSortKey(choice.key);
  EnableMenuBar();
  SelectWindow(AudioScreen().formWindow);
  ShowAlbumAt(1);
  WriteCollectionStatus("F1=Help  F2=Keys  PgUp/PgDn=Next", 46);
}

}  // namespace tally
