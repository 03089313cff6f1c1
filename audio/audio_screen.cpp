// The AudioFile screen: its description, its own commands and the album
// form's two song buttons.
#include "audio/audio_screen.h"

#include "audio/audio_browse.h"
#include "audio/audio_columns.h"
#include "audio/audio_files.h"
#include "audio/audio_layouts.h"
#include "audio/audio_lists.h"
#include "audio/audio_tables.h"
#include "audio/song_editor.h"
#include "audio/song_entry.h"
#include "audio/song_list_display.h"
#include "collection/collection_screen.h"
#include "resources/resource_ids.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr const char* kStatus = "F1=Help  F2=Keys  PgUp/PgDn=Next";

// The same rule decides in the screen description which records are kept, so a form that fails it
// can't be given songs.
bool FormHasTitle() { return IsStoredAlbum(AlbumForm()); }

// The pressed button released: the status word is positive again, so the
// album is never stored with a negative one.
void ReleaseButton() { PressObject(OpenCollection().focusedObject, press::Select); }

// The album's songs: the editor when it has a number, else song entry.
void EditSongs() {
  // Comes before any store, since StoreCollectionForm would otherwise save the form with the
  // button's status still in it.
  ReleaseButton();
  if (!FormHasTitle()) {
    GoToField(1);
  } else if (AlbumForm().albumNumber != 0) {
    // Puts the form's edits into the list before the editor takes over, which works from the
    // album's list position and not from the form.
    StoreCollectionForm();
    DisableMenuBar();
    HideWindow(OpenCollection().formWindow);
    EditSongList(AudioLists().albums.current);
    ShowCollectionFormWindow();
    SelectCollectionForm();
    GoToField(1);
  } else {
    // Taken once, so that assigning the number and taking it back concern the same list position.
    const int position = AudioLists().albums.current;
    AudioRecord& form = AlbumForm();
    if (!AssignAlbumNumber(form, position)) {
      StandardDialog("Database is full.");
    } else {
      // The album is stored with its new number before the first song is entered, so that songs
      // can refer to it.
      StoreCollectionForm();
      WriteScreenStatus("Enter song titles then press <Esc> to Cancel");
      DisableMenuBar();
      // When no song was stored the number is withdrawn from the form and the list position, and
      // the next press leads to song entry again.
      if (EnterSongs(form) == SongEntry::NoneStored) TakeBackAlbumNumber(form, position);
      WriteScreenStatus("F1=Help  F2=Keys  PgUp/Dn=Next");
      // Without it the song form only flashes: say what it waits for.
      if (!DiscsChosen(form)) WriteScreenStatus("Choose Discs first: Single, Double or Multiple");
    }
    // Also runs when no number could be assigned; the redraw brings the form's fields up to date
    // after either outcome.
    SelectCollectionForm();
    DrawForm();
    GoToField(1);
  }
  // Shared by all the branches, including the untitled form, so that none can leave the menu bar
  // disabled.
  EnableMenuBar();
  SetEnterKeyMode(enter_key::NextObject);
}

void ListSongs() {
  ReleaseButton();
  if (!FormHasTitle()) {
    GoToField(1);
    return;
  }
  // Stored as every command stores it, so a new album is counted.
  StoreCollectionForm();
  // Counts the songs of the whole collection, not those of this album.
  if (SongCount() == 0) {
    StandardDialog("Tracks not listed.");
    return;
  }
  ListAlbumSongs();
}

// Only the three printing commands ask for the Printed follow-up. Search and browsing stand here
// because the screen's own search and browse entries are left empty.
constexpr ScreenCommand kCommands[] = {
    {.value = audio_command::Search, .run = SearchAudio},
    {.value = audio_command::SearchAgain, .run = SearchAudioAgain},
    {.value = audio_command::BrowseAlbums, .run = BrowseAlbums},
    {.value = audio_command::BrowseSongs, .run = BrowseSongs},
    {.value = audio_command::ReportScreen, .run = ShowAudioReportOnScreen},
    {.value = audio_command::PrintTitles, .run = PrintAudioTitleList, .after = AfterCommand::Printed},
    {.value = audio_command::PrintSongs, .run = PrintAudioSongList, .after = AfterCommand::Printed},
    {.value = audio_command::PrintReport, .run = PrintAudioFullReport, .after = AfterCommand::Printed},
};

// Each function must release its button itself, as EditSongs and ListSongs do in their first step.
constexpr FormButton kButtons[] = {
    {.status = album_status::EditSongs, .run = EditSongs},
    {.status = album_status::ListSongs, .run = ListSongs},
};

const CollectionStore kStore{.load = LoadAudioFilesForScreen,
                             .unchanged = AudioFilesUnchanged,
                             .bytesNeeded = AudioFilesBytesNeeded,
                             .write = WriteAudioFiles,
                             .release = ClearAudioLists};

// Built on the first call and kept, so the address of the album table is taken at run time and not
// during static initialisation. It points to the store, command and button tables above, which
// live as long as the program. IsStoredAlbum serves both keeping and paging, so that the two agree
// on what counts as a record.
const CollectionScreen& Screen() {
  static const CollectionScreen screen{
      .name = kAudioName,
      .area = area::AudioFile,
      .menuBar = kAudioMenuBar,
      .formScreen = kAlbumFormScreen,
      .form = kAlbumForm,
      .formRows = 22,
      .formCols = 72,
      .lastFormObject = 37,
      .inactiveObject = 38,  // the album number, shown and never edited
      .formStatus = TALLY_FIELD_REF(AudioRecord, formStatus),
      .table = &AudioLists().albums,
      .file = &kAlbumFile,
      .store = &kStore,
      .recordSize = sizeof(AudioRecord),
      .capacity = kAlbumCapacity,
      .keeps = RecordRule<AudioRecord, IsStoredAlbum>,
      .paging = {.holdsRecord = RecordRule<AudioRecord, IsStoredAlbum>,
                 .cursorWhenEmpty = 1,
                 .previousClearsEmptied = false,
                 .addNeedsRecord = false,
                 .addKeepsForm = false},
      .deleteCurrent = DeleteCurrentAlbum,
      .sortKey = &ShellState::audioSortKey,
      .sortKeyCount = kAudioSortKeys,
      .sortKeyFor = AudioSortKeyFields,
      .sortDialog = kAudioSortDialog,
      .sortPrompt = "Use \x18\x19 keys or mouse to select sort option",
      .sortShowsFirstRecord = true,
      .search = nullptr,
      .searchFields = {},
      .browse = {},
      .status = kStatus,
      .statusAfterDelete = kStatus,
      .statusAfterPrinting = kStatus,
      .commands = kCommands,
      .buttons = kButtons,
  };
  return screen;
}

}  // namespace

// Called from the form's button and after a search that ended on a song. The current position is
// read only once the display has returned, because the user may have moved to another album there.
void ListAlbumSongs() {
  HideWindow(OpenCollection().formWindow);
  ShowSongList();
  ShowCollectionFormWindow();
  SelectCollectionForm();
  ShowCollectionSlot(AudioLists().albums.current);
}

void RunAudioScreen() { RunCollectionScreen(Screen()); }

}  // namespace tally
