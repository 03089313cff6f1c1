// The pure parts of the form engine: masks, number reading and formatting,
// values in the record, and the editing keys on a field's text.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "ui/forms/form_edit.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_masks.h"
#include "ui/forms/form_values.h"

namespace tally {
namespace {

// Builds a form field from the few members these tests vary. Value initialisation zeroes the rest,
// so a test sees no leftover settings. The width is counted in screen columns and the length in
// record bytes, so a 4-byte number can be shown 9 columns wide.
FormObject FieldObject(int dataType, int width, int length, int decimals = 0, int offset = 0) {
  FormObject o{};
  o.objectType = objtype::Field;
  o.dataType = static_cast<std::int16_t>(dataType);
  o.width = static_cast<std::int16_t>(width);
  o.length = static_cast<std::int16_t>(length);
  o.decimals = static_cast<std::int16_t>(decimals);
  o.offset = static_cast<std::uint16_t>(offset);
  o.active = 1;
  return o;
}

// The mask table is shared by the whole process, so it is reset on both sides of each test.
// Without the reset afterwards, a mask set here, such as entry 18, would still be there for tests
// that don't use this fixture.
class MaskTable : public ::testing::Test {
 protected:
  void SetUp() override { InitForms(); }
  void TearDown() override { InitForms(); }
};

TEST_F(MaskTable, FieldMasksByDataType) {
  // Entry 18 belongs to the program and is empty until it is set. Entry 19 is left unset on
  // purpose, which is why its case below expects an empty mask.
  SetMask(18, "99/99/99");
  struct Case {
    int dataType, width, decimals;
    std::string mask;
  };
  // For the number types the width includes the decimal point: width 6 with 2 decimals leaves 3
  // digits in front, giving "###.##". Width 3 with 3 decimals can't hold the point, so the mask
  // falls back to plain digit places. Types 0 and 33 have no mask at all.
  const Case cases[] = {
      {1, 4, 0, "XXXX"},       {3, 2, 0, "XX"},           {5, 5, 0, "#####"},
      {6, 6, 2, "###.##"},     {10, 8, 4, "###.####"},    {9, 3, 3, "###"},  // no room for a point
      {11, 1, 0, "L"},         {12, 10, 0, "99-99-9999"}, {17, 10, 0, "99999-9999"},
      {18, 8, 0, "99/99/99"},  {19, 5, 0, ""},            {0, 4, 0, ""},
      {33, 4, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldMask(FieldObject(c.dataType, c.width, c.width, c.decimals)), c.mask)
        << "dataType " << c.dataType;
}

// Entry 13 already reads "99:99", so the refused "XX" must leave it as it was, while entry 21
// takes the same text because it is open to the program. An entry outside the table reads as an
// empty string.
TEST_F(MaskTable, SetMaskOnlyChangesTheProgramsEntriesAndInitFormsResetsThem) {
  SetMask(13, "XX");       // built in: refused
  SetMask(21, "99:99");
  SetMask(40, "9");        // no such entry
  EXPECT_EQ(MaskText(13), "99:99");
  EXPECT_EQ(MaskText(21), "99:99");
  EXPECT_EQ(MaskText(40), "");
  // An overlong mask is cut to 128 characters rather than refused.
  SetMask(22, std::string(200, '9'));
  EXPECT_EQ(MaskText(22).size(), 128u);
  // The reset empties the program's entries but leaves the built-in ones filled, as entry 16
  // shows.
  InitForms();
  EXPECT_EQ(MaskText(21), "");
  EXPECT_EQ(MaskText(16), "9999-9999-9999-9999");
}

TEST(FormMasks, WhatEachMaskCharacterAccepts) {
  struct Case {
    char mask;
    std::string accepted, refused;
  };
  // A space passes for each mask character except the literal '/', which accepts nothing, not even
  // itself. The length 4 given for 'X' covers the high byte 0xE9 and the space after it.
  const Case cases[] = {
      {'A', "aZ ", "5-."},         {'a', "bQ ", "9"},    {'9', "0 9", "a-."},
      {'#', "07-. ", "a+,"},       {'N', "a7 ", "-.!"},  {'L', "TtFfYyNn ", "xX1"},
      {'X', std::string("a!\xE9 ", 4), std::string(1, '\x1C')}, {'/', "", "/ 1"},
  };
  for (const Case& c : cases) {
    // The cast to unsigned char keeps 0xE9 at 233. Where plain char is signed it would otherwise
    // be passed on as a negative number.
    for (char ch : c.accepted)
      EXPECT_TRUE(MaskAccepts(c.mask, static_cast<unsigned char>(ch))) << c.mask << " " << ch;
    for (char ch : c.refused)
      EXPECT_FALSE(MaskAccepts(c.mask, static_cast<unsigned char>(ch))) << c.mask << " " << ch;
  }
  // Shaping is a separate step from accepting: 'A' accepts a lower-case letter and this call then
  // raises it, 'a' does the reverse, and 'X' leaves the character alone.
  EXPECT_EQ(ShapeTyped('A', 'q'), 'Q');
  EXPECT_EQ(ShapeTyped('a', 'Q'), 'q');
  EXPECT_EQ(ShapeTyped('X', 'q'), 'q');
}

// Positions count from 1, so 0 is free to mean that there is no such position. In "99/99/99" the
// slashes sit at 3 and 6, so the step after 2 is 4 and the step before 4 is 2.
TEST(FormMasks, InputPositionsSkipLiterals) {
  const std::string m = "99/99/99";
  EXPECT_EQ(FirstInputPosition(m), 1);
  EXPECT_EQ(NextInputPosition(m, 2), 4);
  EXPECT_EQ(PreviousInputPosition(m, 4), 2);
  EXPECT_EQ(PreviousInputPosition(m, 1), 0);
  EXPECT_EQ(NextInputPosition(m, 8), 0);
  EXPECT_EQ(LastInputPosition(m), 8);
  EXPECT_EQ(InputPositionAtOrAfter(m, 3), 4);
  // A start beyond the end falls back to the last input position instead of returning 0, unlike
  // NextInputPosition at the end of the mask.
  EXPECT_EQ(InputPositionAtOrAfter(m, 20), 8);
  EXPECT_EQ(FirstInputPosition(""), 0);
}

TEST(FormMasks, CaseRules) {
  struct Case {
    int dataType;
    std::string in, out;
  };
  // Type 2 raises the first letter of each word and leaves the others alone, so "mcDonald" keeps
  // its inner capital. The double blank shows that spacing is preserved, which matters because the
  // text has a fixed width.
  const Case cases[] = {
      {1, "the Big sleep", "the Big sleep"}, {2, "the mcDonald  file", "The McDonald  File"},
      {3, "Blue Velvet", "BLUE VELVET"},     {4, "Blue Velvet", "blue velvet"},
      {11, "y", "Y"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    ApplyCaseRule(c.dataType, t);
    EXPECT_EQ(t, c.out) << c.dataType;
  }
}

// The text is read as a decimal, multiplied by ten to the power of the scale, rounded with ties
// going to the even neighbour, and then held within the limits. "0.00015" at scale 4 is 1.5 and
// becomes 2, while "0.00005" is 0.5 and becomes 0.
TEST(FormNumbers, ScaledDecimalsRoundHalfToEvenAndClamp) {
  constexpr std::int64_t i16min = -32768, i16max = 32767;
  constexpr std::int64_t i64min = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t i64max = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::string text;
    int scale;
    std::int64_t min, max, expected;
  };
  // Any nonzero digit after the half breaks the tie, so "2.51" gives 3. Blanks are skipped, so "1
  // 2" is 12, but a stray minus or a second point ends the number: "5-3" is 5 and "1.2.3" is read
  // as 1.2. "32767.5" rounds to 32768 and is then clamped to 32767. At scale 4,
  // "922337203685477.5808" is one too large for 64 bits, yet the same digits with a minus are
  // exactly the minimum.
  const Case cases[] = {
      {"2.5", 0, i16min, i16max, 2},         {"3.5", 0, i16min, i16max, 4},
      {"-2.5", 0, i16min, i16max, -2},       {"-3.5", 0, i16min, i16max, -4},
      {"2.51", 0, i16min, i16max, 3},        {"2.49999", 0, i16min, i16max, 2},
      {"2.50000", 0, i16min, i16max, 2},     {"  12.50", 0, i16min, i16max, 12},
      {"", 0, i16min, i16max, 0},            {"   ", 0, i16min, i16max, 0},
      {"-", 0, i16min, i16max, 0},           {".", 0, i16min, i16max, 0},
      {"1 2", 0, i16min, i16max, 12},        {"5-3", 0, i16min, i16max, 5},
      {"1.2.3", 0, i16min, i16max, 1},       {"12. 5", 0, i16min, i16max, 12},
      {"32767", 0, i16min, i16max, 32767},   {"32768", 0, i16min, i16max, 32767},
      {"-32768", 0, i16min, i16max, -32768}, {"-32769", 0, i16min, i16max, -32768},
      {"32767.5", 0, i16min, i16max, 32767}, {"99999999999999999999999", 0, i16min, i16max, 32767},
      {"0.00005", 4, i64min, i64max, 0},     {"0.00015", 4, i64min, i64max, 2},
      {"0.000051", 4, i64min, i64max, 1},    {"12.5", 4, i64min, i64max, 125000},
      {"-0.00005", 4, i64min, i64max, 0},    {"922337203685477.5807", 4, i64min, i64max, i64max},
      {"922337203685477.5808", 4, i64min, i64max, i64max},
      {"-922337203685477.5808", 4, i64min, i64max, i64min},
      {"-99999999999999999999", 4, i64min, i64max, i64min},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseScaledDecimal(c.text, c.scale, c.min, c.max), c.expected)
        << '"' << c.text << "\" scale " << c.scale;
}

// The stored integer is divided by ten to the power of the scale and rounded half to even at the
// last decimal shown. 125050 at scale 4 is 12.5050 and shows as 12.50, while 125150 is 12.5150 and
// shows as 12.52.
TEST(FormNumbers, FormattingRoundsToTheDecimalsShown) {
  struct Case {
    std::int64_t value;
    int scale, decimals;
    std::string text;
  };
  // A negative value that rounds to nothing loses its sign, so -4 at scale 4 is "0.00". More
  // decimals than the scale are filled with zeros. The 64-bit minimum is included because its
  // magnitude doesn't fit the signed type, so plain negation would overflow.
  const Case cases[] = {
      {125, 0, 2, "125.00"},     {125000, 4, 2, "12.50"},  {125050, 4, 2, "12.50"},
      {125150, 4, 2, "12.52"},   {125151, 4, 2, "12.52"},  {5, 4, 0, "0"},
      {15000, 4, 0, "2"},        {25000, 4, 0, "2"},       {-125000, 4, 1, "-12.5"},
      {-4, 4, 2, "0.00"},        {7, 0, 0, "7"},           {-7, 0, 0, "-7"},
      {1, 4, 6, "0.000100"},
      {std::numeric_limits<std::int64_t>::min(), 4, 4, "-922337203685477.5808"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatScaled(c.value, c.scale, c.decimals), c.text) << c.value;
  EXPECT_EQ(FormatReal(12.5, 2), "12.50");
  EXPECT_EQ(FormatReal(-0.001, 2), "0.00");
  EXPECT_EQ(FormatReal(2.0 / 3.0, 3), "0.667");
  // Infinity and NaN have no digits to show and give an empty text, which FitRight turns into
  // asterisks.
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::infinity(), 2), "");
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::quiet_NaN(), 2), "");
  EXPECT_EQ(FitRight("12.50", 6), " 12.50");
  // A number too wide for its field becomes all asterisks. Cutting digits off would show a wrong
  // but believable value.
  EXPECT_EQ(FitRight("1234567", 4), "****");
  EXPECT_EQ(FitRight("", 3), "***");
}

