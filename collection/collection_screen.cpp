#include "collection/collection_screen.h"

#include <cstring>
#include <string>

#include "fields/field_text.h"
#include "platform/collection_lock.h"
#include "platform/save_in_progress.h"
#include "resources/resource_ids.h"
#include "shell/services/error_handler.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/resume_point.h"
#include "shell/services/standard_dialog.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {

#define TALLY_SAME_COMMAND(name, audioName)                                                    \
  static_assert(static_cast<int>(Command::name) == video_command::name &&                    \
                static_cast<int>(Command::name) == inventory_command::name &&                \
                static_cast<int>(Command::name) == audio_command::audioName)
TALLY_SAME_COMMAND(Search, Search);
TALLY_SAME_COMMAND(SearchAgain, SearchAgain);
TALLY_SAME_COMMAND(Add, Add);
TALLY_SAME_COMMAND(Delete, Delete);
TALLY_SAME_COMMAND(Sort, Sort);
TALLY_SAME_COMMAND(Browse, BrowseAlbums);
#undef TALLY_SAME_COMMAND
static_assert(video_command::Exit / 100 == kLeaveMenu && inventory_command::Exit / 100 == kLeaveMenu &&
              audio_command::Exit / 100 == kLeaveMenu);

namespace {

constexpr int kKeysHotKey = 1;
const std::string kF2("\0<", 2);

const CollectionScreen& Screen() { return *OpenCollection().screen; }
RecordTable& Table() { return *Screen().table; }

void SetFormStatusWord(int value) {
  const FieldRef& word = Screen().formStatus;
  if (word.width == 0) return;
  const auto v = static_cast<std::int16_t>(value);
  std::memcpy(Table().form.data() + word.offset, &v, sizeof v);
}

int FormStatusWordValue() {
  const FieldRef& word = Screen().formStatus;
  return word.width == 0 ? 1 : FieldNumber(Table().form.data(), word);
}

// The form as it now is in the buffer, the cursor on `field` (0: where it is).
void ShowForm(int field) {
  SetFormStatusWord(1);
  DrawForm();
  if (field != 0) {
    GoToField(field);
    OpenCollection().focusedObject = field;
  }
}

// A record paged to: as ShowForm, with the default of a choice the record
// never had.
void ShowRecord(int field) {
  ApplyShownDefault(Table(), Screen().paging);
  ShowForm(field);
}

void ShowDatabaseFullHere() {
  ShowDatabaseFull(*Screen().file);
  SelectCollectionForm();
}

void ShowEdit(const EditResult& r) {
  switch (r.outcome) {
    case EditOutcome::Moved: ShowRecord(r.field); break;
    case EditOutcome::Full: ShowDatabaseFullHere(); break;
    case EditOutcome::Stayed:
      if (r.field != 0) {
        GoToField(r.field);
        OpenCollection().focusedObject = r.field;
      }
      break;
  }
}

void Next() { ShowEdit(NextRecord(Table(), Screen().paging)); }
void Previous() { ShowEdit(PreviousRecord(Table(), Screen().paging)); }

void Add() {
  const EditResult r = AddRecord(Table(), Screen().paging);
  if (r.outcome == EditOutcome::Moved) ShowForm(r.field);
  else ShowEdit(r);
}

void Delete() {
  WriteScreenStatus("");
  const int answer = StandardDialog("Delete Current Record?", "Yes", "Y", "No", "N");
  SelectCollectionForm();
  if (answer == 1) {
    if (Screen().deleteCurrent) Screen().deleteCurrent();
    else DeleteCurrentRecord(Table());
    ShowForm(1);
  }
  WriteScreenStatus(Screen().statusAfterDelete);
}

void Sort() {
  const CollectionScreen& s = Screen();
  if (s.sortPrompt) WriteScreenStatus(s.sortPrompt);
  int& key = Shell().*s.sortKey;
  const SortChoice choice = RunSortKeyDialog(s.sortDialog, key);
  if (choice.answer == SortAnswer::Sort) SortWithNotice(Table(), s.sortKeyFor(choice.key));
  if (choice.answer != SortAnswer::Cancelled) key = choice.key;
  SelectCollectionForm();
  if (s.sortShowsFirstRecord) {
    LoadSlotIntoForm(Table(), 1);
    ShowForm(1);
  } else {
    if (choice.answer == SortAnswer::Sort) LoadSlotIntoForm(Table(), 1);
    ShowForm(0);
  }
  WriteScreenStatus(s.status);
}

void Browse() {
  const int chosen = RunBrowseList(Table(), Screen().browse);
  ShowMouse();
  SelectCollectionForm();
  if (chosen != 0) ShowChosenCollectionRecord(chosen);
  WriteScreenStatus(Screen().status);
}

void Search(bool again) {
  const CollectionScreen& s = Screen();
  if (again) RunSearchAgainCommand(Table(), OpenCollection().formWindow, *s.search, s.searchFields);
  else RunSearchCommand(Table(), OpenCollection().formWindow, *s.search, s.searchFields);
  WriteScreenStatus(s.status);
}

void RunOwnCommand(const ScreenCommand& c) {
  const bool printed = c.after == AfterCommand::Printed;
  if (printed) DisableMenuBar();
  c.run();
  if (printed) EnableMenuBar();
  SelectCollectionForm();
  // What the output had to say after it closed stays for the user to read.
  const std::string notice = printed ? TakeStatusNotice() : std::string();
  if (!notice.empty()) WriteScreenStatus(notice);
  else WriteScreenStatus(printed ? Screen().statusAfterPrinting : Screen().status);
  if (printed) SetIdleTimer(kTicksPerSecond);
}

// The form window closed, the hot key dropped, the tables released.
void CloseScreen() {
  OpenCollectionState& open = OpenCollection();
  CloseWindowIfOpen(open.formWindow);
  open.formWindow = 0;
  SetHotKey(kKeysHotKey, "");
  if (Screen().store) Screen().store->release();
  else ReleaseRecordTable(Table());
}

// What the screen saves: its table to its record file, or its own files.
struct ScreenFiles {
  bool unchanged() const {
    if (Screen().store) return Screen().store->unchanged();
    return FileHoldsTable(*Screen().file, Table());
  }
  std::uint64_t bytesNeeded() const {
    if (Screen().store) return Screen().store->bytesNeeded();
    return static_cast<std::uint64_t>(Table().count) * static_cast<std::uint64_t>(Table().recordSize);
  }
  void write() const {
    if (Screen().store) Screen().store->write();
    else WriteRecordTable(Table(), *Screen().file);
  }
};

// The save on leaving, Cancel in the error handler included: that stays on
// the screen with the table as it is in memory, like Continue.
SaveResult SaveOnLeaving() {
  try {
    return SaveWithDialogs(ScreenFiles{});
  } catch (const ResumeRequest& r) {
    if (r.area != Screen().area) throw;
    return SaveResult::NotSaved;
  }
}

// True when the screen is left. A save that fails (or is cancelled) keeps the
// screen with its table; the second time, the user may leave without it.
bool Leave() {
  bool leave = SaveOnLeaving() == SaveResult::Saved;
  if (!leave && ++OpenCollection().failedLeaves >= 2)
    leave = StandardDialogFocused(2, " Changes could not be saved. Leave without saving? ", "Yes", "Y", "No",
                                  "N") == 1;
  if (leave) {
    CloseScreen();
    return true;
  }
  SelectCollectionForm();
  WriteScreenStatus(Screen().status);
  return false;
}

// A hang-up or termination: saved as leaving would, with no dialog (none
// can be answered any more), and the program ended.
[[noreturn]] void SaveAndEnd() {
  StoreCollectionForm();
  SaveQuietly(ScreenFiles{});
  MarkEndingAfterSave();
  CloseScreen();
  EndOnTermination();
}

// True when the command leaves the screen.
bool RunCommand(int value) {
  for (const ScreenCommand& c : Screen().commands) {
    if (c.value != value) continue;
    RunOwnCommand(c);
    return false;
  }
  if (value / 100 == kLeaveMenu) return Leave();
  switch (static_cast<Command>(value)) {
    case Command::Search: Search(false); break;
    case Command::SearchAgain: Search(true); break;
    case Command::Add: Add(); break;
    case Command::Delete: Delete(); break;
    case Command::Sort: Sort(); break;
    case Command::Browse: Browse(); break;
    default: SelectCollectionForm(); break;
  }
  return false;
}

void RunPressedButton() {
  const int status = FormStatusWordValue();
  if (status > 0) return;
  for (const FormButton& b : Screen().buttons)
    if (b.status == status) b.run();
}

// From the resume point (the menu bar and the status) through the event
// loop; true when the user has left.
bool ScreenPass() {
  SelectCollectionForm();
  EnableMenuBar();
  WriteText(1, 46, BarAttr(), MenuHintText());
  WriteScreenStatus(Screen().status);
  for (;;) {
    SetScreenCursor(1, 1, false);
    const Event ev = NextEvent();
    if (TerminationRequested()) SaveAndEnd();
    switch (ev.code) {
      case event::ObjectActivated:
      case event::FocusMoved: {
        const int previous = OpenCollection().focusedObject;
        OpenCollection().focusedObject = ev.value;
        if (previous == Screen().lastFormObject && ev.value == 1) Next();
        break;
      }
      case event::MenuChoice:
        StoreCollectionForm();
        if (RunCommand(ev.value)) return true;
        break;
      case event::F1: ShowCurrentHelp(); break;
      case event::HotKey:
        if (ev.value == kKeysHotKey) ShowHelpScreen(kKeysScreen);
        break;
      case event::PgUp: Previous(); break;
      case event::PgDn: Next(); break;
      default: break;
    }
    RunPressedButton();
  }
}

bool Load() {
  const CollectionScreen& s = Screen();
  if (s.store) return s.store->load();
  return LoadTableForScreen(*s.table, s.recordSize, s.capacity, *s.file, s.area);
}

}  // namespace

