/*
 * Describes the video collection to a shared screen runner: RunVideoScreen passes
 * RunCollectionScreen one descriptor of sizes, resources, callbacks and pointers. The table and
 * the search state live in a single VideoScreenState, while the sort key is kept in the shell
 * state. The commands in the descriptor lead back to small functions here, which hand the current
 * table and key to the report and list writers.
 */
#include "video/video_screen.h"

#include "collection/collection_screen.h"
#include "output/report_channel.h"
#include "resources/resource_ids.h"
#include "shell/services/shell_state.h"
#include "video/video_choices.h"
#include "video/video_columns.h"
#include "video/video_layouts.h"
#include "video/video_tables.h"

namespace tally {

namespace {

RecordTable& Table() { return VideoScreen().table; }
int SortKey() { return Shell().videoSortKey; }

void ShowReport() { ShowVideoReportOnScreen(Table(), SortKey()); }
void PrintList() {
  // The lambda captures nothing and looks up the table and sort key when it is called, so it uses
  // the values of that moment.
  RunReport(kVideoListRules, [](int copies) { WriteVideoList(Table(), SortKey(), copies); });
}
void PrintReport() {
  RunReport(kVideoReportRules, [](int copies) { WriteVideoReport(Table(), SortKey(), copies); });
}

constexpr ScreenCommand kCommands[] = {
    {.value = video_command::ReportScreen, .run = ShowReport},
    {.value = video_command::PrintList, .run = PrintList, .after = AfterCommand::Printed},
    {.value = video_command::PrintReport, .run = PrintReport, .after = AfterCommand::Printed},
};

const CollectionScreen& Screen() {
  // Built once, with pointers into VideoScreen()'s state. Calling VideoScreen() in the initializer
  // completes that state first, so it outlives this descriptor.
  static const CollectionScreen screen{
      .name = kVideoName,
      .area = area::ZevavOdor,
      .menuBar = kVideoMenuBar,
      .formScreen = kVideoFormScreen,
      .form = kVideoForm,
      .formRows = 21,
      .formCols = 74,
      .lastFormObject = 36,
      .inactiveObject = 0,
      .formStatus = {},
      .table = &VideoScreen().table,
      .file = &kVideoFile,
      .store = nullptr,
      .recordSize = sizeof(VideoRecord),
      .capacity = kVideoCapacity,
      .keeps = RecordRule<VideoRecord, IsStoredVideo>,
      .paging = {.holdsRecord = RecordRule<VideoRecord, IsStoredVideo>,
                 .cursorWhenEmpty = 0,
                 .previousClearsEmptied = false,
                 .addNeedsRecord = false,
                 .addKeepsForm = true,
                 .shownDefault = {.field = TALLY_FIELD_REF(VideoRecord, format), .value = video_format::Vhs}},
      .deleteCurrent = nullptr,
      .sortKey = &ShellState::videoSortKey,
      .sortKeyCount = kVideoSortKeyCount,
      .sortKeyFor = VideoSortKeyFor,
      .sortDialog = kVideoSortDialog,
      .sortPrompt = nullptr,
      .sortShowsFirstRecord = false,
      .search = &VideoScreen().search,
      .searchFields = VideoSearchFields(),
      .browse = kVideoBrowse,
      .status = "F1=Help  F2=Keys  PgUp/Dn=Next  Esc=Cancel",
      .statusAfterDelete = "F1=Help  F2=Keys  PgUp/PgDn=Next  Esc=Cancel",
      .statusAfterPrinting = "F1=Help  F2=Keys  PgUp/PgDn=Next",
      .commands = kCommands,
      .buttons = {},
  };
  return screen;
}

}  // namespace

// The state must stay at one address, as the screen descriptor points into it.
VideoScreenState& VideoScreen() {
  static VideoScreenState state;
  return state;
}

void RunVideoScreen() { RunCollectionScreen(Screen()); }

}  // namespace tally
