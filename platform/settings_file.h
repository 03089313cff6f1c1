#pragma once
// The settings of a user who cannot write the executable (an installed tally
// that every user shares): the same 28 characters as the trailer, in a file
// of the user's own.
#include <optional>
#include <string>

#include "platform/executable.h"

namespace tally {

// True when this user may write the executable's file: its mode grants them
// write permission (checked on the bits, so that a copy installed read-only
// is not written even by root) and its file system is not read-only.
bool ExecutableWritable(const std::string& path);
// $XDG_CONFIG_HOME/tallyhold/settings, with ~/.config when XDG_CONFIG_HOME
// is unset, empty or not an absolute path; empty when no home is known.
std::string UserSettingsPath();
// The file's first 28 bytes, a short file padded with zero bytes as a short
// trailer is; nothing when the file does not exist. Throws Failure otherwise.
std::optional<TrailerBytes> ReadSettingsFile(const std::string& path);
// Writes the 28 characters and a line end, replacing the file in one step;
// the missing directories are made, private to the user.
void WriteSettingsFile(const std::string& path, const TrailerBytes& settings);

}  // namespace tally