// Blanks must not end the number, because an edited number field keeps its gaps: "5  .  " is what
// the field holds after a single 5 is typed into "###.##". Text without digits reads as 0.
TEST(FormNumbers, DecimalReadsIgnoreBlanks) {
  EXPECT_DOUBLE_EQ(ParseDecimal(" 12.50"), 12.5);
  EXPECT_DOUBLE_EQ(ParseDecimal("5  .  "), 5.0);
  EXPECT_DOUBLE_EQ(ParseDecimal("-1 2.2 5"), -12.25);
  EXPECT_DOUBLE_EQ(ParseDecimal(""), 0.0);
  EXPECT_DOUBLE_EQ(ParseDecimal("abc"), 0.0);
}

// A record with guard bytes after the part the form is bound to.
struct Record {
  // Bytes 0 to 31 are the record the form may use. Bytes 32 to 47 hold 0xEE, so a write past the
  // bound leaves a visible change without leaving the array.
  std::array<std::uint8_t, 48> bytes{};
  static constexpr std::size_t kBound = 32;
  Record() { bytes.fill(0xEE); std::fill(bytes.begin(), bytes.begin() + kBound, 0); }
  // Copying bytes works at any offset. The tests place a double at 10 and a 64-bit integer at 18,
  // where a cast pointer could be misaligned. There is no range check, so the caller keeps the
  // offset plus the size within 48.
  template <typename T>
  void put(std::size_t at, T v) { std::memcpy(bytes.data() + at, &v, sizeof v); }
  template <typename T>
  T get(std::size_t at) const { T v; std::memcpy(&v, bytes.data() + at, sizeof v); return v; }
  bool guardsIntact() const {
    for (std::size_t i = kBound; i < bytes.size(); ++i)
      if (bytes[i] != 0xEE) return false;
    return true;
  }
};

