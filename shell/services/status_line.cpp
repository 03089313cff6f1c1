/*
 * Writes fixed-width texts on row 25 and keeps one notice for a later reader. The notice outlives
 * the command that posted it; a second post replaces the first, and taking it leaves an empty text
 * behind.
 */
#include "shell/services/status_line.h"

#include <string>
#include <utility>

#include "shell/services/shell_state.h"
#include "ui/windows/windows.h"

namespace tally {

void WriteStatusText(int col, int width, std::string_view text) {
  if (width <= 0) return;
  std::string padded(text.substr(0, static_cast<std::size_t>(width)));
  padded.resize(static_cast<std::size_t>(width), ' ');
  WriteText(25, col, BarAttr(), padded);
}

void WriteScreenStatus(std::string_view text) { WriteStatusText(2, kScreenStatusWidth, text); }

namespace {

std::string& Notice() {
  static std::string notice;
  return notice;
}

}  // namespace

void PostStatusNotice(std::string_view text) { Notice() = text; }

std::string TakeStatusNotice() { return std::exchange(Notice(), std::string()); }

}  // namespace tally
