#pragma once
// A record's text field as a form stores it: the text, cut to the field,
// then blanks to its end.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tally::testing {

inline void Put(char* field, std::size_t width, std::string_view text) {
  std::memset(field, ' ', width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

template <std::size_t N>
void Put(char (&field)[N], std::string_view text) {
  Put(field, N, text);
}

}  // namespace tally::testing
