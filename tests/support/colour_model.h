#pragma once
// Colours as a terminal shows them and as a reader sees them: the xterm
// 256-colour palette's cube and grey ramp, and the WCAG contrast ratio.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tally::testing {

// Entries 16-255 of the 256-colour palette (a 6 x 6 x 6 cube, then 24 greys).
inline std::uint32_t RgbOf256Entry(int entry) {
  static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
  if (entry >= 232) {
    const auto v = static_cast<std::uint32_t>(8 + 10 * (entry - 232));
    return v << 16 | v << 8 | v;
  }
  const int i = entry - 16;
  return static_cast<std::uint32_t>(kLevel[i / 36]) << 16 | static_cast<std::uint32_t>(kLevel[(i / 6) % 6]) << 8 |
         static_cast<std::uint32_t>(kLevel[i % 6]);
}

// Relative luminance and contrast ratio as WCAG defines them.
inline double Luminance(std::uint32_t rgb) {
  auto channel = [](std::uint32_t v) {
    const double c = static_cast<double>(v) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

inline double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace tally::testing
