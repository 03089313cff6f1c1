#pragma once
// The temporary files the program writes beside a file before renaming them
// over it: hidden, named ".NAME.tallytmp-XXXXXX" after the file they become,
// and held under an flock until they are renamed. A leftover of a killed
// program is therefore told apart from one another program is still
// writing, and from every file of the user's; it is removed at the next
// start or the next output to that name, and never copied.
#include <string>
#include <string_view>

namespace tally {

// Creates and locks the temporary that is to become host file `path`, in
// its directory, with mode 0600; gives its descriptor (close-on-exec, the
// lock lasts until it is closed) and sets `temporary` to its path. Throws
// Failure.
int CreateOwnTemporary(const std::string& path, std::string& temporary);

// ".NAME.tallytmp-XXXXXX".
bool IsOwnTemporaryName(std::string_view name);

// Removes the temporaries in host directory `directory` that no running
// program holds; gives how many. Never throws.
int RemoveStaleTemporaries(const std::string& directory) noexcept;

// Before an output to host file `path`: its stale temporaries. An older
// build's ".NAME.XXXXXX" stays: ".NAME.backup" is named the same way.
// Never throws.
void RemoveStaleTemporariesOf(const std::string& path) noexcept;

// The older copies of the program that a trailer write left when it was
// stopped: "tally.XXXXXX" beside the program, holding an executable image.
// The program copy skips them, but nothing removes them: a copy the user
// made ("tally.backup") looks the same. Today's trailer write leaves only
// its own temporary, which the start removes.
bool IsStaleProgramCopy(const std::string& directory, std::string_view name,
                        std::string_view programName);

// At start: the leftovers in the data folder (the current directory), beside
// the program and beside the settings file (when there is one). Never throws.
void RemoveLeftoversAtStart(const std::string& programPath,
                            const std::string& settingsFile) noexcept;

}  // namespace tally