// The values lie end to end without padding: 2 bytes at 0, 4 at 2, 4 at 6, 8 at 10 and 8 at 18.
// Each offset below has to match its put call.
TEST(FormValues, NumbersReadFormattedForTheirMask) {
  Record r;
  r.put<std::int16_t>(0, -1250);
  r.put<std::int32_t>(2, 1234567);
  r.put<float>(6, 12.5f);
  r.put<double>(10, 2.0 / 3.0);
  r.put<std::int64_t>(18, 125050);
  EXPECT_EQ(ReadFieldText(FieldObject(6, 6, 2, 0, 0), r.bytes.data(), Record::kBound), " -1250");
  // Type 7 holds whole numbers, so its decimal is an added zero. Type 10 holds ten-thousandths:
  // 125050 stands for 12.5050 and shows as 12.50, padded to 7 columns.
  EXPECT_EQ(ReadFieldText(FieldObject(7, 9, 4, 1, 2), r.bytes.data(), Record::kBound), "1234567.0");
  EXPECT_EQ(ReadFieldText(FieldObject(7, 5, 4, 0, 2), r.bytes.data(), Record::kBound), "*****");
  EXPECT_EQ(ReadFieldText(FieldObject(8, 6, 4, 2, 6), r.bytes.data(), Record::kBound), " 12.50");
  EXPECT_EQ(ReadFieldText(FieldObject(9, 5, 8, 3, 10), r.bytes.data(), Record::kBound), "0.667");
  EXPECT_EQ(ReadFieldText(FieldObject(10, 7, 8, 2, 18), r.bytes.data(), Record::kBound), "  12.50");
}

