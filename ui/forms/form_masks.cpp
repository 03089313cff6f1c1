/*
 * Works out the mask of a field and answers questions about it: where input can go, which
 * characters fit there and how they are shaped. A mask comes from the data type, either built from
 * the object's width and decimals or taken from the table in the engine's state, which
 * InstallBuiltInMasks must fill first. Mask characters that are not input positions are literals
 * and are copied into the text as they are. Positions passed in and out are 1-based, and 0 means
 * that there is none.
 */
#include "ui/forms/form_masks.h"

#include <algorithm>
#include <array>

#include "ui/forms/form_state.h"

namespace tally {

namespace {
// The letter helpers know A to Z only; characters above 127 are neither letters nor changed in
// case.
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
int Length(std::string_view mask) { return static_cast<int>(mask.size()); }
}  // namespace

void InstallBuiltInMasks() {
  static constexpr std::array<std::string_view, 7> kBuiltIn = {
      "L", "99-99-9999", "99:99", "999-9999", "999-99-9999", "9999-9999-9999-9999", "99999-9999"};
  auto& m = FormEngine().masks;
  // The whole table is emptied first, including masks the program has set, so SetMask calls belong
  // after this.
  for (std::string& entry : m) entry.clear();
  // The index in the table is the data type number: "99:99", third in the list, becomes type 13.
  for (std::size_t i = 0; i < kBuiltIn.size(); ++i) m[11 + i] = std::string(kBuiltIn[i]);
}

void SetMask(int number, const std::string& mask) {
  // 11..17 are the kit's own.
  if (number < 18 || number > kMaskCount) return;
  // A longer mask is cut without notice. Numbers below 18 or above 32 were ignored above.
  FormEngine().masks[static_cast<std::size_t>(number)] = mask.substr(0, kMaxMaskLength);
}

const std::string& MaskText(int number) {
  // A static empty string, so the returned reference stays valid for a number out of range. For a
  // valid number the reference is to the table entry itself and shows later SetMask changes.
  static const std::string none;
  if (number < 1 || number > kMaskCount) return none;
  return FormEngine().masks[static_cast<std::size_t>(number)];
}

// Width 8 with 2 decimals puts the point at position 6 and gives "#####.##". If the decimals leave
// no room for it, as with width 2 and 2 decimals, the mask is digits only.
std::string NumberMask(int width, int decimals) {
  width = std::clamp(width, 0, kMaxMaskLength);
  std::string mask(static_cast<std::size_t>(width), '#');
  const int point = width - decimals;  // 1-based position of the decimal point
  if (decimals > 0 && point >= 1) mask[static_cast<std::size_t>(point - 1)] = '.';
  return mask;
}

// Types 1 to 4 are free text, 5 to 10 numbers, and from 11 on the type number is the mask number.
// An unset table entry or an unknown type gives an empty mask, which has no input position.
std::string FieldMask(const FormObject& object) {
  const int type = object.dataType;
  if (type >= 1 && type <= 4)
    return std::string(static_cast<std::size_t>(std::clamp<int>(object.width, 0, kMaxMaskLength)),
                       'X');
  if (type >= 5 && type <= 10) return NumberMask(object.width, object.decimals);
  if (type >= 11 && type <= kMaskCount) {
    const std::string& m = MaskText(type);
    return m.substr(0, kMaxMaskLength);
  }
  return {};
}

bool IsInputPosition(char maskChar) {
  switch (maskChar) {
    case 'A': case 'a': case '9': case '#': case 'N': case 'L': case 'X': return true;
    default: return false;
  }
}

bool MaskAccepts(char maskChar, unsigned char c) {
  if (!IsInputPosition(maskChar)) return false;
  // A blank fits every input position, because blank is how an empty position is stored.
  if (c == ' ') return true;
  switch (maskChar) {
    case 'A': case 'a': return IsLetter(c);
    case '9': return IsDigit(c);
    // Only the character is judged, not its place: a minus sign passes in the middle of a number
    // too.
    case '#': return IsDigit(c) || c == '-' || c == '.';
    case 'N': return IsLetter(c) || IsDigit(c);
    case 'L': return std::string_view("TtFfYyNn").find(static_cast<char>(c)) != std::string_view::npos;
    case 'X': return c != 28;
    default: return false;
  }
}

unsigned char ShapeTyped(char maskChar, unsigned char c) {
  if (maskChar == 'A') return Upper(c);
  if (maskChar == 'a') return Lower(c);
  return c;
}

int FirstInputPosition(std::string_view mask) { return NextInputPosition(mask, 0); }

int LastInputPosition(std::string_view mask) {
  return PreviousInputPosition(mask, Length(mask) + 1);
}

// The search starts behind pos, so 0 includes the first character. In "99-99-9999", position 2
// leads to 4, across the literal.
int NextInputPosition(std::string_view mask, int pos) {
  for (int p = std::max(pos + 1, 1); p <= Length(mask); ++p)
    if (IsInputPosition(mask[static_cast<std::size_t>(p - 1)])) return p;
  return 0;
}

// The mirror image: pos itself is left out, which is why LastInputPosition starts one past the
// end.
int PreviousInputPosition(std::string_view mask, int pos) {
  for (int p = std::min(pos - 1, Length(mask)); p >= 1; --p)
    if (IsInputPosition(mask[static_cast<std::size_t>(p - 1)])) return p;
  return 0;
}

// Falls back to the left when nothing follows: in "99-99-9999", 3 gives 4, but 11 gives 10. The
// result is 0 only if the mask has no input position.
int InputPositionAtOrAfter(std::string_view mask, int pos) {
  if (const int p = NextInputPosition(mask, pos - 1); p != 0) return p;
  return PreviousInputPosition(mask, pos);
}

// Fits the text to the mask's length and restores the literals, keeping what was entered: "12"
// under "99:99" becomes "12:  ". BlankInputs also clears the entered characters.
void PutLiterals(std::string_view mask, std::string& text) {
  text.resize(mask.size(), ' ');
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (!IsInputPosition(mask[i])) text[i] = mask[i];
}

void BlankInputs(std::string_view mask, std::string& text) {
  text.resize(mask.size(), ' ');
  for (std::size_t i = 0; i < mask.size(); ++i)
    text[i] = IsInputPosition(mask[i]) ? ' ' : mask[i];
}

void ApplyCaseRule(int dataType, std::string& text) {
  switch (dataType) {
    case 2: {
      // Only the first letter of a word is raised, so "McDonald" stays as typed.
      bool wordStart = true;
      for (char& ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (wordStart) ch = static_cast<char>(Upper(c));
        // Only a space starts a new word, so "mary-ann lee" becomes "Mary-ann Lee".
        wordStart = c == ' ';
      }
      break;
    }
    case 3:
    case 11:
      for (char& ch : text) ch = static_cast<char>(Upper(static_cast<unsigned char>(ch)));
      break;
    case 4:
      for (char& ch : text) ch = static_cast<char>(Lower(static_cast<unsigned char>(ch)));
      break;
    default: break;
  }
}

}  // namespace tally
