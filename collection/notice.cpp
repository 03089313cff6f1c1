/*
 * Draws a notice in the next free window and returns that window's number; when none is free
 * nothing is drawn, and CloseNotice ignores the resulting 0.
 */
#include "collection/notice.h"

#include "ui/kit.h"

namespace tally {

int ShowNotice(const NoticeLayout& layout, int windowAttr, int textAttr) {
  const int w = NextFreeWindow();
  if (w == 0) return 0;
  CreateWindow(w, layout.rows, layout.cols, windowAttr, layout.frameType, layout.shadowSide, 0, 0);
  PrintAt(layout.textRow, layout.textCol, textAttr, layout.text);
  ShowWindow(w, 0, 0, layout.rows, layout.cols);
  UpdateScreen();
  return w;
}

void CloseNotice(int window) {
  if (window != 0) CloseWindow(window);
}

}  // namespace tally
