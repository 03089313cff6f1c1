// Search and search again of the AudioFile screen: the albums first, then
// the song titles, whose match shows the album's song list.
#include "audio/audio_screen.h"
#include "audio/audio_search.h"
#include "audio/song_list_display.h"
#include "collection/collection_screen.h"
#include "collection/text_search.h"
#include "fields/field_text.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"

namespace tally {
namespace {

void CloseDialog(int& dialog) {
  CloseWindowIfOpen(dialog);
  dialog = 0;
}

// The search itself, the dialog (0 for search again) closed when it ends.
void FindAndShow(int dialog) {
  const SearchText& text = SharedSearchText();
  if (FieldIsFilled(text.searchText, sizeof text.searchText)) {
    const int album = FindNextMatch({text.searchText, sizeof text.searchText});
    if (album != 0) {
      CloseDialog(dialog);
      SelectCollectionForm();
      ShowCollectionSlot(album);
    } else {
      StandardDialog("No match found.");
    }
  }
  SharedSearchText().formStatus = search_text_status::Editing;
  CloseDialog(dialog);
  SelectCollectionForm();
  EnableMenuBar();
  if (AudioSearch().endedOnSong) ListAlbumSongs();
}

}  // namespace

void SearchAudio() {
  AudioSearch() = AudioSearchState{};
  int dialog = AskSearchText();
  if (dialog == 0) return;
  if (SharedSearchText().formStatus == search_text_status::Search) {
    FindAndShow(dialog);
    return;
  }
  SharedSearchText().formStatus = search_text_status::Editing;
  CloseDialog(dialog);
  EnableMenuBar();
}

void SearchAudioAgain() {
  SharedSearchText().formStatus = search_text_status::Search;
  StepPastLastMatch();
  FindAndShow(0);
}

}  // namespace tally
