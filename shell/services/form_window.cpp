/*
 * Loads a screen hidden, binds its window to the caller's buffer, then loads the form into that
 * window.
 */
#include "shell/services/form_window.h"

#include "shell/services/shell_state.h"
#include "ui/forms/form_engine.h"
#include "ui/resources/screen_library.h"

namespace tally {

int OpenFormWindow(int screen, void* buffer, std::size_t size, int form) {
  if (LoadScreenHidden(screen, Shell().helpControl) == 0) return 0;
  const int window = LastLoadedScreenWindow();
  // Binding and form loading both need a handle, so 0 returns before either.
  if (window == 0) return 0;
  SetFormBuffer(window, buffer, size);
  LoadForm("TALLY.API", form, window);
  return window;
}

}  // namespace tally
