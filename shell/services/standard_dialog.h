#pragma once
// Every dialog of the program: centred, window attribute 112 and button
// attribute 127 whatever the monitor type; button 1 is the yes, Esc gives 0.
// No buttons gives the single "OK".
#include <string>

#include "ui/dialogs/dialog_box.h"

namespace tally {

inline constexpr int kDialogAttr = 112;
inline constexpr int kDialogButtonAttr = 127;

inline int StandardDialog(const std::string& message, const std::string& button1 = "",
                          const std::string& hot1 = "", const std::string& button2 = "",
                          const std::string& hot2 = "", const std::string& button3 = "",
                          const std::string& hot3 = "") {
  return DialogBox(0, 0, kDialogAttr, kDialogButtonAttr, message, button1, hot1, button2, hot2,
                   button3, hot3);
}

// A question with the cursor on button `focus`, the answer Enter gives.
inline int StandardDialogFocused(int focus, const std::string& message, const std::string& button1,
                                 const std::string& hot1, const std::string& button2,
                                 const std::string& hot2) {
  return DialogBoxFocused(focus, 0, 0, kDialogAttr, kDialogButtonAttr, message, button1, hot1, button2, hot2);
}

}  // namespace tally
