#include "collection/sort_dialog.h"

#include "collection/exchange_sort.h"
#include "shell/services/form_window.h"
#include "collection/record_table.h"
#include "collection/sort_key_choice.h"
#include "shell/services/help_display.h"
#include "ui/kit.h"

namespace tally {

int RunSortKeyDialog(const SortDialogLayout& layout, int currentKey) {
  SortKeyChoice choice{};
  choice.sortKey = static_cast<std::int16_t>(currentKey > 0 ? currentKey : 1);
  DisableMenuBar();
  const int window = OpenFormWindow(layout.screen, &choice, sizeof choice, layout.form);
  if (window == 0) {
    EnableMenuBar();
    return 0;
  }
  choice.formStatus = 1;
  DrawForm();
  ShowWindow(window, 0, 0, layout.rows, layout.cols);
  GoToField(choice.sortKey);
  int chosen = 0;
  for (;;) {
    const int ev = GetEvent(0);
    if (ev == event::Esc) PressObject(layout.cancelObject, 2);
    if (ev == event::F1) {
      if (layout.helpObject != 0) PressObject(layout.helpObject, 2);
      else ShowCurrentHelp();
    }
    if (choice.formStatus == -1) {
      chosen = choice.sortKey;
      break;
    }
    if (choice.formStatus == -3) {
      ShowCurrentHelp();
      choice.formStatus = 1;
      DrawForm();
      continue;
    }
    if (choice.formStatus < 1) break;
  }
  CloseWindow(window);
  EnableMenuBar();
  return chosen;
}

void SortWithNotice(RecordTable& table, const SortKey& key, int background) {
  const int w = NextFreeWindow();
  if (w != 0) {
    CreateWindow(w, 5, 30, MakeAttr(0, background), 1, 2, 0, 0);
    PrintAt(2, 10, MakeAttr(16, background), "Sorting...");
    ShowWindow(w, 0, 0, 5, 30);
    UpdateScreen();
  }
  SortRecordTable(table, key);
  if (w != 0) CloseWindow(w);
}

}  // namespace tally
