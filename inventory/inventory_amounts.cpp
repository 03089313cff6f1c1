#include "inventory/inventory_amounts.h"

#include <cstdlib>

namespace tally {

namespace {

std::string RightAligned(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// The digits of |value|; 64 bits so the lowest 32-bit value has a magnitude.
std::string Magnitude(std::int32_t value) {
  return std::to_string(std::llabs(static_cast<long long>(value)));
}

}  // namespace

std::string FormatCost(std::int32_t cost) {
  return RightAligned((cost < 0 ? "-$" : "$") + Magnitude(cost), 6);
}

std::string FormatQuantity(std::int16_t quantity) {
  return RightAligned(std::to_string(quantity), 3);
}

std::string FormatSignedNumber(std::int32_t value) {
  return (value < 0 ? "-" : " ") + Magnitude(value);
}

}  // namespace tally
