// The byte layout of TALLY.API: header area, kind counts, one index of
// 1-based 16-bit positions per kind, then the entries, each after a word the
// loaders skip.
#include <algorithm>
#include <cstring>

#include "tools/tallyres/api_library.h"
#include "tools/tallyres/build_error.h"
#include "tools/tallyres/byte_writer.h"

namespace tally::res {

namespace {

// Converts between an ApiLibrary in memory and the bytes of the resource file. EncodeApi reserves
// a zero-filled index, appends each entry and patches its position into the index; DecodeApi
// follows those positions back through a bounds-checked Reader. Both sides must walk kinds and
// entry numbers in the same order, because a slot is identified only by its place in the index.
// The Append and Read helpers mirror each other field by field, so a change to one needs the same
// change in the other.
constexpr char kApiHeaderText[] = "Tallyhold resource library: forms and menus\r\n\x1A";

// The stored count leaves out the title in item 0, though its record is written too: a title and
// three items give count 3 and four records. The menu must therefore hold at least its title.
void AppendMenuBlock(std::vector<std::uint8_t>& out, const ApiMenu& menu) {
  PutU16(out, static_cast<int>(menu.items.size()) - 1);
  PutU16(out, menu.width());
  for (const ApiMenuItem& item : menu.items) {
    PutU8(out, item.state);
    PutU16(out, item.helpScreen);
    PutU8(out, static_cast<unsigned char>(item.hotLetter));
    PutU16(out, static_cast<int>(item.text.size()));
    PutText(out, item.text);
  }
}

// Gives the highest entry number, not how many entries exist, since the index has a slot for every
// number up to it. Forms 1 and 4 alone give 4, and slots 2 and 3 stay zero. Kind 4 has no map here
// and counts 0.
int EntryCount(int kind, const ApiLibrary& lib) {
  auto last = [](const auto& map) { return map.empty() ? 0 : map.rbegin()->first; };
  switch (kind) {
    case 1: return last(lib.forms);
    case 2: return last(lib.menuBars);
    case 3: return last(lib.menus);
    case 5: return last(lib.colourSets);
    default: return 0;
  }
}

std::vector<std::uint8_t> EntryBytes(int kind, int entry, const ApiLibrary& lib, bool& present) {
  std::vector<std::uint8_t> out;
  present = true;
  PutU16(out, entry);  // the skipped word: the entry's own number, for a reader's eye
  if (kind == 1 && lib.forms.count(entry)) {
    const ApiForm& form = lib.forms.at(entry);
    PutU16(out, static_cast<int>(form.objects.size()));
    for (const FormObject& object : form.objects) AppendFormObject(out, object);
  } else if (kind == 2 && lib.menuBars.count(entry)) {
    const auto& bar = lib.menuBars.at(entry);
    PutU16(out, static_cast<int>(bar.size()));
    for (const ApiMenu& menu : bar) AppendMenuBlock(out, menu);
  } else if (kind == 3 && lib.menus.count(entry)) {
    AppendMenuBlock(out, lib.menus.at(entry));
  } else if (kind == 5 && lib.colourSets.count(entry)) {
    for (const std::int16_t word : lib.colourSets.at(entry)) PutU16(out, word);
  } else {
    // A gap in the numbering ends here; the number word already written has to go, so that the
    // result is empty.
    present = false;
    out.clear();
  }
  return out;
}

// A cursor over bytes it does not own: the vector must outlive it. Every read checks the remaining
// length first and moves pos past what it took.
struct Reader {
  const std::vector<std::uint8_t>& bytes;
  std::size_t pos;
  void need(std::size_t n) const {
    if (pos + n > bytes.size()) Fail("TALLY.API", "the file ends inside an entry at byte " + std::to_string(pos));
  }
  int u16() {
    need(2);
    const int v = GetU16(&bytes[pos]);
    pos += 2;
    return v;
  }
  int u8() {
    need(1);
    return bytes[pos++];
  }
};

// Takes the reader by reference and leaves it just behind the block, so that the menus of a bar
// can be read one after another.
ApiMenu ReadMenuBlockAt(Reader& in) {
  ApiMenu menu;
  const int count = in.u16();
  in.u16();  // width: recomputed from the texts
  // The bound is inclusive because the title record comes on top of the count.
  for (int i = 0; i <= count; ++i) {
    ApiMenuItem item;
    item.state = in.u8();
    item.helpScreen = static_cast<std::int16_t>(in.u16());
    item.hotLetter = static_cast<char>(in.u8());
    const int length = in.u16();
    in.need(static_cast<std::size_t>(length));
    item.text.assign(reinterpret_cast<const char*>(&in.bytes[in.pos]), static_cast<std::size_t>(length));
    in.pos += static_cast<std::size_t>(length);
    menu.items.push_back(item);
  }
  return menu;
}

}  // namespace

// The longest item text in bytes, title excluded: items of 4, 9 and 6 bytes give 9, a menu with
// only a title gives 0.
int ApiMenu::width() const {
  int w = 0;
  for (std::size_t i = 1; i < items.size(); ++i) w = std::max(w, static_cast<int>(items[i].text.size()));
  return w;
}

// Always returns exactly width bytes: shorter text is padded with zeros, longer text is cut.
std::vector<std::uint8_t> HeaderArea(const std::string& text, std::size_t width) {
  std::vector<std::uint8_t> out(width, 0);
  std::copy_n(text.begin(), std::min(text.size(), width), out.begin());
  return out;
}

// The order of this list is the file format. With 20 text bytes, the hot key and 17 words, a
// record takes 20 + 1 + 34 = 55 bytes.
void AppendFormObject(std::vector<std::uint8_t>& out, const FormObject& o) {
  for (const char c : o.text) PutU8(out, static_cast<unsigned char>(c));
  PutU8(out, static_cast<unsigned char>(o.hotKey));
  for (const int v : {int{o.row}, int{o.col}, int{o.width}, int{o.decimals}, int{o.attr}, int{o.focusAttr},
                      int{o.helpScreen}, int{o.group}, int{o.objectType}, int{o.dataType}, int{o.listTop},
                      int{o.id}, int{o.window}, int{o.active}, int{o.changed}, int{o.offset}, int{o.length}})
    PutU16(out, v);
}

// Does no bounds check of its own; the caller must make sure that a whole record lies at p.
FormObject ReadFormObject(const std::uint8_t* p) {
  FormObject o{};
  std::memcpy(o.text, p, 20);
  o.hotKey = static_cast<char>(p[20]);
  std::size_t at = 21;
  const auto next = [&]() {
    const auto v = static_cast<std::int16_t>(GetU16(p + at));
    at += 2;
    return v;
  };
  o.row = next();
  o.col = next();
  o.width = next();
  o.decimals = next();
  o.attr = next();
  o.focusAttr = next();
  o.helpScreen = next();
  o.group = next();
  o.objectType = next();
  o.dataType = next();
  o.listTop = next();
  o.id = next();
  o.window = next();
  o.active = next();
  o.changed = next();
  // Offsets are unsigned: a stored 40000 comes out of next() as -25536, and this cast makes it
  // 40000 again.
  o.offset = static_cast<std::uint16_t>(next());
  o.length = next();
  return o;
}

std::vector<std::uint8_t> EncodeApi(const ApiLibrary& lib) {
  std::vector<std::uint8_t> out = HeaderArea(kApiHeaderText, kApiHeaderBytes);
  PutU16(out, 1);  // format version; the loaders never read it
  PutU16(out, kApiKinds);
  int slots = 0;
  for (int kind = 1; kind <= kApiKinds; ++kind) {
    PutU16(out, EntryCount(kind, lib));
    slots += EntryCount(kind, lib);
  }
  const std::size_t indexAt = out.size();
  // The index must have its full size before the first entry is appended, because positions are
  // taken from out.size().
  out.resize(out.size() + 2 * static_cast<std::size_t>(slots), 0);
  std::size_t slot = indexAt;
  for (int kind = 1; kind <= kApiKinds; ++kind) {
    for (int entry = 1; entry <= EntryCount(kind, lib); ++entry, slot += 2) {
      bool present = false;
      const std::vector<std::uint8_t> bytes = EntryBytes(kind, entry, lib, present);
      // The slot keeps its zero, which DecodeApi reads as no entry; the loop header still moves on
      // to the next slot.
      if (!present) continue;
      // Counting from 1 keeps 0 free for gaps: an entry at byte offset 500 is stored as 501.
      const std::size_t position = out.size() + 1;
      // Only the start of an entry is limited, so the last one may run past this boundary.
      if (position > 0xFFFF)
        Fail("TALLY.API", "entry " + std::to_string(entry) + " of kind " + std::to_string(kind) +
                              " would start at byte " + std::to_string(position - 1) +
                              ", beyond the 65,535 bytes a 16-bit position reaches");
      SetU16(out, slot, static_cast<int>(position));
      out.insert(out.end(), bytes.begin(), bytes.end());
    }
  }
  return out;
}

ApiLibrary DecodeApi(const std::vector<std::uint8_t>& bytes) {
  ApiLibrary lib;
  // 84 skips the header area and the version word, so it must stay equal to kApiHeaderBytes + 2.
  Reader head{bytes, 84};
  const int kinds = head.u16();
  std::vector<int> counts;
  for (int k = 0; k < kinds; ++k) counts.push_back(head.u16());
  std::size_t slot = head.pos;
  for (int kind = 1; kind <= kinds; ++kind) {
    // Slots of a kind that no branch below handles are still stepped over, which keeps the later
    // kinds aligned.
    for (int entry = 1; entry <= counts[static_cast<std::size_t>(kind - 1)]; ++entry, slot += 2) {
      Reader at{bytes, slot};
      const int position = at.u16();
      if (position == 0) continue;
      Reader in{bytes, static_cast<std::size_t>(position - 1)};
      in.u16();  // the skipped word
      if (kind == 1) {
        ApiForm form;
        const int n = in.u16();
        for (int i = 0; i < n; ++i) {
          // The step is the size of the struct, so FormObject must have no padding and match the
          // 55 bytes of a stored record.
          in.need(sizeof(FormObject));
          form.objects.push_back(ReadFormObject(&bytes[in.pos]));
          in.pos += sizeof(FormObject);
        }
        lib.forms[entry] = form;
      } else if (kind == 2) {
        const int m = in.u16();
        std::vector<ApiMenu> bar;
        for (int i = 0; i < m; ++i) bar.push_back(ReadMenuBlockAt(in));
        lib.menuBars[entry] = bar;
      } else if (kind == 3) {
        lib.menus[entry] = ReadMenuBlockAt(in);
      } else if (kind == 5) {
        std::array<std::int16_t, 23> words{};
        for (auto& w : words) w = static_cast<std::int16_t>(in.u16());
        lib.colourSets[entry] = words;
      }
    }
  }
  return lib;
}

}  // namespace tally::res
