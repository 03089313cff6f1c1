// The entry index of TALLY.API.
#include "ui/resources/resource_file.h"

namespace tally {

namespace {

constexpr int kKindCountOffset = 84;
constexpr int kCountsOffset = 86;

}  // namespace

std::int64_t LookUpEntry(std::span<const std::uint8_t> bytes, int kind, int entry) {
  if (entry == 0) return 0;  // the whole file is the entry
  if (entry < 1 || kind < 1) return -1;
  ByteReader in{bytes};
  in.seek(kKindCountOffset);
  const int kinds = in.i16();
  if (!in.ok() || kind > kinds) return -1;
  // Slots of the earlier kinds come first; a negative count would point the
  // sum anywhere, so such an index is taken as corrupt.
  std::int64_t before = 0;
  int count = 0;
  for (int k = 1; k <= kind; ++k) {
    count = in.i16();
    if (!in.ok() || count < 0) return -1;
    if (k < kind) before += count;
  }
  if (entry > count) return -1;
  in.seek(static_cast<std::uint64_t>(kCountsOffset + 2 * kinds + 2 * before + 2 * (entry - 1)));
  const std::uint16_t position = in.u16();  // 1-based and unsigned
  if (!in.ok() || position == 0) return -1;
  return static_cast<std::int64_t>(position) - 1 + 2;  // past the skipped word
}

std::int64_t LookUpEntry(const std::string& bytes, int kind, int entry) {
  return LookUpEntry(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size()),
      kind, entry);
}

}  // namespace tally
