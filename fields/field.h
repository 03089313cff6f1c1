#pragma once
// Where a field lies in a fixed-length record and what it holds. The
// resource compiler's field table and the collections' sort keys, search
// lists and browse columns all name fields this way.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tally {

enum class FieldKind : std::uint8_t { Text, Int16, Int32 };

struct FieldRef {
  int offset = 0;
  int width = 0;  // bytes
  FieldKind kind = FieldKind::Text;
};

template <class Member>
constexpr FieldKind FieldKindOf() {
  if constexpr (std::is_array_v<Member>) return FieldKind::Text;
  else if constexpr (sizeof(Member) == 4) return FieldKind::Int32;
  else return FieldKind::Int16;
}

}  // namespace tally

// The field `name` of the packed record `type`.
#define TALLY_FIELD_REF(type, name)                                                   \
  ::tally::FieldRef {                                                                 \
    static_cast<int>(offsetof(type, name)), static_cast<int>(sizeof(type::name)),     \
        ::tally::FieldKindOf<decltype(type::name)>()                                  \
  }
