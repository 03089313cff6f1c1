#pragma once
// The wait of a dialog made of a form. The program loads its window, fills
// its record, draws and shows it; this runs it: Esc presses Cancel, F1 shows
// help, a Help button shows its page and the dialog goes on, and any other
// button ends it.
//
//   const int status = RunFormDialog({.status = FormStatusOf(text),
//                                     .help = Shell().helpControl,
//                                     .cancelButton = 3, .helpOutcome = -3});
#include <cstddef>
#include <cstdint>

#include "ui/resources/screen_library.h"
#include "ui/terminal/event_codes.h"

namespace tally {

// The status word of a form buffer: the word its buttons share, where a
// pressed button writes minus its position in the group. The buffers are
// packed, so the word is read and written byte by byte.
struct FormStatusWord {
  unsigned char* at;
  int get() const;
  void set(int value) const;
};
template <class Buffer>
FormStatusWord FormStatusOf(Buffer& buffer) {
  return {reinterpret_cast<unsigned char*>(&buffer) + offsetof(Buffer, formStatus)};
}

// The status a form waits with: no button has ended it yet.
inline constexpr int kFormWaiting = 1;

struct FormDialog {
  FormStatusWord status;
  // The library the help pages are read from.
  const HelpControl& help;
  // The object Esc presses; 0: Esc ends the dialog, the status as it was.
  int cancelButton = 0;
  // The object F1 presses; 0: F1 shows the focused object's help page.
  int helpButton = 0;
  // The status the dialog's Help button writes (0: it has none). Its page is
  // shown, the status becomes afterHelp and the form is drawn again.
  int helpOutcome = 0;
  int afterHelp = kFormWaiting;
};

// One event of the dialog with Esc, F1 and the Help button answered, for a
// dialog that acts on events of its own; the status says when a button
// ended it.
Event FormDialogEvent(const FormDialog& dialog);
// Waits until a button ends the dialog (the status turns 0 or below, Help
// aside) and returns the status; after Esc without a Cancel button, the
// status as it was.
int RunFormDialog(const FormDialog& dialog);

}  // namespace tally
