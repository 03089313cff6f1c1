#include "shell/services/status_line.h"

#include <string>

#include "shell/services/shell_state.h"
#include "ui/windows/windows.h"

namespace tally {

void WriteStatusText(int col, int width, std::string_view text) {
  if (width <= 0) return;
  std::string padded(text.substr(0, static_cast<std::size_t>(width)));
  padded.resize(static_cast<std::size_t>(width), ' ');
  WriteText(25, col, BarAttr(), padded);
}

}  // namespace tally
