#include "ui/terminal/kit_fatal.h"

#include <cstdio>
#include <cstdlib>

#include "ui/terminal/display.h"

namespace tally {

namespace {
struct FatalState {
  bool throwForTesting = false;
};
FatalState& Fatal() {
  static FatalState state;
  return state;
}
}  // namespace

void ThrowOnKitFatalForTesting(bool enabled) { Fatal().throwForTesting = enabled; }

void KitFatal(const std::string& message) {
  if (Fatal().throwForTesting) throw KitFatalError{message};
  // The message must land on the restored screen, not in the alternate one,
  // and on standard error, which a redirected output does not swallow.
  CloseDisplay();
  std::fflush(stdout);
  std::fputs(message.c_str(), stderr);
  std::fputs("\n", stderr);
  std::exit(1);
}

}  // namespace tally
