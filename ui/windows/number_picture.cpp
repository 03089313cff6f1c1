#include <cmath>
#include <cstdio>
#include <string>

#include "ui/windows/window_internals.h"

namespace tally {

// A picture is a run of digit positions "#", an optional "." with decimal
// positions, "," anywhere among the integer positions to group thousands, and
// "$$" in front for a dollar sign that floats up to the first digit. A number
// too wide for its picture is shown whole behind "%", so it is never misread.
std::string FormatNumberPicture(std::string_view picture, double value) {
  std::size_t pos = 0;
  std::string prefix;
  while (pos < picture.size() && picture[pos] != '#' && picture[pos] != '$' &&
         picture[pos] != ',' && picture[pos] != '.')
    prefix.push_back(picture[pos++]);
  bool dollar = false;
  int intPositions = 0, decimals = 0;
  bool comma = false, point = false;
  if (picture.substr(pos, 2) == "$$") {
    dollar = true;
    intPositions = 1;  // the second "$" stands for a digit position
    pos += 2;
  }
  for (; pos < picture.size(); ++pos) {
    const char c = picture[pos];
    if (c == '#') {
      if (point && decimals < 15) ++decimals;
      if (!point) ++intPositions;
    } else if (c == ',' && !point) {
      comma = true;
      ++intPositions;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  const std::string suffix(picture.substr(pos));
  if (!std::isfinite(value)) value = 0;
  const bool negative = std::signbit(value) && std::fabs(value) >= 0.5 * std::pow(10.0, -decimals);
  // Halves round away from zero; the scaled value is printed whole so that
  // printf's own rounding of halves to even never applies.
  const double scaled = std::round(std::fabs(value) * std::pow(10.0, decimals));
  if (!std::isfinite(scaled) || scaled >= 1e300) return prefix + "%" + suffix;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", scaled);
  std::string digits(buf);
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
  std::string intPart = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
  std::string fracPart = point ? digits.substr(digits.size() - static_cast<std::size_t>(decimals)) : "";
  if (intPart == "0" && intPositions == 0) intPart.clear();
  if (comma) {
    std::string grouped;
    const int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
      grouped.push_back(intPart[static_cast<std::size_t>(i)]);
      if ((n - 1 - i) % 3 == 0 && i != n - 1) grouped.push_back(',');
    }
    intPart = grouped;
  }
  std::string body = intPart;
  if (dollar) body.insert(0, "$");
  if (negative) body.insert(0, "-");
  const int field = intPositions + (dollar ? 1 : 0);
  std::string out;
  if (static_cast<int>(body.size()) > field) {
    out = "%" + body;
  } else {
    out = std::string(static_cast<std::size_t>(field) - body.size(), ' ') + body;
  }
  if (point) out += "." + fracPart;
  return prefix + out + suffix;
}

}  // namespace tally
