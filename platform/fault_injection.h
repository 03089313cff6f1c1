#pragma once
// Tests make a platform operation fail with a chosen failure code, so that the
// error handler can be driven by a real failure path.
#include <cstddef>
#include <string>

namespace tally {

// The next `times` operations whose file name matches `pattern` (DOS pattern,
// "*" for all) fail with `code`. Operations: "open", "read", "write", "delete",
// "rename", "diskfree", "print", and "clone" (a copy in the kernel: the copy
// goes through a buffer instead). DiskFree's names are its drive's ("A:", "C:").
void InjectFault(const std::string& operation, const std::string& pattern, int code, int times = 1);
// The next write to a file matching `pattern` puts only its first `bytes`
// bytes into the file, then fails with `code`: a disk that fills mid-write.
void InjectShortWrite(const std::string& pattern, std::size_t bytes, int code);
void ClearFaults();
// Called by the platform layer itself: throws the injected Failure if one is due.
void CheckInjectedFault(const std::string& operation, const std::string& name);
// For the writes themselves: how many of `size` bytes to write before
// failing with `code` (set when a short write is due), else `size`.
std::size_t InjectedWriteLength(const std::string& name, std::size_t size, int& code);

}  // namespace tally
