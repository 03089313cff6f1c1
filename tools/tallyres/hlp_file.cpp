// The byte layout of TALLY.HLP: header area, screen count, 32-bit 1-based
// positions, then the screen records.
#include "tools/tallyres/build_error.h"
#include "tools/tallyres/byte_writer.h"
#include "tools/tallyres/help_library.h"
#include "tools/tallyres/run_length.h"

namespace tally::res {

namespace {
// The closing 0x1A is the DOS end-of-text character, so typing the file at a DOS prompt stops
// after this line.
constexpr char kHlpHeaderText[] = "Tallyhold screen library: windows and help\r\n\x1A";
// Bytes of a screen record before its title: everything EncodeScreen puts from the style word to
// the title length. DecodeHlp reads the same fields by fixed offset, so a field added or widened
// there must change this number and those offsets too.
constexpr std::size_t kHeadBytes = 20;
}  // namespace

// Bits 0-3 and 15 hold the border, 4-5 the shadow, 6-9 the effect, 14 the help page mark. The
// border's fifth bit goes to bit 15 because bits 4 and up are taken. Border 17, shadow 2, effect 3
// on a help page give 0x8001 + 0x20 + 0xC0 + 0x4000 = 0xC0E1. DecodeHlp undoes exactly this.
std::uint16_t PackStyle(const HelpScreen& s) {
  int word = (s.border & 0x0F) | ((s.border >> 4) & 1) << 15;
  word |= (s.shadow & 0x03) << 4;
  word |= (s.effect & 0x0F) << 6;
  if (s.helpPage) word |= 1 << 14;
  return static_cast<std::uint16_t>(word);
}

std::vector<std::uint8_t> EncodeScreen(const HelpScreen& s) {
  const std::vector<std::uint8_t> attrPlane = EncodePlane(s.attrs, kAttrEscape);
  const std::vector<std::uint8_t> charPlane = EncodePlane(s.chars, kCharEscape);
  // Both lengths are stored as 16-bit words below, so a longer plane could not be described by its
  // record.
  if (attrPlane.size() > 0xFFFF || charPlane.size() > 0xFFFF)
    Fail("TALLY.HLP", "a screen plane is longer than 65,535 bytes");
  std::vector<std::uint8_t> out;
  PutU16(out, PackStyle(s));
  PutU16(out, s.attr);
  // Holds bytes 4 and 5 of the record; DecodeHlp skips them, but the row must stay at offset 6.
  PutU16(out, 0);
  PutU8(out, s.row);
  PutU8(out, s.col);
  PutU8(out, s.visibleRows);
  PutU8(out, s.visibleCols);
  PutU8(out, s.imageRows);
  PutU8(out, s.imageCols);
  PutU16(out, static_cast<int>(attrPlane.size()));
  PutU16(out, static_cast<int>(charPlane.size()));
  PutU16(out, s.flags);
  PutU8(out, s.titlePosition);
  PutU8(out, static_cast<int>(s.title.size()));
  PutText(out, s.title);
  out.insert(out.end(), attrPlane.begin(), attrPlane.end());
  out.insert(out.end(), charPlane.begin(), charPlane.end());
  return out;
}

std::vector<std::uint8_t> EncodeHlp(const HelpLibrary& lib) {
  // Besides serving as the fallback, screen 0 guarantees a non-empty map, which rbegin() on the
  // next line needs.
  if (!lib.screens.count(0)) Fail("TALLY.HLP", "screen 0 is missing (it is shown for numbers beyond the table)");
  const int count = lib.screens.rbegin()->first + 1;
  std::vector<std::uint8_t> out = HeaderArea(kHlpHeaderText, kHlpHeaderBytes);
  PutU16(out, count);
  // Kept as an offset, not a pointer, since appending the records may move the vector's storage.
  const std::size_t table = out.size();
  out.resize(out.size() + 4 * static_cast<std::size_t>(count), 0);
  std::map<int, std::uint32_t> positions;
  for (const auto& [number, screen] : lib.screens) {
    positions[number] = static_cast<std::uint32_t>(out.size() + 1);
    const std::vector<std::uint8_t> record = EncodeScreen(screen);
    out.insert(out.end(), record.begin(), record.end());
  }
  // Numbers in a gap share screen 0's position. With screens 0, 1 and 21 the count is 22, and
  // slots 2 to 20 repeat slot 0.
  for (int n = 0; n < count; ++n) {
    const auto it = positions.find(n);
    SetU32(out, table + 4 * static_cast<std::size_t>(n), it != positions.end() ? it->second : positions.at(0));
  }
  return out;
}

HelpLibrary DecodeHlp(const std::vector<std::uint8_t>& bytes) {
  HelpLibrary lib;
  if (bytes.size() < kHlpHeaderBytes + 2) Fail("TALLY.HLP", "the file is shorter than its header");
  const int count = GetU16(&bytes[kHlpHeaderBytes]);
  if (bytes.size() < kHlpHeaderBytes + 2 + 4 * static_cast<std::size_t>(count))
    Fail("TALLY.HLP", "the position table is cut short");
  // An empty table has no slot 0 to read; the loop then does not run and the library comes back
  // empty.
  const std::uint32_t zeroAt = count > 0 ? GetU32(&bytes[kHlpHeaderBytes + 2]) : 0;
  for (int n = 0; n < count; ++n) {
    const std::uint32_t position = GetU32(&bytes[kHlpHeaderBytes + 2 + 4 * static_cast<std::size_t>(n)]);
    if (n > 0 && position == zeroAt) continue;  // a number without a screen of its own
    // Zero is tested first because position - 1 would wrap around. Position 1 means the first byte
    // of the file.
    if (position == 0 || position - 1 + kHeadBytes > bytes.size())
      Fail("TALLY.HLP", "screen " + std::to_string(n) + " lies outside the file");
    const std::uint8_t* p = &bytes[position - 1];
    HelpScreen s;
    const int style = GetU16(p);
    s.border = (style & 0x0F) | (((style >> 15) & 1) << 4);
    s.shadow = (style >> 4) & 0x03;
    s.effect = (style >> 6) & 0x0F;
    s.helpPage = ((style >> 14) & 1) != 0;
    s.attr = GetU16(p + 2);
    s.row = p[6];
    s.col = p[7];
    s.visibleRows = p[8];
    s.visibleCols = p[9];
    s.imageRows = p[10];
    s.imageCols = p[11];
    const std::size_t a = static_cast<std::size_t>(GetU16(p + 12));
    const std::size_t b = static_cast<std::size_t>(GetU16(p + 14));
    s.flags = GetU16(p + 16);
    s.titlePosition = p[18];
    const std::size_t t = p[19];
    const std::size_t start = position - 1 + kHeadBytes;
    // The fixed part was checked above; only now are the three variable lengths known, so the rest
    // of the record is checked before it is read.
    if (start + t + a + b > bytes.size()) Fail("TALLY.HLP", "screen " + std::to_string(n) + " is cut short");
    s.title.assign(reinterpret_cast<const char*>(&bytes[start]), t);
    const std::size_t cells = static_cast<std::size_t>(s.imageRows) * static_cast<std::size_t>(s.imageCols);
    s.attrs = DecodePlane({bytes.begin() + static_cast<long>(start + t), bytes.begin() + static_cast<long>(start + t + a)},
                          kAttrEscape, cells);
    s.chars = DecodePlane({bytes.begin() + static_cast<long>(start + t + a),
                           bytes.begin() + static_cast<long>(start + t + a + b)},
                          kCharEscape, cells);
    lib.screens[n] = s;
  }
  return lib;
}

}  // namespace tally::res
