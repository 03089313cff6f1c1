/*
 * Pumps events for a dialog made of a form until the form's status word says it is over. That word
 * is a signed 16-bit value, copied in and out of the caller's buffer with memcpy. RunFormDialog
 * reads it after each FormDialogEvent call.
 */
#include "ui/dialogs/form_dialog.h"

#include <cstring>

#include "ui/events/events.h"
#include "ui/forms/form_engine.h"
#include "ui/resources/help_screen.h"
#include "ui/dialogs/help_viewer.h"

namespace tally {

int FormStatusWord::get() const {
  std::int16_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void FormStatusWord::set(int value) const {
  const auto word = static_cast<std::int16_t>(value);
  std::memcpy(at, &word, sizeof word);
}

Event FormDialogEvent(const FormDialog& dialog) {
  const Event ev = NextEvent();
  if (ev.code == event::Esc && dialog.cancelButton != 0) PressObject(dialog.cancelButton, press::Push);
  if (ev.code == event::F1) {
    if (dialog.helpButton != 0) PressObject(dialog.helpButton, press::Push);
    else ShowHelpPage(CurrentHelpScreen(), dialog.help);
  }
  // This runs before RunFormDialog reads the status: with helpOutcome -3, a word of -3 becomes
  // afterHelp, so the loop goes on.
  if (dialog.helpOutcome != 0 && dialog.status.get() == dialog.helpOutcome) {
    ShowHelpPage(CurrentHelpScreen(), dialog.help);
    dialog.status.set(dialog.afterHelp);
    DrawForm();
  }
  return ev;
}

int RunFormDialog(const FormDialog& dialog) {
  for (;;) {
    const Event ev = FormDialogEvent(dialog);
    const int status = dialog.status.get();
    if (status <= 0 || (ev.code == event::Esc && dialog.cancelButton == 0)) return status;
  }
}

}  // namespace tally
