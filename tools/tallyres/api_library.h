#pragma once
// TALLY.API as the compiler holds it: forms, menu bars, single menus and menu
// colour sets by entry number, and their byte layout.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/forms/form_object.h"

namespace tally::res {

struct ApiMenuItem {
  int state = 129;  // 129 selectable .. 125 separator
  int helpScreen = 0;
  char hotLetter = ' ';
  std::string text;  // code page 437
  std::string name;  // the source's name of the item, for the program's header; not stored
};

struct ApiMenu {
  std::vector<ApiMenuItem> items;  // 0 is the title, then items 1..n
  int width() const;               // the longest item text
};

struct ApiForm {
  std::vector<FormObject> objects;  // ids 1..N in order
};

struct ApiLibrary {
  std::map<int, ApiForm> forms;                   // kind 1
  std::map<int, std::vector<ApiMenu>> menuBars;   // kind 2
  std::map<int, ApiMenu> menus;                   // kind 3
  std::map<int, std::array<std::int16_t, 23>> colourSets;  // kind 5
};

inline constexpr int kApiHeaderBytes = 82;
inline constexpr int kApiKinds = 5;

// The file's bytes; fails when an entry would start beyond the reach of a
// 16-bit position.
std::vector<std::uint8_t> EncodeApi(const ApiLibrary& library);
// The reverse, for the dump; fails on a file that is not whole.
ApiLibrary DecodeApi(const std::vector<std::uint8_t>& bytes);
// Readable text in the style of the sources.
std::string DumpApi(const ApiLibrary& library);

// One object record as its 55 bytes, and back.
void AppendFormObject(std::vector<std::uint8_t>& out, const FormObject& object);
FormObject ReadFormObject(const std::uint8_t* bytes);

}  // namespace tally::res
