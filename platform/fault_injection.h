#pragma once
// Tests make a platform operation fail with a chosen failure code, so that the
// error handler can be driven by a real failure path.
#include <string>

namespace tally {

// The next `times` operations whose file name matches `pattern` (DOS pattern,
// "*" for all) fail with `code`. Operations: "open", "read", "write", "delete",
// "rename", "diskfree", "print". DiskFree's names are its drive's ("A:", "C:").
void InjectFault(const std::string& operation, const std::string& pattern, int code, int times = 1);
void ClearFaults();
// Called by the platform layer itself: throws the injected Failure if one is due.
void CheckInjectedFault(const std::string& operation, const std::string& name);

}  // namespace tally
