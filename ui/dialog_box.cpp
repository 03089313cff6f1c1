/*
 * A DialogBox that shows nothing, ignores its arguments and returns 0.
 */
#include "ui/dialog_box.h"

namespace tally {

int DialogBox(int, int, int, int, const std::string&, const std::string&, const std::string&,
              const std::string&, const std::string&, const std::string&, const std::string&) {
  return 0;
}

}  // namespace tally
