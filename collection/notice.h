#pragma once
// A small framed window with one line of text, centred, shown while the
// program works (a sort, a list being prepared) and closed when it is done.
//
//   const int w = ShowNotice(kSortingNotice, windowAttr, textAttr);
//   ... the work ...;  CloseNotice(w);
namespace tally {

struct NoticeLayout {
  int rows, cols;
  int frameType, shadowSide;
  int textRow, textCol;
  const char* text;
};

// The notice drawn on the screen at once; its window, 0 when none is free.
int ShowNotice(const NoticeLayout& layout, int windowAttr, int textAttr);
void CloseNotice(int window);

}  // namespace tally
