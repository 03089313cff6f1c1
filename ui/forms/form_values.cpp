/*
 * Converts between the bytes of a form object in the program's record and the text a field shows
 * and edits. Reading and writing both check the bounds first, then split into text, which is
 * copied with blanks as padding, and numbers. A typed number is cut into digit strings, scaled or
 * parsed, clamped and stored; a stored one is formatted and then right-aligned to the mask. No
 * state is kept between calls, as the caller passes the record's buffer and size each time.
 * Buttons, check boxes and scroll bars bypass the text path and use a 16-bit word.
 */
#include "ui/forms/form_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "ui/forms/form_masks.h"

namespace tally {

namespace {

// The digits stay as text so that scaling and halfway cases are decided on the decimal digits
// typed, not on a binary approximation.
struct DecimalParts {
  bool negative = false;
  std::string intDigits;
  std::string fracDigits;
  bool whole = true;  // false when reading stopped before the text's end
};

// Blanks are dropped, then the longest "-digits.digits" prefix is taken.
DecimalParts SplitDecimal(std::string_view text) {
  // "1 234,5" becomes "1234,5": the integer digits are 1234, reading stops at the comma and whole
  // is false. A leading "+" stops it at once, leaving no digits.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\0') clean.push_back(c);
  DecimalParts p;
  std::size_t i = 0;
  if (i < clean.size() && clean[i] == '-') {
    p.negative = true;
    ++i;
  }
  while (i < clean.size() && clean[i] >= '0' && clean[i] <= '9') p.intDigits.push_back(clean[i++]);
  if (i < clean.size() && clean[i] == '.') {
    ++i;
    while (i < clean.size() && clean[i] >= '0' && clean[i] <= '9')
      p.fracDigits.push_back(clean[i++]);
  }
  // A mask's own decimal point after a typed one is not a stray character.
  p.whole = clean.find_first_not_of('.', i) == std::string::npos;
  return p;
}

// The result fits 64 bits only up to n = 19; FormatScaled clamps its scale to 18 before calling.
std::uint64_t PowerOfTen(int n) {
  std::uint64_t v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

// Values sit at arbitrary offsets in the record, so they are copied bytewise; reading through a
// cast pointer could be misaligned.
template <typename T>
T LoadAs(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename T>
void StoreAs(std::uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

bool IsTextValued(int dataType) { return !IsNumericType(dataType); }

}  // namespace

bool IsNumericType(int dataType) { return dataType >= 6 && dataType <= 10; }


// For numeric fields the data type decides the size, whatever length says.
std::size_t ValueSpan(const FormObject& object) {
  if (object.objectType == objtype::Field) {
    if (IsNumericType(object.dataType)) return static_cast<std::size_t>(NumericSize(object.dataType));
    return object.length > 0 ? static_cast<std::size_t>(object.length) : 0;
  }
  return 2;
}

// The larger of span and length must fit: a double at offset 100 with length 2 needs a record of
// at least 108 bytes. A negative length is refused first, since the cast would turn it into a huge
// size.
bool ValueInBounds(const FormObject& object, std::size_t bufferSize) {
  if (object.length < 0) return false;
  const std::size_t span =
      std::max(ValueSpan(object), static_cast<std::size_t>(object.length));
  return static_cast<std::size_t>(object.offset) + span <= bufferSize;
}

std::int64_t ParseScaledDecimal(std::string_view text, int scale, std::int64_t min,
                                std::int64_t max, bool* exact) {
  const DecimalParts p = SplitDecimal(text);
  if (exact != nullptr) *exact = p.whole;
  // Saturates well above any type's range, so clamping below stays exact.
  constexpr std::uint64_t kCeiling = 10'000'000'000'000'000'000ULL;
  std::uint64_t magnitude = 0;
  bool saturated = false;
  auto push = [&](char d) {
    if (saturated) return;
    // Below this bound another digit still fits 64 bits. Past it the number is over any signed
    // 64-bit limit, so the remaining digits can be ignored.
    if (magnitude > (kCeiling - 9) / 10) {
      saturated = true;
      return;
    }
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(d - '0');
  };
  for (char d : p.intDigits) push(d);
  // Missing fraction digits count as zeros: "1.5" at scale 4 becomes 15000.
  for (int i = 0; i < scale; ++i)
    push(i < static_cast<int>(p.fracDigits.size()) ? p.fracDigits[static_cast<std::size_t>(i)] : '0');
  // The digits beyond the scale decide the rounding. At scale 0, "2.5" gives 2, "3.5" gives 4 and
  // "2.501" gives 3. Rounding alone does not clear exact.
  if (!saturated && static_cast<int>(p.fracDigits.size()) > scale) {
    const std::string_view rest = std::string_view(p.fracDigits).substr(static_cast<std::size_t>(scale));
    bool up = false;
    if (rest[0] > '5') {
      up = true;
    } else if (rest[0] == '5') {
      const bool moreThanHalf = rest.find_first_not_of('0', 1) != std::string_view::npos;
      up = moreThanHalf || (magnitude % 2 == 1);
    }
    if (up) ++magnitude;
  }
  if (p.negative) {
    // Adding 1 before negating avoids overflow when min is the lowest 64-bit value. For 16 bits
    // the limit is 32768, so "-40000" returns -32768 with exact false. A magnitude equal to the
    // limit returns min directly for the same reason.
    const std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
    if (saturated || magnitude > limit) {
      if (exact != nullptr) *exact = false;
      return min;
    }
    if (magnitude == limit) return min;
    return -static_cast<std::int64_t>(magnitude);
  }
  if (saturated || magnitude > static_cast<std::uint64_t>(max)) {
    if (exact != nullptr) *exact = false;
    return max;
  }
  return static_cast<std::int64_t>(magnitude);
}

double ParseDecimal(std::string_view text, bool* exact) {
  const DecimalParts p = SplitDecimal(text);
  if (exact != nullptr) *exact = p.whole;
  if (p.intDigits.empty() && p.fracDigits.empty()) return 0.0;
  // from_chars gets a plain number with a leading digit, so ".5" is passed as "0.5"; the sign is
  // applied at the end.
  std::string normal = p.intDigits.empty() ? "0" : p.intDigits;
  if (!p.fracDigits.empty()) normal += "." + p.fracDigits;
  double v = 0.0;
  const auto r = std::from_chars(normal.data(), normal.data() + normal.size(), v,
                                 std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) {
    v = std::numeric_limits<double>::max();
    if (exact != nullptr) *exact = false;
  }
  if (r.ec == std::errc::invalid_argument) v = 0.0;
  return p.negative ? -v : v;
}

std::string FormatScaled(std::int64_t value, int scale, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxMaskLength);
  scale = std::clamp(scale, 0, 18);
  const bool negative = value < 0;
  std::uint64_t m = negative ? static_cast<std::uint64_t>(-(value + 1)) + 1
                             : static_cast<std::uint64_t>(value);
  int kept = scale;
  // With value 123456, scale 4 and decimals 2, the divisor is 100: q is 1234 and r is 56, above
  // half, so the result is "12.35".
  if (decimals < scale) {
    const std::uint64_t div = PowerOfTen(scale - decimals);
    const std::uint64_t q = m / div, r = m % div, half = div / 2;
    m = q + ((r > half || (r == half && (q % 2 == 1))) ? 1 : 0);
    kept = decimals;
  }
  std::string digits = std::to_string(m);
  // Leading zeros guarantee a digit before the point: 5 at scale 4 becomes "00005" and then
  // "0.0005".
  if (static_cast<int>(digits.size()) <= kept)
    digits.insert(0, static_cast<std::size_t>(kept + 1 - static_cast<int>(digits.size())), '0');
  std::string out = digits.substr(0, digits.size() - static_cast<std::size_t>(kept));
  if (decimals > 0) {
    out += '.';
    out += digits.substr(digits.size() - static_cast<std::size_t>(kept));
    out.append(static_cast<std::size_t>(decimals - kept), '0');
  }
  // The sign is tested after rounding, so -40 at scale 4 with two decimals shows "0.00" without a
  // minus.
  if (negative && m != 0) out.insert(0, 1, '-');
  return out;
}

std::string FormatReal(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  decimals = std::clamp(decimals, 0, kMaxMaskLength);
  // The longest result, a sign, 309 integer digits, the point and 128 decimals, fits this buffer.
  std::array<char, 512> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed,
                               decimals);
  if (r.ec != std::errc()) return {};
  std::string out(buf.data(), r.ptr);
  if (!out.empty() && out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos)
    out.erase(0, 1);  // no "-0.00"
  return out;
}

std::string FitRight(std::string_view text, int width) {
  width = std::clamp(width, 0, kMaxMaskLength);
  const auto w = static_cast<std::size_t>(width);
  // A number too wide is replaced whole, since a cut one would read as another value. The empty
  // text FormatReal gives for a non-finite value also ends up as asterisks.
  if (text.empty() || text.size() > w) return std::string(w, '*');
  return std::string(w - text.size(), ' ') + std::string(text);
}

std::string ReadFieldText(const FormObject& object, const std::uint8_t* buffer,
                          std::size_t size) {
  const std::string mask = FieldMask(object);
  std::string text(mask.size(), ' ');
  const bool readable = buffer != nullptr && ValueInBounds(object, size);
  if (IsNumericType(object.dataType)) {
    if (!readable) return text;
    const std::uint8_t* p = buffer + object.offset;
    std::string shown;
    switch (object.dataType) {
      case 6: shown = FormatScaled(LoadAs<std::int16_t>(p), 0, object.decimals); break;
      case 7: shown = FormatScaled(LoadAs<std::int32_t>(p), 0, object.decimals); break;
      case 8: shown = FormatReal(LoadAs<float>(p), object.decimals); break;
      case 9: shown = FormatReal(LoadAs<double>(p), object.decimals); break;
      default: shown = FormatScaled(LoadAs<std::int64_t>(p), 4, object.decimals); break;
    }
    text = FitRight(shown, static_cast<int>(mask.size()));
    return text;
  }
  if (readable) {
    // The smallest of the three limits wins: with width 10 and length 6, six bytes are read and
    // the last four positions stay blank.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max<int>(object.width, 0)),
                                    static_cast<std::size_t>(object.length), text.size()});
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = static_cast<char>(buffer[object.offset + i]);
      text[i] = c == '\0' ? ' ' : c;
    }
  }
  // Literals go in after the copy, so they replace whatever the record holds at those positions,
  // and they appear even when the record could not be read.
  PutLiterals(mask, text);
  if (object.dataType >= 2 && object.dataType <= 4) ApplyCaseRule(object.dataType, text);
  return text;
}

