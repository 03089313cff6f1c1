#pragma once
// The run-length code of a screen plane: every byte is a literal cell value
// except the escape byte, which is followed by the value and a 16-bit count.
#include <cstdint>
#include <vector>

namespace tally::res {

inline constexpr std::uint8_t kAttrEscape = 136;
inline constexpr std::uint8_t kCharEscape = 28;

// Runs where they save bytes (five cells or more), and always for a value
// equal to the escape byte, which cannot stand as a literal.
std::vector<std::uint8_t> EncodePlane(const std::vector<std::uint8_t>& cells, std::uint8_t escape);
// Fails when the plane does not hold exactly `cells` values.
std::vector<std::uint8_t> DecodePlane(const std::vector<std::uint8_t>& plane, std::uint8_t escape,
                                      std::size_t cells);

}  // namespace tally::res
