#pragma once
// Misuse of the kit stops the program with one line, printed after the
// terminal is restored.
#include <string>

namespace tally {

// Exit status 1. Tests replace the exit with an exception of type KitFatalError.
[[noreturn]] void KitFatal(const std::string& message);

struct KitFatalError {
  std::string message;
};
void ThrowOnKitFatalForTesting(bool enabled);

}  // namespace tally
