/*
 * Splits integers into bytes, low byte first, and joins them again, so the output does not depend
 * on the host's byte order. The Put functions grow the vector at its end, while the Set functions
 * overwrite bytes already in it. The Get functions read through a bare pointer, so the caller must
 * know that enough bytes follow.
 */
#pragma once
// Little-endian appends for the compiled files.
#include <cstdint>
#include <string>
#include <vector>

namespace tally::res {

inline void PutU8(std::vector<std::uint8_t>& out, int v) { out.push_back(static_cast<std::uint8_t>(v)); }
inline void PutU16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
inline void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
}
// Both at and at + 1 must lie inside the vector; nothing here tests or grows it.
inline void SetU16(std::vector<std::uint8_t>& out, std::size_t at, int v) {
  out[at] = static_cast<std::uint8_t>(v & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void SetU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
inline int GetU16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
// The cast restores the sign: bytes FF FF are 65535 to GetU16 and -1 here.
inline int GetI16(const std::uint8_t* p) { return static_cast<std::int16_t>(GetU16(p)); }
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A text field of a header area: the text, then zero bytes to the width.
std::vector<std::uint8_t> HeaderArea(const std::string& text, std::size_t width);

}  // namespace tally::res