bool WriteFieldText(const FormObject& object, std::string_view text, std::uint8_t* buffer,
                    std::size_t size) {
  if (buffer == nullptr || !ValueInBounds(object, size)) return true;
  std::uint8_t* p = buffer + object.offset;
  if (IsTextValued(object.dataType)) {
    std::string out(text);
    // This pads or cuts to exactly length bytes, the amount the bounds check covered. Cutting text
    // does not make the result false.
    out.resize(static_cast<std::size_t>(object.length), ' ');
    if (object.dataType == 11) ApplyCaseRule(11, out);
    std::memcpy(p, out.data(), out.size());
    return true;
  }
  bool exact = true;
  switch (object.dataType) {
    case 6:
      // Clamping to the type's limits first makes the narrowing cast lossless: "40000" stores
      // 32767 and returns false.
      StoreAs(p, static_cast<std::int16_t>(ParseScaledDecimal(
                     text, 0, std::numeric_limits<std::int16_t>::min(),
                     std::numeric_limits<std::int16_t>::max(), &exact)));
      break;
    case 7:
      StoreAs(p, static_cast<std::int32_t>(ParseScaledDecimal(
                     text, 0, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), &exact)));
      break;
    case 8: {
      const double d = ParseDecimal(text, &exact);
      constexpr double kMax = std::numeric_limits<float>::max();
      // The range is tested on the double before clamping, because afterwards the excess would no
      // longer show.
      if (d < -kMax || d > kMax) exact = false;
      StoreAs(p, static_cast<float>(std::clamp(d, -kMax, kMax)));
      break;
    }
    case 9: StoreAs(p, ParseDecimal(text, &exact)); break;
    default:
      // Currency is kept in ten-thousandths, so "12.34567" is stored as 123457.
      StoreAs(p, ParseScaledDecimal(text, 4, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max(), &exact));
      break;
  }
  return exact;
}

int ReadValueWord(const FormObject& object, const std::uint8_t* buffer, std::size_t size) {
  if (buffer == nullptr || !ValueInBounds(object, size)) return 0;
  return LoadAs<std::int16_t>(buffer + object.offset);
}

bool WriteValueWord(const FormObject& object, int value, std::uint8_t* buffer, std::size_t size) {
  if (buffer == nullptr || !ValueInBounds(object, size)) return false;
  // Values are clamped, not wrapped: 40000 is stored as 32767. The result is still true, as false
  // here means that nothing was written.
  StoreAs(buffer + object.offset, static_cast<std::int16_t>(std::clamp(value, -32768, 32767)));
  return true;
}

}  // namespace tally
