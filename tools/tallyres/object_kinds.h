#pragma once
// The source words for object types, menu item states, title positions and
// menu colour words, shared by the parsers and the dumps.
#include <string>

namespace tally::res {

// "field" for 1 .. "shadowed" for 10; empty for an unknown type.
std::string ObjectKindWord(int objectType);
int ObjectTypeOfWord(const std::string& word);  // 0 when unknown

std::string ItemStateWord(int state);  // "item", "checked", "shown", "blank", "shade", "separator"
int ItemStateOfWord(const std::string& word);  // 0 when unknown
bool ItemStateHasText(int state);

std::string TitlePositionWord(int position);  // "top-left" .. "bottom-right"
int TitlePositionOfWord(const std::string& word);  // 0 when unknown

inline constexpr int kMenuColourNames = 17;
const char* MenuColourName(int word);  // words 0..16
int MenuColourOfName(const std::string& name);  // -1 when unknown

std::string Hex(int value);  // 0x1F

}  // namespace tally::res
