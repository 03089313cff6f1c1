#pragma once
// One household item of Home Inventory: 123 bytes, the same in memory, in the
// form buffer and in INVENTRY.TLD. Texts are blank-padded code page 437 (zero
// bytes where never written); integers are little-endian.
#include <cstddef>
#include <cstdint>

namespace tally {

#pragma pack(push, 1)
struct InventoryRecord {
  char location[20];
  std::int16_t quantity;
  char item[30];
  char model[15];
  char serialNumber[15];
  std::int16_t purchaseYear;  // 0 not given
  char purchasedFrom[15];
  std::int32_t cost;  // whole currency units
  char comments[20];
};
#pragma pack(pop)

static_assert(sizeof(InventoryRecord) == 123);
static_assert(offsetof(InventoryRecord, location) == 0);
static_assert(offsetof(InventoryRecord, quantity) == 20);
static_assert(offsetof(InventoryRecord, item) == 22);
static_assert(offsetof(InventoryRecord, model) == 52);
static_assert(offsetof(InventoryRecord, serialNumber) == 67);
static_assert(offsetof(InventoryRecord, purchaseYear) == 82);
static_assert(offsetof(InventoryRecord, purchasedFrom) == 84);
static_assert(offsetof(InventoryRecord, cost) == 99);
static_assert(offsetof(InventoryRecord, comments) == 103);

}  // namespace tally
