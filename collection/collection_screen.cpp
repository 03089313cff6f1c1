#include "collection/collection_screen.h"

#include "collection/collection_status.h"
#include "shell/services/error_handler.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {

void OpenCollectionMenus(int menu) {
  LoadMenu("TALLY.API", menu, 0);
  LoadMenuColours("TALLY.API", 1);
  SetMenuOptions(menu, 0);
}

void ShowCollectionBar(std::string_view status) {
  EnableMenuBar();
  WriteText(1, 46, BarAttr(), MenuHintText());
  WriteCollectionStatus(status, 46);
}

void CloseCollectionForm(int& formWindow) {
  if (formWindow != 0 && WindowExists(formWindow)) CloseWindow(formWindow);
  formWindow = 0;
  SetHotKey(1, "");
}

void CloseCollectionScreen(int& formWindow, RecordTable& table) {
  CloseCollectionForm(formWindow);
  ReleaseRecordTable(table);
}

bool LeaveCollectionScreen(int& formWindow, RecordTable& table, const RecordFile& file) {
  if (SaveRecordTable(table, file) == SaveResult::StayOnScreen) {
    if (formWindow != 0 && WindowExists(formWindow)) SelectWindow(formWindow);
    return false;
  }
  CloseCollectionScreen(formWindow, table);
  return true;
}

void SaveCollectionAndEnd(int& formWindow, RecordTable& table, const RecordFile& file) {
  SaveRecordTableQuietly(table, file);
  CloseCollectionScreen(formWindow, table);
  EndOnTermination();
}

}  // namespace tally
