#pragma once
// One object of a form as TALLY.API stores it: 55 bytes, little-endian.
#include <cstddef>
#include <cstdint>

namespace tally {

namespace objtype {
inline constexpr int Field = 1, PushButton = 2, CheckBox = 3, RadioButton = 4, UserArea = 5,
                     VScrollBar = 6, HScrollBar = 7, FramedButton = 8, ListBox = 9,
                     ShadowedButton = 10;
}

// Bytes a numeric data type takes in its record; 0 for text and masked types.
constexpr int NumericSize(int dataType) {
  switch (dataType) {
    case 6: return 2;   // 16-bit integer
    case 7: return 4;   // 32-bit integer
    case 8: return 4;   // IEEE single
    case 9: return 8;   // IEEE double
    case 10: return 8;  // currency in ten-thousandths
    default: return 0;
  }
}

#pragma pack(push, 1)
struct FormObject {
  char text[20];
  char hotKey;
  std::int16_t row;
  std::int16_t col;
  std::int16_t width;
  std::int16_t decimals;
  std::int16_t attr;
  std::int16_t focusAttr;
  std::int16_t helpScreen;
  std::int16_t group;
  std::int16_t objectType;
  std::int16_t dataType;
  std::int16_t listTop;
  std::int16_t id;
  std::int16_t window;
  std::int16_t active;
  std::int16_t changed;
  std::uint16_t offset;  // stored 16-bit; read as unsigned so large records stay reachable
  std::int16_t length;
};
#pragma pack(pop)

static_assert(sizeof(FormObject) == 55);
static_assert(offsetof(FormObject, hotKey) == 20);
static_assert(offsetof(FormObject, row) == 21);
static_assert(offsetof(FormObject, col) == 23);
static_assert(offsetof(FormObject, width) == 25);
static_assert(offsetof(FormObject, decimals) == 27);
static_assert(offsetof(FormObject, attr) == 29);
static_assert(offsetof(FormObject, focusAttr) == 31);
static_assert(offsetof(FormObject, helpScreen) == 33);
static_assert(offsetof(FormObject, group) == 35);
static_assert(offsetof(FormObject, objectType) == 37);
static_assert(offsetof(FormObject, dataType) == 39);
static_assert(offsetof(FormObject, listTop) == 41);
static_assert(offsetof(FormObject, id) == 43);
static_assert(offsetof(FormObject, window) == 45);
static_assert(offsetof(FormObject, active) == 47);
static_assert(offsetof(FormObject, changed) == 49);
static_assert(offsetof(FormObject, offset) == 51);
static_assert(offsetof(FormObject, length) == 53);

}  // namespace tally
