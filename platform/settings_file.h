#pragma once
// The settings of a user who cannot write the executable (an installed tally
// that every user shares): the same 28 characters as the trailer, in a file
// of the user's own.
#include <optional>
#include <string>

#include "platform/executable.h"

namespace tally {

// True when this user may write the executable's file and its folder: their
// modes grant them write permission (checked on the bits, so that a copy
// installed read-only is not written even by root) and their file system is
// not read-only.
bool ExecutableWritable(const std::string& path);
// $XDG_CONFIG_HOME/tallyhold/settings, with ~/.config when XDG_CONFIG_HOME
// is unset, empty or not an absolute path; empty when no home is known.
std::string UserSettingsPath();
// The user's file keeps the settings of each data folder apart: one line a
// folder, its 28 characters, a tab and the folder's full path (a backslash
// and a line end in it written as \\ and \n), the folder used last first.
// The older file of one bare line serves the first folder that reads it.

// The settings of `folder` (a full path); nothing when the file or the
// folder's line does not exist. A short line is padded with zero bytes, as
// a short trailer is. Throws Failure otherwise.
std::optional<TrailerBytes> ReadSettingsFile(const std::string& path, const std::string& folder);
// Writes the folder's line, keeping the other folders' lines, replacing the
// file in one step; the missing directories are made, private to the user.
void WriteSettingsFile(const std::string& path, const std::string& folder,
                       const TrailerBytes& settings);

// The current directory as the settings know it: its full path.
std::string SettingsFolder();

}  // namespace tally
