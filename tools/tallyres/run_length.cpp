/*
 * Packs the cells of a plane into literals and four-byte runs, and unpacks them again. Both
 * directions must use the same escape value and the same run layout: escape, value, low count
 * byte, high count byte.
 */
#include "tools/tallyres/run_length.h"

#include <algorithm>

#include "tools/tallyres/build_error.h"

namespace tally::res {

namespace {
constexpr std::size_t kShortestRun = 5;  // a run costs four bytes
// The count has 16 bits; a longer stretch is split into several runs.
constexpr std::size_t kLongestRun = 0xFFFF;
}  // namespace

std::vector<std::uint8_t> EncodePlane(const std::vector<std::uint8_t>& cells, std::uint8_t escape) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < cells.size()) {
    const std::uint8_t value = cells[i];
    std::size_t run = 1;
    while (i + run < cells.size() && cells[i + run] == value && run < kLongestRun) ++run;
    // A single cell equal to the escape 28 becomes 28 28 1 0.
    if (run >= kShortestRun || value == escape) {
      out.push_back(escape);
      out.push_back(value);
      out.push_back(static_cast<std::uint8_t>(run & 0xFF));
      out.push_back(static_cast<std::uint8_t>(run >> 8));
    } else {
      out.insert(out.end(), run, value);
    }
    i += run;
  }
  return out;
}

std::vector<std::uint8_t> DecodePlane(const std::vector<std::uint8_t>& plane, std::uint8_t escape,
                                      std::size_t cells) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < plane.size()) {
    if (plane[i] != escape) {
      out.push_back(plane[i++]);
    } else {
      if (plane.size() - i < 4) Fail("plane", "a run is cut short at byte " + std::to_string(i));
      const std::size_t count = plane[i + 2] | (plane[i + 3] << 8);
      out.insert(out.end(), count, plane[i + 1]);
      i += 4;
    }
    // Stops at the first excess, so a damaged plane grows by at most one run past the limit before
    // it fails.
    if (out.size() > cells) break;
  }
  if (out.size() != cells)
    Fail("plane", "holds " + std::to_string(out.size()) + " cells, not " + std::to_string(cells));
  return out;
}

}  // namespace tally::res
