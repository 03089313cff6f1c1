/*
 * Shows a modal box with a message and one to three buttons, and waits for an answer. The public
 * functions differ only in help and starting button; RunBox does the work. It sizes the box,
 * creates its window, adds the buttons as form objects and then loops over events. The buttons
 * report through one shared word, result, which the form engine reaches through the window's form
 * buffer. The local Open object restores the caller's window, focus and help screen on every way
 * out.
 */
#include "ui/dialogs/dialog_box.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "ui/terminal/cell.h"
#include "ui/terminal/event_codes.h"
#include "ui/resources/help_screen.h"
#include "ui/events/events.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_object.h"
#include "ui/dialogs/help_viewer.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

constexpr int kDialogRows = 7;
// Captions are cut to this length, which keeps the memcpy in ButtonObject inside the object's text
// field.
constexpr int kCaptionMax = static_cast<int>(sizeof(FormObject{}.text));

struct Button {
  std::string caption;
  char hot = ' ';
};

// Gives at least one button. An empty first caption yields a lone OK with the first hot key,
// whatever the others hold; an empty second caption also drops the third.
std::vector<Button> ButtonsOf(const std::string& b1, const std::string& h1, const std::string& b2,
                              const std::string& h2, const std::string& b3,
                              const std::string& h3) {
  auto make = [](const std::string& text, const std::string& hot) {
    Button b;
    b.caption = text.substr(0, static_cast<std::size_t>(kCaptionMax));
    b.hot = hot.empty() ? ' ' : hot[0];
    return b;
  };
  std::vector<Button> buttons;
  if (b1.empty()) {
    buttons.push_back(make("OK", h1));
    return buttons;
  }
  buttons.push_back(make(b1, h1));
  if (b2.empty()) return buttons;
  buttons.push_back(make(b2, h2));
  if (!b3.empty()) buttons.push_back(make(b3, h3));
  return buttons;
}

FormObject ButtonObject(const Button& b, int window, int col, int attr, int focusAttr) {
  FormObject o;
  std::memset(&o, 0, sizeof o);
  // The text is padded with blanks and has no terminator.
  std::memset(o.text, ' ', sizeof o.text);
  std::memcpy(o.text, b.caption.data(), b.caption.size());
  o.hotKey = b.hot;
  o.row = 5;
  o.col = static_cast<std::int16_t>(col);
  o.width = static_cast<std::int16_t>(b.caption.size() + 4);
  o.attr = static_cast<std::int16_t>(attr);
  o.focusAttr = static_cast<std::int16_t>(focusAttr);
  o.group = 1;
  o.objectType = objtype::PushButton;
  o.dataType = 6;
  o.window = static_cast<std::int16_t>(window);
  o.active = 1;
  // All buttons point at the same two bytes of the form buffer, the std::int16_t result in RunBox.
  o.offset = 0;
  o.length = 2;
  return o;
}

