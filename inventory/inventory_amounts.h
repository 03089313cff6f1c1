#pragma once
// The number pictures of Home Inventory's outputs. A value wider than its
// picture keeps all its digits: the line grows, nothing is cut or marked.
#include <cstdint>
#include <string>

namespace tally {

// "$$####": a dollar sign directly before the first digit, right-aligned in
// 6 columns; a negative amount has its minus sign before the dollar sign.
std::string FormatCost(std::int32_t cost);
// "###": right-aligned in 3 columns.
std::string FormatQuantity(std::int16_t quantity);
// number(...): a leading blank for 0 and up, else the minus sign.
std::string FormatSignedNumber(std::int32_t value);

}  // namespace tally