TEST_F(MaskTable, TextsReadWithLiteralsAndCaseRules) {
  SetMask(18, "99/99/99");
  Record r;
  // The record has blanks where the mask has slashes; reading puts the mask's literals in their
  // place.
  std::memcpy(r.bytes.data(), "12 31 99", 8);
  // The count of 9 covers the zero byte inside the text and leaves out the final terminator. The
  // inner zero reads as a blank, which is also where type 2 starts a new word.
  std::memcpy(r.bytes.data() + 8, "big\0sleep", 9);
  EXPECT_EQ(ReadFieldText(FieldObject(18, 8, 8, 0, 0), r.bytes.data(), Record::kBound), "12/31/99");
  EXPECT_EQ(ReadFieldText(FieldObject(2, 9, 9, 0, 8), r.bytes.data(), Record::kBound), "Big Sleep");
  EXPECT_EQ(ReadFieldText(FieldObject(1, 4, 4, 0, 8), r.bytes.data(), Record::kBound), "big ");
}

TEST(FormValues, StoringTextsAndNumbers) {
  Record r;
  WriteFieldText(FieldObject(1, 5, 5, 0, 0), "ab", r.bytes.data(), Record::kBound);
  // Short text is filled with blanks to the field's length and gets no terminator. The sixth byte
  // is compared too, to show that it is still 0.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes.data()), 6), std::string("ab   \0", 6));
  WriteFieldText(FieldObject(11, 1, 1, 0, 5), "y", r.bytes.data(), Record::kBound);
  EXPECT_EQ(r.bytes[5], 'Y');
  WriteFieldText(FieldObject(6, 6, 2, 0, 6), " 40000", r.bytes.data(), Record::kBound);
  EXPECT_EQ(r.get<std::int16_t>(6), 32767);
  WriteFieldText(FieldObject(7, 11, 4, 0, 8), "-3000000000", r.bytes.data(), Record::kBound);
  EXPECT_EQ(r.get<std::int32_t>(8), std::numeric_limits<std::int32_t>::min());
  // Sixty nines are far beyond the float range; the stored value is the largest finite float and
  // not infinity.
  WriteFieldText(FieldObject(8, 60, 4, 0, 12), std::string(60, '9'), r.bytes.data(), Record::kBound);
  EXPECT_EQ(r.get<float>(12), std::numeric_limits<float>::max());
  WriteFieldText(FieldObject(9, 8, 8, 0, 16), "0.1", r.bytes.data(), Record::kBound);
  EXPECT_EQ(r.get<double>(16), 0.1);  // as typed, no rounding to decimals
  // 1.00015 at scale 4 is 10001.5, a tie that goes to the even 10002. The 8 bytes end at byte 31,
  // so writing any further would reach the guards.
  WriteFieldText(FieldObject(10, 8, 8, 0, 24), "1.00015", r.bytes.data(), Record::kBound);
  EXPECT_EQ(r.get<std::int64_t>(24), 10002);
  EXPECT_TRUE(r.guardsIntact());
}

