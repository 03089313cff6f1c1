#pragma once
// A modal box with one line of text and up to three buttons.
#include <string>

#include "ui/resources/screen_library.h"

namespace tally {

// The page F1 shows over a box: a screen of the library.
struct DialogHelp {
  const HelpControl& library;
  int screen;
};

// Returns the button chosen, 1..3, or 0 for Esc and the close box. row and
// col 0 centre the box. An empty button1 gives a single "OK".
int DialogBox(int row, int col, int windowAttr, int buttonAttr, const std::string& message,
              const std::string& button1 = "", const std::string& hot1 = "",
              const std::string& button2 = "", const std::string& hot2 = "",
              const std::string& button3 = "", const std::string& hot3 = "");
// The same box where F1 shows its help page and then goes back to it.
int DialogBox(const DialogHelp& help, int row, int col, int windowAttr, int buttonAttr,
              const std::string& message, const std::string& button1 = "",
              const std::string& hot1 = "", const std::string& button2 = "",
              const std::string& hot2 = "", const std::string& button3 = "",
              const std::string& hot3 = "");
// The same with the cursor on button `focus` (Enter chooses it) instead of
// button 1, for a question whose safe answer is not the first.
int DialogBoxFocused(int focus, int row, int col, int windowAttr, int buttonAttr,
                     const std::string& message, const std::string& button1,
                     const std::string& hot1, const std::string& button2, const std::string& hot2,
                     const std::string& button3 = "", const std::string& hot3 = "");

}  // namespace tally
