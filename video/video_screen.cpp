#include "video/video_screen.h"

#include <string>

#include "collection/collection_screen.h"
#include "collection/collection_status.h"
#include "collection/record_file.h"
#include "collection/sort_dialog.h"
#include "fields/field_text.h"
#include "output/report_channel.h"
#include "platform/save_in_progress.h"
#include "shell/services/error_handler.h"
#include "shell/services/form_window.h"
#include "shell/services/help_display.h"
#include "shell/services/resume_point.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"
#include "ui/kit.h"
#include "video/video_choices.h"
#include "video/video_layouts.h"
#include "video/video_tables.h"

namespace tally {

namespace {

const char kKeysStatus[] = "F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel";
const char kDeleteStatus[] = "F1=Help  F2=Keys  PgUp/PgDn=Next  Esc=Cancel";
const char kPrintStatus[] = "F1=Help  F2=Keys  PgUp/PgDn=Next";
constexpr int kKeysScreen = 16;

RecordTable& Table() { return VideoScreen().table; }
VideoRecord& Form() { return FormAs<VideoRecord>(Table()); }

bool FormHasTitle() { return FieldIsFilled(Form().title, sizeof Form().title); }

void StoreFormWhenTitled() {
  if (FormHasTitle()) StoreForm(Table());
}

void SelectForm() {
  const int w = VideoScreen().formWindow;
  if (w != 0 && WindowExists(w)) SelectWindow(w);
}

void ShowSlot(int slot) {
  LoadSlotIntoForm(Table(), slot);
  if (Form().format == 0) Form().format = 2;  // VHS
  DrawForm();
  GoToField(1);
  VideoScreen().previousObject = 1;
}

void Next() {
  if (!FormHasTitle()) return;
  StoreForm(Table());
  // The table has no slot past its capacity: the record stays stored where it is.
  if (Table().current >= Table().capacity) {
    ShowDatabaseFull(kVideoFile);
    SelectForm();
    return;
  }
  ShowSlot(Table().current + 1);
}

void Previous() {
  if (Table().current <= 1) return;
  StoreFormWhenTitled();
  ShowSlot(Table().current - 1);
}

void Add() {
  if (!BeginNewRecord(Table())) {
    ShowDatabaseFull(kVideoFile);
    SelectForm();
    return;
  }
  DrawForm();
  GoToField(1);
  VideoScreen().previousObject = 1;
}

void Delete() {
  WriteCollectionStatus("", kCollectionStatusWidth);
  const int answer = StandardDialog("Delete Current Record?", "Yes", "Y", "No", "N");
  SelectForm();
  if (answer == 1) {
    DeleteCurrentRecord(Table());
    DrawForm();
    GoToField(1);
    VideoScreen().previousObject = 1;
  }
  WriteCollectionStatus(kDeleteStatus, kCollectionStatusWidth);
}

void Sort() {
  const SortChoice choice = RunSortKeyDialog(kVideoSortDialog, Shell().videoSortKey);
  if (choice.answer == SortAnswer::Sort) {
    SortWithNotice(Table(), VideoSortKeyFor(choice.key));
    Shell().videoSortKey = choice.key;
    LoadSlotIntoForm(Table(), 1);
  }
  SelectForm();
  WriteCollectionStatus(kKeysStatus, 46);
  DrawForm();
}

void AfterPrinting() {
  SelectForm();
  WriteCollectionStatus(kPrintStatus, 46);
  SetIdleTimer(18);
}

// True when the command leaves the screen.
bool RunCommand(int value) {
  RecordTable& t = Table();
  const int sortKey = Shell().videoSortKey;
  switch (value) {
    case 101:
      RunSearchCommand(t, VideoScreen().formWindow, VideoScreen().search, VideoSearchFields());
      WriteCollectionStatus(kKeysStatus, kCollectionStatusWidth);
      return false;
    case 102:
      RunSearchAgainCommand(t, VideoScreen().formWindow, VideoScreen().search,
                            VideoSearchFields());
      WriteCollectionStatus(kKeysStatus, kCollectionStatusWidth);
      return false;
    case 201: Add(); return false;
    case 202: Delete(); return false;
    case 204: Sort(); return false;
    case 301:
      RunBrowseList(t, kVideoBrowse);
      WriteCollectionStatus(kKeysStatus, 46);
      ShowMouse();
      SelectForm();
      return false;
    case 302:
      ShowVideoReportOnScreen(t, sortKey);
      SelectForm();
      return false;
    case 401:
      RunReport(kVideoListRules, [&](int copies) { WriteVideoList(t, sortKey, copies); });
      AfterPrinting();
      return false;
    case 402:
      RunReport(kVideoReportRules, [&](int copies) { WriteVideoReport(t, sortKey, copies); });
      AfterPrinting();
      return false;
    default:
      if (value / 100 == 5) return LeaveCollectionScreen(VideoScreen().formWindow, t, kVideoFile);
      SelectForm();
      return false;
  }
}

// A hang-up or termination: what leaving would save is saved, without
// dialogs, and the program ends.
[[noreturn]] void SaveAndEnd() {
  StoreFormWhenTitled();
  SaveCollectionAndEnd(VideoScreen().formWindow, Table(), kVideoFile);
}

// From the resume point (the menu bar and the status texts) through the
// event loop; true when the user has left.
bool ScreenPass() {
  ShowCollectionBar(kKeysStatus);
  SelectForm();
  for (;;) {
    SetScreenCursor(1, 1, false);
    const int ev = GetEvent(0);
    if (TerminationRequested()) SaveAndEnd();
    switch (ev) {
      case event::ObjectActivated:
      case event::FocusMoved: {
        const int id = GetEvent(ev);
        const int previous = VideoScreen().previousObject;
        VideoScreen().previousObject = id;
        if (previous == kVideoLastFormObject && id == 1) Next();
        break;
      }
      case event::MenuChoice: {
        const int value = GetEvent(event::MenuChoice);
        StoreFormWhenTitled();
        if (RunCommand(value)) return true;
        break;
      }
      case event::F1: ShowCurrentHelp(); break;
      case event::HotKey:
        if (GetEvent(event::HotKey) == 1) ShowHelpScreen(kKeysScreen);
        break;
      case event::PgUp: Previous(); break;
      case event::PgDn: Next(); break;
      default: break;
    }
  }
}

}  // namespace

VideoScreenState& VideoScreen() {
  static VideoScreenState state;
  return state;
}

void RunZevavOdor() {
  Shell().activeArea = area::ZevavOdor;
  const UnsavedCollectionOpen open;  // a second hang-up waits for this screen's save
  OpenCollectionMenus(2);
  if (!LoadTableForScreen(VideoScreen().table, sizeof(VideoRecord), kVideoCapacity,
                          kVideoFile, area::ZevavOdor)) {
    ClearMenus(0);
    return;
  }
  // A key the trailer cannot hold counts as none chosen yet.
  if (Shell().videoSortKey < 0 || Shell().videoSortKey > kVideoSortKeyCount) Shell().videoSortKey = 0;
  if (Shell().videoSortKey == 0) {
    Shell().videoSortKey = 1;
    SortRecordTable(Table(), VideoSortKeyFor(1));
  }
  VideoScreenState& v = VideoScreen();
  v.formWindow = OpenFormWindow(15, v.table.form.data(), v.table.form.size(), 11);
  if (v.formWindow == 0) {
    ReleaseRecordTable(v.table);
    ClearMenus(0);
    return;
  }
  ShowSlot(1);
  ShowWindow(v.formWindow, 0, 0, 21, 74);
  SetHotKey(1, std::string("\0<", 2));  // F2
  while (!RunScreenPass(area::ZevavOdor, ScreenPass)) {
  }
  DisableMenuBar();
  ClearMenus(0);
}

}  // namespace tally