// An object is in bounds only if its whole value lies inside the bound size. A field outside it
// reads as blanks and ignores writes; a button outside it reads as 0 and reports the failed write.
TEST(FormValues, ObjectsOutsideTheBoundRecordAreNeverReadOrWritten) {
  Record r;
  // The 7 at bytes 30 and 31 is a second guard, inside the bound, for objects that start in range
  // and run over the end.
  r.put<std::int16_t>(30, 7);
  struct Case {
    FormObject object;
    bool inBounds;
  };
  FormObject button{};
  button.objectType = objtype::PushButton;
  button.dataType = 6;
  button.length = 2;
  FormObject lateButton = button;
  lateButton.offset = 31;  // its word would reach byte 32
  FormObject edgeButton = button;
  edgeButton.offset = 30;
  FormObject negative = FieldObject(1, 4, -1, 0, 0);
  // Eight bytes at 24 end exactly at 32 and fit; at 25 they don't. Type 9 at 28 is refused
  // although its stated length of 2 would fit, because a double takes 8 bytes. Offset 65535 plus 2
  // would wrap round to 1 in 16-bit arithmetic and look valid.
  const Case cases[] = {
      {FieldObject(1, 8, 8, 0, 24), true},   {FieldObject(1, 8, 8, 0, 25), false},
      {FieldObject(9, 8, 8, 0, 24), true},   {FieldObject(9, 8, 2, 0, 28), false},
      {FieldObject(1, 2, 2, 0, 65535), false}, {edgeButton, true},
      {lateButton, false},                   {negative, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueInBounds(c.object, Record::kBound), c.inBounds) << c.object.offset;
    if (c.inBounds) continue;
    if (c.object.objectType == objtype::Field) {
      WriteFieldText(c.object, "12345678", r.bytes.data(), Record::kBound);
      EXPECT_EQ(ReadFieldText(c.object, r.bytes.data(), Record::kBound),
                std::string(FieldMask(c.object).size(), ' '));
    } else {
      EXPECT_FALSE(WriteValueWord(c.object, -3, r.bytes.data(), Record::kBound));
      EXPECT_EQ(ReadValueWord(c.object, r.bytes.data(), Record::kBound), 0);
    }
  }
  EXPECT_TRUE(r.guardsIntact());
  EXPECT_EQ(r.get<std::int16_t>(30), 7);
  EXPECT_EQ(ReadValueWord(edgeButton, r.bytes.data(), Record::kBound), 7);
  // A null record must be left alone even when the size passed with it is not zero.
  WriteFieldText(FieldObject(1, 4, 4, 0, 0), "abcd", nullptr, 100);  // no record bound
}

