/*
 * Checks, with small tables of inputs and two hand-filled records, how fixed-width record fields
 * are judged filled, ordered, matched by their beginning and read as numbers.
 */
#include "fields/field_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "video/video_record.h"

namespace tally {
namespace {

// The first byte that is not a blank decides. In the last row that byte is a NUL, below 0x20, so
// the field counts as empty although an x follows.
TEST(FieldText, FilledOnlyAboveBlanksAsUnsignedBytes) {
  struct Case {
    std::string bytes;
    bool filled;
  } cases[] = {
      {"     ", false},
      {std::string(5, '\0'), false},
      {"\x01\x02   ", false},       // control characters sort below a blank
      {"    a", true},
      {"\xE9    ", true},           // a code page 437 letter is above 0x7F
      {std::string("  \0 x", 5), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldIsFilled(c.bytes.data(), static_cast<int>(c.bytes.size())), c.filled) << c.bytes;
}

TEST(FieldText, ComparesTextUnsignedAndNumbersSigned) {
  VideoRecord a{}, b{};
  std::memset(a.title, ' ', sizeof a.title);
  std::memset(b.title, ' ', sizeof b.title);
  a.title[0] = 'Z';
  b.title[0] = static_cast<char>(0x82);  // above every ASCII letter
  // Unsigned, 0x82 is 130 and sorts after 'Z' (90); as a signed char it would be -126 and the
  // order would turn round.
  EXPECT_LT(CompareField(&a, &b, TALLY_FIELD_REF(VideoRecord, title)), 0);
  a.year = -1;
  b.year = 0;
  EXPECT_LT(CompareField(&a, &b, TALLY_FIELD_REF(VideoRecord, year)), 0);
  EXPECT_EQ(FieldNumber(&a, TALLY_FIELD_REF(VideoRecord, year)), -1);
  EXPECT_EQ((TALLY_FIELD_REF(VideoRecord, title)).kind, FieldKind::Text);
}

TEST(FieldText, BeginsWithIgnoresCaseAndTrailingBlanks) {
  const char field[8] = {'S', 't', 'a', 'r', 'r', ' ', ' ', ' '};
  struct Case {
    const char* text;
    bool match;
  } cases[] = {{"star", true}, {"STAR   ", true}, {"", true}, {" star", false},
               {"starry", false}, {"starr   x", false}, {"Starr   ", true}};
  for (const Case& c : cases) EXPECT_EQ(FieldBeginsWith(field, 8, c.text), c.match) << c.text;
}

TEST(FieldText, ReadsDecimalsAsTheTrailerDoes) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"  042", 42}, {"8:15", 8}, {"", 0}, {"x12", 0}, {" 1 2", 1},
               {"99999999999999", INT_MAX}};
  // Reading skips leading blanks and stops at the first character that is no digit; a number too
  // large for int is held at INT_MAX.
  for (const Case& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace tally
