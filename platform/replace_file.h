#pragma once
// A file of the user's replaced in one step: the new contents go to a
// temporary file beside it, are flushed to disk and renamed over the old
// one. Any failure leaves the old file as it was and removes the temporary.
#include <string>
#include <string_view>

namespace tally {

// path is a host path. A new file is the user's alone (mode 0600); an
// existing one keeps its mode.
void ReplaceFile(const std::string& path, std::string_view contents);

}  // namespace tally