// Editing keys on a field's text.
FieldEdit Edit(int dataType, std::string mask, std::string text) {
  // The mask is handed over directly and not looked up by type, so the editing tests need no mask
  // table and can use types 18 and 20 without setting them.
  FieldEdit e;
  // The width is taken before the call because arguments are evaluated in no fixed order, and the
  // mask might already have been moved from.
  const int width = static_cast<int>(mask.size());
  BeginFieldEdit(e, dataType, width, std::move(mask), std::move(text));
  return e;
}

// The result of each key is dropped, so refused keys pass silently; tests that care check the text
// and cursor afterwards.
void Type(FieldEdit& e, std::string_view keys, bool insert = false) {
  for (char c : keys) EditTypeChar(e, static_cast<unsigned char>(c), insert);
}

TEST(FormEditing, TypingAtTheStartOfAnUnchangedFieldReplacesIt) {
  // The field starts with the cursor at 1 and its old text in place. The first key blanks the
  // digits but keeps the point, which belongs to the mask.
  FieldEdit e = Edit(9, "###.##", " 12.50");
  EXPECT_TRUE(EditTypeChar(e, '5', false));
  EXPECT_EQ(e.text, "5  .  ");
  EXPECT_EQ(e.cursor, 2);
  EXPECT_DOUBLE_EQ(ParseDecimal(e.text), 5.0);
  Type(e, "0");
  EXPECT_EQ(e.text, "50 .  ");  // no longer fresh: nothing cleared

  FieldEdit masked = Edit(18, "99/99/99", "12/31/99");
  Type(masked, "0");  // mask types above 11 are typed over, never cleared
  EXPECT_EQ(masked.text, "02/31/99");
}

TEST(FormEditing, DecimalPointJumpsToTheFraction) {
  FieldEdit e = Edit(9, "###.##", " 12.50");
  // After the 3 the cursor is at 2. The point is not stored but moves the cursor to 5, just past
  // the mask's own point, so 2 and 5 land in the fraction and the gap stays blank.
  Type(e, "3.25");
  EXPECT_EQ(e.text, "3  .25");
  EXPECT_DOUBLE_EQ(ParseDecimal(e.text), 3.25);
  FieldEdit plain = Edit(6, "####", "  12");
  Type(plain, "1.5");  // no decimal position: the point is typed
  EXPECT_EQ(plain.text, "1.5 ");
}

TEST(FormEditing, DateMaskSkipsSlashesBackspaceOnlyMovesCtrlYKeepsLiterals) {
  FieldEdit e = Edit(18, "99/99/99", "12/31/99");
  Type(e, "01");
  EXPECT_EQ(e.text, "01/31/99");
  EXPECT_EQ(e.cursor, 4);
  Type(e, "x");  // refused
  EXPECT_EQ(e.text, "01/31/99");
  // The result is false because the text did not change, even though the cursor stepped back from
  // 4 to 2 over the slash. Closing up characters here would push digits across the literals.
  EXPECT_FALSE(EditBackspace(e));
  EXPECT_EQ(e.cursor, 2);
  EXPECT_EQ(e.text, "01/31/99");
  EXPECT_FALSE(EditDelete(e));
  EXPECT_EQ(e.text, "01/31/99");
  // Typing resumes at position 2, where the backspace left the cursor, so the digits fill 2, 4, 5,
  // 7 and 8.
  Type(e, "22800");
  EXPECT_EQ(e.text, "02/28/00");
  EXPECT_EQ(e.cursor, 8);
  Type(e, "7");  // at the last position the cursor stays
  EXPECT_EQ(e.text, "02/28/07");
  EXPECT_EQ(e.cursor, 8);
  EXPECT_TRUE(EditBlank(e));
  EXPECT_EQ(e.text, "  /  /  ");
  EXPECT_EQ(e.cursor, 1);
}

