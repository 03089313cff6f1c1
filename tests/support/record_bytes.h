#pragma once
// Records as the bytes of their data file, for hand-made data files.
#include <string>
#include <vector>

namespace tally::testing {

template <class Record>
std::string FileBytes(const std::vector<Record>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

}  // namespace tally::testing
