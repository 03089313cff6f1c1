#pragma once
// Little-endian byte writers for hand-made resource and screen files in tests.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally::testing {

struct ByteWriter {
  std::string bytes;

  ByteWriter& u8(int v) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    return *this;
  }
  ByteWriter& u16(int v) { return u8(v).u8(v >> 8); }
  ByteWriter& u32(std::uint32_t v) {
    return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16));
  }
  ByteWriter& text(std::string_view s) {
    bytes.append(s);
    return *this;
  }
  // s blank-padded (or cut) to width.
  ByteWriter& field(std::string_view s, std::size_t width) {
    std::string f(s.substr(0, std::min(s.size(), width)));
    f.resize(width, ' ');
    return text(f);
  }
  ByteWriter& fill(std::size_t n, int v = 0) {
    bytes.append(n, static_cast<char>(v));
    return *this;
  }
  ByteWriter& padTo(std::size_t size, int v = 0) {
    if (bytes.size() < size) fill(size - bytes.size(), v);
    return *this;
  }
  void put16(std::size_t at, int v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  void put32(std::size_t at, std::uint32_t v) {
    put16(at, static_cast<int>(v & 0xFFFF));
    put16(at + 2, static_cast<int>(v >> 16));
  }
  std::size_t size() const { return bytes.size(); }
};

// A TALLY.API-style library: kinds[k-1] holds the entries of kind k, each
// either its contents (the loader-skipped word is added here) or nullopt for
// an index slot of 0. gap bytes of filler go before the first entry, so that
// positions above 32,767 can be made.
inline std::string ResourceLibrary(const std::vector<std::vector<std::optional<std::string>>>& kinds,
                                   std::size_t gap = 0) {
  ByteWriter w;
  w.fill(82, 'H').u16(0x1234).u16(static_cast<int>(kinds.size()));
  for (const auto& k : kinds) w.u16(static_cast<int>(k.size()));
  const std::size_t indexAt = w.size();
  for (const auto& k : kinds) w.fill(2 * k.size());
  w.fill(gap, 0xEE);
  std::size_t slot = indexAt;
  for (const auto& k : kinds) {
    for (const auto& entry : k) {
      if (entry) {
        w.put16(slot, static_cast<int>(w.size() + 1));  // 1-based position
        w.u16(0xBEEF).text(*entry);
      }
      slot += 2;
    }
  }
  return w.bytes;
}

// One 55-byte form object.
struct ObjectSpec {
  std::string text;
  char hotKey = ' ';
  int row = 1, col = 1, width = 10, decimals = 0, attr = 0x1F, focusAttr = 0x70;
  int helpScreen = 0, group = 0, objectType = 1, dataType = 1, listTop = 0, id = 1;
  int window = 0, active = 1, changed = 0, offset = 0, length = 10;
};

inline std::string ObjectRecord(const ObjectSpec& o) {
  ByteWriter w;
  w.field(o.text, 20).u8(o.hotKey);
  for (int v : {o.row, o.col, o.width, o.decimals, o.attr, o.focusAttr, o.helpScreen, o.group,
                o.objectType, o.dataType, o.listTop, o.id, o.window, o.active, o.changed, o.offset,
                o.length})
    w.u16(v);
  return w.bytes;
}

inline std::string FormEntry(const std::vector<ObjectSpec>& objects) {
  ByteWriter w;
  w.u16(static_cast<int>(objects.size()));
  for (const ObjectSpec& o : objects) w.text(ObjectRecord(o));
  return w.bytes;
}

struct ItemSpec {
  int state = 129;
  int helpScreen = 0;
  char hotLetter = ' ';
  std::string text;
};

// A menu block: itemCount, width, then the title and the items.
inline std::string MenuBlock(const ItemSpec& title, const std::vector<ItemSpec>& items,
                             int width = -1, int itemCount = -1) {
  ByteWriter w;
  std::size_t widest = 0;
  for (const ItemSpec& i : items) widest = std::max(widest, i.text.size());
  w.u16(itemCount >= 0 ? itemCount : static_cast<int>(items.size()))
      .u16(width >= 0 ? width : static_cast<int>(widest));
  const auto item = [&](const ItemSpec& i) {
    w.u8(i.state).u16(i.helpScreen).u8(i.hotLetter).u16(static_cast<int>(i.text.size())).text(i.text);
  };
  item(title);
  for (const ItemSpec& i : items) item(i);
  return w.bytes;
}

// A screen record of the screen library.
struct ScreenSpec {
  int style = 1;  // packed: border bits 0..3 and 15, shadow 4..5, effect 6..9, help 14
  int attr = 0x1F;
  int row = 3, col = 5, visibleRows = 0, visibleCols = 0;
  int rows = 5, cols = 20;
  int flags = 0;
  int titlePosition = 0;
  std::string title;
  std::string attrPlane, charPlane;  // stored bytes
  int attrBytes = -1, charBytes = -1;  // -1: the planes' sizes
};

inline std::string ScreenRecordBytes(const ScreenSpec& s) {
  ByteWriter w;
  w.u16(s.style).u16(s.attr).u16(0).u8(s.row).u8(s.col);
  w.u8(s.visibleRows != 0 ? s.visibleRows : s.rows + ((s.style & 0x800F) != 0 ? 2 : 0));
  w.u8(s.visibleCols != 0 ? s.visibleCols : s.cols + ((s.style & 0x800F) != 0 ? 2 : 0));
  w.u8(s.rows).u8(s.cols);
  w.u16(s.attrBytes >= 0 ? s.attrBytes : static_cast<int>(s.attrPlane.size()));
  w.u16(s.charBytes >= 0 ? s.charBytes : static_cast<int>(s.charPlane.size()));
  w.u16(s.flags).u8(s.titlePosition).u8(static_cast<int>(s.title.size())).text(s.title);
  w.text(s.attrPlane).text(s.charPlane);
  return w.bytes;
}

// Run-length codes a plane the way the library stores it: runs of four or
// more, and every escape value, as escape + value + count.
inline std::string EncodePlane(std::string_view cells, std::uint8_t escape) {
  ByteWriter w;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t run = 1;
    while (i + run < cells.size() && cells[i + run] == cells[i] && run < 0xFFFF) ++run;
    const auto value = static_cast<std::uint8_t>(cells[i]);
    if (run >= 4 || value == escape) {
      w.u8(escape).u8(value).u16(static_cast<int>(run));
      i += run;
    } else {
      w.u8(value);
      ++i;
    }
  }
  return w.bytes;
}

// A library of screens 0..n-1; gap filler bytes go before the first record.
inline std::string ScreenLibrary(const std::vector<std::string>& records, std::size_t gap = 0) {
  ByteWriter w;
  w.fill(80, 'L').u16(static_cast<int>(records.size())).fill(4 * records.size()).fill(gap, 0xEE);
  for (std::size_t n = 0; n < records.size(); ++n) {
    w.put32(82 + 4 * n, static_cast<std::uint32_t>(w.size() + 1));
    w.text(records[n]);
  }
  return w.bytes;
}

}  // namespace tally::testing