TEST(FormEditing, LogicalFieldTakesOnlyYesNoTrueFalse) {
  for (char refused : std::string("xA1 -")) {
    FieldEdit e = Edit(11, "L", "N");
    if (refused == ' ') continue;  // a space is taken everywhere
    EXPECT_FALSE(EditTypeChar(e, static_cast<unsigned char>(refused), false)) << refused;
    EXPECT_EQ(e.text, "N");
  }
  for (char taken : std::string("tTfFyYnN")) {
    FieldEdit e = Edit(11, "L", " ");
    EditTypeChar(e, static_cast<unsigned char>(taken), false);
    // Letters are stored in upper case; in ASCII a lower-case letter lies 32 above its capital, so
    // 't' (116) becomes 'T' (84).
    EXPECT_EQ(e.text[0], taken >= 'a' ? taken - 32 : taken);
  }
}

TEST(FormEditing, InsertShiftsTheRestRight) {
  FieldEdit e = Edit(1, "XXXXX", "abcd ");
  // The step to position 2 leaves the start of the field, where typing into unchanged text would
  // replace it.
  EditRight(e);
  EXPECT_TRUE(EditTypeChar(e, 'X', true));
  EXPECT_EQ(e.text, "aXbcd");
  EXPECT_EQ(e.cursor, 3);
  EditTypeChar(e, 'Y', true);  // the last character falls off
  EXPECT_EQ(e.text, "aXYbc");

  FieldEdit masked = Edit(18, "99/99/99", "12/31/99");
  EditTypeChar(masked, '5', true);  // masked types overwrite even with Insert on
  EXPECT_EQ(masked.text, "52/31/99");

  FieldEdit number = Edit(9, "###.##", "123.45");
  EditRight(number);
  EditTypeChar(number, '9', true);  // the shift stops at the decimal point
  // Only "123" takes part in the shift: the 9 goes in at position 2, the 2 moves right and the 3
  // is lost at the point. The fraction keeps its place value.
  EXPECT_EQ(number.text, "192.45");
}

TEST(FormEditing, BackspaceDeleteHomeEndAndUndo) {
  FieldEdit e = Edit(1, "XXXX", "abcd");
  // End goes one past the last character that isn't blank, but not beyond the width, so a full
  // field puts the cursor on its last character. Backspace from there removes the c before it and
  // pulls the d left.
  EditEnd(e);
  EXPECT_EQ(e.cursor, 4);  // at most the width
  EXPECT_TRUE(EditBackspace(e));
  EXPECT_EQ(e.text, "abd ");
  EXPECT_EQ(e.cursor, 3);
  EditHome(e);
  EXPECT_EQ(e.cursor, 1);
  EXPECT_TRUE(EditDelete(e));
  EXPECT_EQ(e.text, "bd  ");
  EditEnd(e);
  EXPECT_EQ(e.cursor, 3);
  // Undo brings back the text the edit began with, puts the cursor at 1 and clears the changed
  // mark.
  EXPECT_TRUE(EditRestore(e));
  EXPECT_EQ(e.text, "abcd");
  EXPECT_EQ(e.cursor, 1);
  EXPECT_FALSE(e.changed);

  FieldEdit single = Edit(1, "XXXX", "a   ");
  EXPECT_TRUE(EditBackspace(single));  // at position 1 a lone character goes
  EXPECT_EQ(single.text, "    ");
  FieldEdit two = Edit(1, "XXXX", "ab  ");
  // With more than one character there is nothing before position 1 to remove, so the key is
  // refused.
  EXPECT_FALSE(EditBackspace(two));
  EXPECT_EQ(two.text, "ab  ");

  FieldEdit blank = Edit(1, "XXXX", "    ");
  EditEnd(blank);
  EXPECT_EQ(blank.cursor, 1);
  FieldEdit date = Edit(18, "99/99/99", "12/3    ");
  EditEnd(date);
  EXPECT_EQ(date.cursor, 5);
  // Starting from 5, the first step reaches 4 and the second jumps over the slash to 2.
  EditLeft(date);
  EditLeft(date);
  EXPECT_EQ(date.cursor, 2);
  EditRight(date);
  EXPECT_EQ(date.cursor, 4);
}

TEST(FormEditing, MaskLettersShapeCase) {
  // 'A' places raise letters and 'a' places lower them as they are typed, so "bcDE" comes out as
  // "BCde".
  FieldEdit e = Edit(20, "AAaa99", "      ");
  Type(e, "bcDE12");
  EXPECT_EQ(e.text, "BCde12");
}

}  // namespace
}  // namespace tally
