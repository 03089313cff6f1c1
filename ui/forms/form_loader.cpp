// Forms from TALLY.API: an entry's objects into a window.
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/resource_files.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_state.h"
#include "ui/resources/resource_file.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/windows/window_internals.h"

namespace tally {

namespace {

int ObjectsInAllWindows() {
  int total = 0;
  for (int h = 1; h <= kMaxWindowHandles; ++h) total += FormObjectCount(h);
  return total;
}

}  // namespace

int LoadForm(const std::string& fileName, int entry, int window) {
  const auto file = ResourceBytes(fileName);
  if (file == nullptr) return 0;
  const std::vector<std::uint8_t>& bytes = *file;
  const std::int64_t start = LookUpEntry(bytes, reskind::Form, entry);
  // The entry is looked up, and the window checked, before the old objects are freed; that is why
  // a form that is not found leaves the window as it was.
  if (start < 0) return 1;
  const Window& target = WindowAt(window);  // "Window n not open" when it is not
  FreeFormObjects(window);

  ByteReader in{bytes};
  in.seek(static_cast<std::uint64_t>(start));
  // A count of zero or below skips the loop and leaves the window with no objects, since the old
  // ones are already gone.
  const int count = in.i16();
  if (!in.ok()) return 1;
  std::vector<bool> idSeen;
  for (int id = 1; id <= count; ++id) {
    // The object's bytes are copied straight from the file into the struct, so the layout of
    // FormObject is the file format: adding, reordering or resizing a field would misread every
    // form.
    FormObject object{};
    // A truncated form keeps the objects that were read whole.
    if (!in.take(&object, sizeof object)) break;
    if (IsButtonType(object.objectType) && (target.flags & wflag::Resizable) != 0)
      KitFatal("Cannot open button in re-sizable window");
    // The id in the file is used only to find duplicates. The objects are then numbered by
    // position, so stored ids 10, 20 and 30 become 1, 2 and 3. Ids below 1 are not checked.
    if (object.id >= 1) {
      const auto stored = static_cast<std::size_t>(object.id);
      // The table grows to fit the id at hand: id 7 makes it 8 entries long, with entry 0 unused.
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
