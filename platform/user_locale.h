#pragma once
// The user's character set, as the locale settings name it. Never fails.
namespace tally {

// True when LC_ALL, LC_CTYPE or LANG (the first one set) selects UTF-8; a
// locale this system has not installed is judged by its name.
bool UserLocaleIsUtf8();

}  // namespace tally
