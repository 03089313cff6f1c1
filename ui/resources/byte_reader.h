#pragma once
// Bounds-checked little-endian reads over the bytes of a resource or screen
// file. A read past the end yields zero and clears ok(), so a truncated or
// corrupt file can never carry a reader outside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tally {

struct ByteReader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  bool failed = false;

  bool ok() const { return !failed; }
  std::size_t remaining() const { return pos < bytes.size() ? bytes.size() - pos : 0; }
  bool has(std::size_t n) const { return !failed && remaining() >= n; }

  void seek(std::uint64_t offset) {
    if (offset > bytes.size()) {
      failed = true;
      pos = bytes.size();
    } else {
      pos = static_cast<std::size_t>(offset);
    }
  }
  bool take(void* out, std::size_t n) {
    if (!has(n)) {
      failed = true;
      std::memset(out, 0, n);
      return false;
    }
    std::memcpy(out, bytes.data() + pos, n);
    pos += n;
    return true;
  }
  std::uint8_t u8() {
    std::uint8_t v = 0;
    take(&v, 1);
    return v;
  }
  std::uint16_t u16() {
    std::uint8_t b[2];
    take(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() {
    std::uint8_t b[4];
    take(b, 4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
};

}  // namespace tally
