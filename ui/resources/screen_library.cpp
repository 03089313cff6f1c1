// Windows built from the stored screens of TALLY.HLP.
#include "ui/resources/screen_library.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/resource_files.h"
#include "ui/resources/byte_reader.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

constexpr int kCountOffset = 80;
constexpr int kTableOffset = 82;
// The fixed part of a record, up to and including the title length; the title and the two planes
// follow.
constexpr int kHeadBytes = 20;
constexpr std::uint8_t kAttrEscape = 136;
constexpr std::uint8_t kCharEscape = 28;

struct ScreenLibraryState {
  int lastWindow = 0;
};
ScreenLibraryState& ScreenLibrary() {
  static ScreenLibraryState state;
  return state;
}

// A fixed-width field up to its first NUL, without trailing blanks.
std::string FieldText(const char* field, std::size_t width) {
  std::string text(field, width);
  // The field may fill its width with no NUL; find then gives npos, and the minimum keeps the full
  // width.
  text.resize(std::min(text.find('\0'), text.size()));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

int LoadScreenWindow(int screen, const HelpControl& control, bool hidden) {
  const auto file = ResourceBytes(ScreenFileName(screen, control));
  if (file == nullptr) return 0;
  ScreenLibrary().lastWindow = 0;
  const std::vector<std::uint8_t>& bytes = *file;
  ScreenRecord record;
  // A damaged screen still returns 1 because the file exists; the zeroed lastWindow shows that no
  // window came of it.
  if (!ParseScreen(bytes, screen, control.separateFiles == 0, record)) return 1;
  const ScreenHead& head = record.head;
  const int previous = CurrentWindow();
  const int handle = NextFreeWindow();
  if (handle == 0) KitFatal("Window 0 not open");

  // A frame takes one row or column on each side, so a 20 by 60 image needs a 22 by 62 window.
  const int frame = head.border != 0 ? 2 : 0;
  const int outerRows = head.imageRows + frame;
  const int outerCols = head.imageCols + frame;
  // The help-page mark is the loader's to give (mode 2), never the file's.
  CreateWindow(handle, outerRows, outerCols, head.attr, head.border, head.shadow, head.effect,
               head.flags & ~wflag::HelpPage);
  if (head.titlePosition != 0) SetWindowTitle(handle, head.titlePosition, head.title);

  Window& w = WindowAt(handle);
  // Only the part both images have is copied, and each is indexed by its own column count, since
  // the window's size may differ from the record's.
  const int rows = std::min(w.imageRows, head.imageRows);
  const int cols = std::min(w.imageCols, head.imageCols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      w.image[static_cast<std::size_t>(r * w.imageCols + c)] =
          record.cells[static_cast<std::size_t>(r * head.imageCols + c)];

  // A visible size of 0, or one larger than the window, shows all of it
  // that the screen holds.
  const int shownRows = std::min(
      head.visibleRows == 0 || head.visibleRows > outerRows ? outerRows : head.visibleRows,
      kScreenRows);
  const int shownCols = std::min(
      head.visibleCols == 0 || head.visibleCols > outerCols ? outerCols : head.visibleCols,
      kScreenCols);
  // Stored by hand because a hidden load returns before ShowWindow gets the same values.
  w.row = head.row;
  w.col = head.col;
  w.visibleRows = shownRows;
  w.visibleCols = shownCols;
  ScreenLibrary().lastWindow = handle;
  if (hidden) return 1;

  // Marked before it is shown, so that it goes above keep-on-top windows.
  if (control.mode == 2 && head.helpPage) w.flags |= wflag::HelpPage;
  ShowWindow(handle, head.row, head.col, shownRows, shownCols);
  // Mode 0 leaves only the picture: it must reach the base before the window closes, and the
  // handle is forgotten because it names no open window.
  if (control.mode == 0) {
    BlitWindowToBase(handle);
    CloseWindow(handle);
    ScreenLibrary().lastWindow = 0;
  }
  if (previous != 0 && FindWindow(previous) != nullptr) SelectWindow(previous);
  return 1;
}

}  // namespace

std::string ScreenFileName(int screen, const HelpControl& control) {
  std::string name = control.separateFiles != 0
                         ? std::to_string(screen) + FieldText(control.extension, 4)
                         : FieldText(control.fileName, 12);
  // A name with a backslash is taken as already holding its path; otherwise path HELP, screen 12
  // and extension .TLK give HELP/12.TLK.
  if (name.find('\\') != std::string::npos) return name;
  const std::string path = FieldText(control.path, 52);
  if (path.empty()) return name;
  if (path.back() == '/') return path + name;
  return path + "/" + name;
}

ScreenHead UnpackStyle(std::uint16_t style) {
  ScreenHead head;
  // Border numbers need five bits: the low four plus bit 15 as the fifth, so 0x8003 gives 3 + 16 =
  // 19.
  head.border = (style & 0x0F) | ((style >> 15) & 1) << 4;
  head.shadow = (style >> 4) & 0x03;
  head.effect = (style >> 6) & 0x0F;
  head.helpPage = ((style >> 14) & 1) != 0;
  return head;
}

std::size_t ExpandPlane(std::span<const std::uint8_t> plane, std::uint8_t escape,
                        std::span<Cell> cells, bool attributes) {
  std::size_t filled = 0;
  std::size_t i = 0;
  // The two planes are expanded over the same cells, each setting its own field and leaving the
  // other's alone.
  const auto put = [&](std::uint8_t value) {
    if (attributes)
      cells[filled].attr = value;
    else
      cells[filled].ch = value;
    ++filled;
  };
  while (i < plane.size() && filled < cells.size()) {
    if (plane[i] != escape) {
      put(plane[i++]);
      continue;
    }
    if (plane.size() - i < 4) break;  // a run cut short fills nothing
    // A run is escape, value, count low, count high: with escape 28, the bytes 28 65 5 0 write 65
    // five times. The escape value itself can only be stored as a run.
    const std::uint8_t value = plane[i + 1];
    std::size_t count = static_cast<std::size_t>(plane[i + 2] | (plane[i + 3] << 8));
    i += 4;
    count = std::min(count, cells.size() - filled);
    while (count-- > 0) put(value);
  }
  return filled;
}

bool ParseScreen(std::span<const std::uint8_t> bytes, int screen, bool library,
                 ScreenRecord& out) {
  ByteReader in{bytes};
  if (library) {
    in.seek(kCountOffset);
    const int count = in.i16();
    if (!in.ok() || count < 1) return false;
    // An unknown number shows screen 0: in a library of 5, screens 0 to 4 exist and 7 becomes 0.
    if (screen < 0 || screen >= count) screen = 0;
    in.seek(static_cast<std::uint64_t>(kTableOffset) + 4u * static_cast<std::uint64_t>(screen));
    const std::uint32_t position = in.u32();  // 1-based
    if (!in.ok() || position == 0) return false;
    in.seek(static_cast<std::uint64_t>(position) - 1);
  }
  // One check covers the fixed reads down to the title length, and also catches a seek past the
  // end above, as has() fails once the reader has failed.
  if (!in.has(kHeadBytes)) return false;
  ScreenHead head = UnpackStyle(in.u16());
  head.attr = in.u16() & 0xFF;
  in.u16();  // not used
  head.row = in.u8();
  head.col = in.u8();
  head.visibleRows = in.u8();
  head.visibleCols = in.u8();
  head.imageRows = in.u8();
  head.imageCols = in.u8();
  head.attrBytes = in.u16();
  head.charBytes = in.u16();
  head.flags = in.u16();
  head.titlePosition = in.u8();
  const int titleLength = in.u8();
  if (!in.has(static_cast<std::size_t>(titleLength))) return false;
  head.title.assign(static_cast<std::size_t>(titleLength), ' ');
  in.take(head.title.data(), head.title.size());
  if (head.imageRows == 0 || head.imageCols == 0) return false;

  // Nothing is written to `out` until every check has passed, so a false return leaves it as it
  // was.
  out.head = head;
  out.cells.assign(static_cast<std::size_t>(head.imageRows * head.imageCols),
                   Cell{' ', static_cast<std::uint8_t>(head.attr)});
  // Planes cut short by the end of the file fill what they hold.
  const std::size_t attrBytes = std::min<std::size_t>(head.attrBytes, in.remaining());
  const auto attrPlane = bytes.subspan(in.pos, attrBytes);
  // The character plane starts after the attribute plane; if the file ended inside that one,
  // nothing remains and the characters stay spaces.
  in.seek(in.pos + attrBytes);
  const std::size_t charBytes = std::min<std::size_t>(head.charBytes, in.remaining());
  const auto charPlane = bytes.subspan(in.pos, charBytes);
  ExpandPlane(attrPlane, kAttrEscape, out.cells, true);
  ExpandPlane(charPlane, kCharEscape, out.cells, false);
  return true;
}

int LoadScreen(int screen, const HelpControl& control) {
  return LoadScreenWindow(screen, control, false);
}

int LoadScreenHidden(int screen, const HelpControl& control) {
  return LoadScreenWindow(screen, control, true);
}

int LastLoadedScreenWindow() { return ScreenLibrary().lastWindow; }

bool ScreenLibraryIntact(const HelpControl& control) {
  if (control.separateFiles != 0) return true;
  std::shared_ptr<const std::vector<std::uint8_t>> file;
  try {
    file = ResourceBytes(ScreenFileName(0, control));
  } catch (const Failure&) {
    // A failed read is an answer here, not an error for the caller.
    return false;
  }
  if (file == nullptr) return false;
  const std::vector<std::uint8_t>& bytes = *file;
  ByteReader in{std::span<const std::uint8_t>(bytes)};
  in.seek(kCountOffset);
  const int count = in.i16();
  if (!in.ok() || count < 1) return false;
  for (int screen = 0; screen < count; ++screen) {
    ScreenRecord record;
    if (!ParseScreen(bytes, screen, true, record)) return false;
    in.seek(static_cast<std::uint64_t>(kTableOffset) + 4u * static_cast<std::uint64_t>(screen));
    // ParseScreen accepts planes cut short, so the full length is checked here: position 1001, a
    // 10-byte title and planes of 300 and 500 end at 1000 + 20 + 10 + 800 = 1830. The position
    // cannot be 0, as ParseScreen has refused that.
    const std::uint64_t end = in.u32() - 1 + kHeadBytes + record.head.title.size() +
                              static_cast<std::uint64_t>(record.head.attrBytes) +
                              static_cast<std::uint64_t>(record.head.charBytes);
    if (end > bytes.size()) return false;  // a plane cut short
  }
  return true;
}

}  // namespace tally
