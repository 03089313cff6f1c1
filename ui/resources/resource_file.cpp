// The entry index of TALLY.API and the form loader.
#include "ui/resources/resource_file.h"

#include <vector>

#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/resource_files.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

constexpr int kKindCountOffset = 84;
constexpr int kCountsOffset = 86;

struct ResourceFileState {
  int errorCode = 0;
};
ResourceFileState& ResourceFile() {
  static ResourceFileState state;
  return state;
}

bool IsButton(int objectType) {
  return objectType == objtype::PushButton || objectType == objtype::FramedButton ||
         objectType == objtype::ShadowedButton;
}

int ObjectsInAllWindows() {
  int total = 0;
  for (int h = 1; h <= kMaxWindowHandles; ++h) total += FormObjectCount(h);
  return total;
}

}  // namespace

int KitErrorCode() { return ResourceFile().errorCode; }
void SetKitErrorCode(int code) { ResourceFile().errorCode = code; }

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

int LoadForm(const std::string& fileName, int entry, int window) {
  const std::string path = ResourcePath(fileName);
  if (!FileExists(path)) {
    SetKitErrorCode(code::FileNotFound);
    return 0;
  }
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  const std::int64_t start = LookUpEntry(bytes, reskind::Form, entry);
  if (start < 0) {
    SetKitErrorCode(code::BadRecordNumber);
    return 1;
  }
  const Window& target = WindowAt(window);  // "Window n not open" when it is not
  FreeFormObjects(window);

  ByteReader in{bytes};
  in.seek(static_cast<std::uint64_t>(start));
  const int count = in.i16();
  if (!in.ok()) {
    SetKitErrorCode(code::InputPastEnd);
    return 1;
  }
  std::vector<bool> idSeen;
  for (int id = 1; id <= count; ++id) {
    FormObject object{};
    if (!in.take(&object, sizeof object)) {
      // A truncated form keeps the objects that were read whole.
      SetKitErrorCode(code::InputPastEnd);
      break;
    }
    if (IsButton(object.objectType) && (target.flags & wflag::Resizable) != 0)
      KitFatal("Cannot open button in re-sizable window");
    if (object.id >= 1) {
      const auto stored = static_cast<std::size_t>(object.id);
      if (idSeen.size() <= stored) idSeen.resize(stored + 1, false);
      if (idSeen[stored])
        KitFatal("Button " + std::to_string(object.id) + " is already in use in Window " +
                 std::to_string(window));
      idSeen[stored] = true;
    }
    if (ObjectsInAllWindows() >= kMaxFormObjects)
      KitFatal("Out of handles at button " + std::to_string(id) + " in window " +
               std::to_string(window));
    object.id = static_cast<std::int16_t>(id);
    object.window = static_cast<std::int16_t>(window);
    AddFormObject(window, object);
  }
  return 1;
}

}  // namespace tally
