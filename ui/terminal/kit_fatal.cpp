#include "ui/terminal/kit_fatal.h"

#include <cstdio>
#include <cstdlib>

#include "ui/terminal/display.h"

namespace tally {

namespace {
struct FatalState {
  bool throwForTesting = false;
};
FatalState fatalState;
}  // namespace

void ThrowOnKitFatalForTesting(bool enabled) { fatalState.throwForTesting = enabled; }

void KitFatal(const std::string& message) {
  if (fatalState.throwForTesting) throw KitFatalError{message};
  // The message must land on the restored screen, not in the alternate one.
  CloseDisplay();
  std::fputs(message.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace tally