// The box of every form of DialogBox; help is nullptr when F1 shows nothing,
// focus the button the cursor starts on.
int RunBox(const DialogHelp* help, int focus, int row, int col, int windowAttr, int buttonAttr,
           const std::string& message, const std::string& button1, const std::string& hot1,
           const std::string& button2, const std::string& hot2, const std::string& button3,
           const std::string& hot3) {
  const std::vector<Button> buttons = ButtonsOf(button1, hot1, button2, hot2, button3, hot3);
  const int n = static_cast<int>(buttons.size());

  // OK and Cancel need 2 + 8 + 12 = 22 columns; a message of 30 characters widens the box to 34.
  int width = 2;
  int captions = 0;
  for (const Button& b : buttons) {
    width += static_cast<int>(b.caption.size()) + 6;
    captions += static_cast<int>(b.caption.size());
  }
  const long long messageWidth = static_cast<long long>(message.size()) + 4;
  if (width < messageWidth) width = static_cast<int>(std::min<long long>(messageWidth, kScreenCols));
  width = std::min(width, kScreenCols);  // a longer message is cut at the frame

  // Declared before box, so it is destroyed after it: the window's form buffer refers to this word
  // until ~Open detaches it.
  std::int16_t result = 1;  // the buttons' word, positive until one is pressed
  // The box goes away and the caller's window and help screen come back
  // however the loop ends.
  struct Open {
    // The caller's window and help screen must be recorded before CreateWindow below.
    int handle = NextFreeWindow();
    int savedWindow = CurrentWindow();
    int savedHelp = CurrentHelpScreen();
    ~Open() {
      // The window may not exist if an exception came before it was created.
      if (FindWindow(handle) != nullptr) {
        SetFormBuffer(handle, nullptr, 0);
        CloseWindow(handle);
      }
      if (savedWindow != 0 && FindWindow(savedWindow) != nullptr) {
        SelectWindow(savedWindow);
        // The box's buttons took the focus from the caller's form: give it
        // back now, or its field shows no cursor until the next key (not
        // while unwinding: the caller is leaving then).
        if (const int focus = FocusedObject(savedWindow);
            focus != 0 && std::uncaught_exceptions() == 0)
          GoToField(focus);
      }
      SetCurrentHelpScreen(savedHelp);
    }
  } box;
  const int handle = box.handle;

  CreateWindow(handle, kDialogRows, width, windowAttr, 1, 1, 0, wflag::CloseBox);
  PrintCentered(2, windowAttr, message);
  PrintCentered(4, windowAttr, std::string(static_cast<std::size_t>(width - 2), '\xC4'));

  SetFormBuffer(handle, &result, sizeof result);
  // The buttons' own width is taken off and the rest shared among n + 1 gaps. For OK and Cancel in
  // 22 columns, d is 16 and gap 2, so the buttons start at columns 2 and 10.
  const int d = captions + 4 * n;
  const int gap = (width - d) / (n + 1);
  int used = 0;
  for (int i = 0; i < n; ++i) {
    // Captions too long for the screen make gap negative; the start is then held at column 1 or
    // above.
    const int start = std::max(1, (i + 1) * gap + used + 4 * i);
    AddFormObject(handle, ButtonObject(buttons[static_cast<std::size_t>(i)], handle, start,
                                       windowAttr, buttonAttr));
    used += static_cast<int>(buttons[static_cast<std::size_t>(i)].caption.size());
  }
  // A focus outside 1..n falls back to the first button.
  GoToField(focus >= 1 && focus <= n ? focus : 1);
  DrawForm();
  ShowWindow(handle, row, col, kDialogRows, width);
  SetWindowModal(handle, true);

  for (;;) {
    const Event ev = NextEvent();
    // Tested before the keys, so a press counts whatever event came with it. The value -2 returns
    // 2, and nothing above n is returned.
    if (result < 0) return std::min<int>(-result, n);
    if (ev.code == event::Esc) return 0;
    // The loop goes on after the help page, with the box still open.
    if (ev.code == event::F1 && help != nullptr) ShowHelpPage(help->screen, help->library);
  }
}

}  // namespace

// Returns the number of the pressed button, counted from 1, or 0 for Esc.
int DialogBox(int row, int col, int windowAttr, int buttonAttr, const std::string& message,
              const std::string& button1, const std::string& hot1, const std::string& button2,
              const std::string& hot2, const std::string& button3, const std::string& hot3) {
  return RunBox(nullptr, 1, row, col, windowAttr, buttonAttr, message, button1, hot1, button2, hot2,
                button3, hot3);
}

int DialogBox(const DialogHelp& help, int row, int col, int windowAttr, int buttonAttr,
              const std::string& message, const std::string& button1, const std::string& hot1,
              const std::string& button2, const std::string& hot2, const std::string& button3,
              const std::string& hot3) {
  return RunBox(&help, 1, row, col, windowAttr, buttonAttr, message, button1, hot1, button2, hot2,
                button3, hot3);
}

// Lets the caller start on another button, for example 2 to make the second the preselected
// answer; F1 shows nothing here.
int DialogBoxFocused(int focus, int row, int col, int windowAttr, int buttonAttr,
                     const std::string& message, const std::string& button1,
                     const std::string& hot1, const std::string& button2, const std::string& hot2,
                     const std::string& button3, const std::string& hot3) {
  return RunBox(nullptr, focus, row, col, windowAttr, buttonAttr, message, button1, hot1, button2,
                hot2, button3, hot3);
}

}  // namespace tally