OpenCollectionState& OpenCollection() {
  static OpenCollectionState state;
  return state;
}

void SelectCollectionForm() {
  const int w = OpenCollection().formWindow;
  if (w != 0 && WindowExists(w)) SelectWindow(w);
}

void ShowCollectionFormWindow() {
  ShowWindow(OpenCollection().formWindow, 0, 0, Screen().formRows, Screen().formCols);
}

void ShowCollectionSlot(int slot) {
  LoadSlotIntoForm(Table(), slot);
  ShowForm(1);
}

void ShowChosenCollectionRecord(int slot) {
  SelectCollectionForm();
  LoadSlotIntoForm(Table(), slot);
  ShowRecord(1);
}

void StoreCollectionForm() {
  if (!Screen().keeps(Table().form.data())) return;
  SetFormStatusWord(1);
  StoreShownForm(Table(), Screen().paging);
}

void RunCollectionScreen(const CollectionScreen& screen) {
  // One program at a time holds a folder's collection.
  CollectionLock lock;
  if (!lock.take(screen.file->dataFile)) {
    StandardDialog(std::string(" ") + screen.name + " is open in another Tallyhold. ");
    return;
  }
  Shell().activeArea = screen.area;
  const UnsavedCollectionOpen open;  // a second hang-up waits for this screen's save
  OpenCollectionState& state = OpenCollection();
  state = OpenCollectionState{.screen = &screen};
  LoadMenu("TALLY.API", screen.menuBar, kMenuBarSet);
  LoadMenuColours("TALLY.API", kStandardMenuColours);
  SetMenuOptions(/*lettersChoose=*/1, /*stayOpen=*/0);
  if (!Load()) {
    ClearMenus(kMenuBarSet);
    return;
  }
  // A key the settings cannot hold counts as none chosen yet.
  int& key = Shell().*screen.sortKey;
  if (key < 0 || key > screen.sortKeyCount) key = 0;
  if (key == 0) {
    key = 1;
    SortRecordTable(Table(), screen.sortKeyFor(1));
  }
  state.formWindow = OpenFormWindow(screen.formScreen, Table().form.data(), Table().form.size(), screen.form);
  if (state.formWindow == 0) {
    CloseScreen();
    ClearMenus(kMenuBarSet);
    return;
  }
  if (screen.inactiveObject != 0) SetFieldActive(screen.inactiveObject, 0);
  LoadSlotIntoForm(Table(), 1);
  ShowRecord(1);
  ShowCollectionFormWindow();
  SetHotKey(kKeysHotKey, kF2);
  try {
    while (!RunScreenPass(screen.area, ScreenPass)) {
    }
  } catch (const ProgramEnd&) {
    // End in the error handler ends the program from inside the screen:
    // the visit is saved first, as a hang-up saves it (that path has
    // already saved and closed the screen).
    if (state.formWindow != 0) {
      StoreCollectionForm();
      SaveQuietly(ScreenFiles{});
      CloseScreen();
    }
    throw;
  }
  DisableMenuBar();
  ClearMenus(kMenuBarSet);
}

}  // namespace tally
