// The help viewer: scrolls a help page shown as a window until it is closed.
#include "ui/help_viewer.h"

namespace tally {

void RunHelpViewer() {}

}  // namespace tally
