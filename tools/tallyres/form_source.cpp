// Forms: one object per line in id order, bound to the fields of the
// program's own records by name, placed on the blank cells of the form's
// background screen.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "tools/tallyres/build_error.h"
#include "tools/tallyres/object_kinds.h"
#include "tools/tallyres/record_fields.h"
#include "tools/tallyres/resource_sources.h"
#include "ui/forms/form_object.h"

namespace tally::res {

namespace {

constexpr int kMaxObjects = 100;

// The kit's masks: 11..17 built in, 18 and 21 set by the program at start-up.
std::string MaskOf(int dataType) {
  // Built on the first call and kept. The text's length matters as much as its content, since
  // SizeField compares it with the size of the record field.
  static const std::map<int, std::string> masks = {
      {11, "L"},           {12, "99-99-9999"},          {13, "99:99"},      {14, "999-9999"},
      {15, "999-99-9999"}, {16, "9999-9999-9999-9999"}, {17, "99999-9999"}, {18, "99/99/99"},
      {21, "99:99"}};
  const auto it = masks.find(dataType);
  return it == masks.end() ? "" : it->second;
}

// Decides whether ParseObject takes the third word of the line as a quoted caption or already as a
// keyword.
bool HasCaption(int type) {
  return type == objtype::PushButton || type == objtype::CheckBox || type == objtype::RadioButton ||
         type == objtype::FramedButton || type == objtype::ShadowedButton;
}

// The kinds that may stand together in one group. A check box is left out because it keeps a word
// of its own.
bool IsButton(int type) {
  return type == objtype::PushButton || type == objtype::FramedButton || type == objtype::ShadowedButton;
}

// Rows and columns count from 1, and rows and cols are counts, so the last row covered is row +
// rows - 1.
struct Rect {
  int row, col, rows, cols;
};

// The cells an object covers inside its window.
Rect CellsOf(const FormObject& o) {
  // Meant for finished objects: width and decimals have their final meaning only after SizeField
  // or SizeObject has run.
  switch (o.objectType) {
    case objtype::FramedButton: return {.row = o.row, .col = o.col, .rows = 3, .cols = o.width};
    // The shadow takes one more column and one more row than the face, so a width of 6 covers 2
    // rows of 7 cells.
    case objtype::ShadowedButton: return {.row = o.row, .col = o.col, .rows = 2, .cols = o.width + 1};
    case objtype::UserArea:
    // For these two kinds width holds the rows and decimals the columns, as SizeObject stored
    // them: 'size 5 20' covers 5 rows of 20 cells.
    case objtype::ListBox: return {.row = o.row, .col = o.col, .rows = o.width, .cols = o.decimals};
    case objtype::VScrollBar: return {.row = o.row, .col = o.col, .rows = o.width, .cols = 1};
    default: return {.row = o.row, .col = o.col, .rows = 1, .cols = o.width};
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  // The ends are exclusive, so neighbours may touch: columns 1..10 end at 11, and an object
  // starting in column 11 does not overlap them.
  return a.row < b.row + b.rows && b.row < a.row + a.rows && a.col < b.col + b.cols && b.col < a.col + a.cols;
}

// -1 means not given; colours from the source are 0..255, so 0 remains a usable colour.
struct Style {
  int attr = -1, focus = -1;
};

// What is gathered between 'form' and 'end'. The lists run in parallel: objects[i] names fields[i]
// and was read from lines[i + 1], because lines[0] is the form's head. Style lines are not kept in
// lines, as they would break that step of one.
struct FormState {
  int entry = 0;
  std::string buffer;
  int screen = -1;
  std::map<int, Style> styles;
  ApiForm form;
  std::vector<std::string> fields;  // the field each object names
  std::vector<SourceLine> lines;
};

void CheckPlacement(const FormState& f, const SourceContext& context) {
  const HelpScreen* screen = nullptr;
  // A missing screen library and a missing screen number both leave the pointer null and end in
  // the same message.
  if (context.screens && context.screens->screens.count(f.screen)) screen = &context.screens->screens.at(f.screen);
  if (!screen) Fail(f.lines.front().where(), "the form's screen " + std::to_string(f.screen) + " does not exist");
  for (std::size_t i = 0; i < f.form.objects.size(); ++i) {
    const FormObject& o = f.form.objects[i];
    const Rect r = CellsOf(o);
    const SourceLine& line = f.lines[i + 1];
    // Compares the last cell covered, not the one after it: a framed button is 3 rows high, so on
    // a 10-row screen it fits at row 8 (8 + 3 - 1 = 10) and fails at row 9. This must come before
    // the loop below, which uses these cells as indexes into the image.
    if (r.row < 1 || r.col < 1 || r.row + r.rows - 1 > screen->imageRows || r.col + r.cols - 1 > screen->imageCols)
      Fail(line.where(), "object " + std::to_string(o.id) + " reaches outside the " + std::to_string(screen->imageRows) +
                             " x " + std::to_string(screen->imageCols) + " inside of screen " +
                             std::to_string(f.screen));
    // The image is stored row by row from 0 while the form counts from 1: row 2, column 3 of a
    // 40-column screen is index 1 * 40 + 2 = 42. A blank is the one character that counts as free.
    for (int y = r.row; y < r.row + r.rows; ++y)
      for (int x = r.col; x < r.col + r.cols; ++x)
        if (screen->chars[static_cast<std::size_t>((y - 1) * screen->imageCols + (x - 1))] != ' ')
          Fail(line.where(), "object " + std::to_string(o.id) + " covers text of screen " + std::to_string(f.screen) +
                                 " at row " + std::to_string(y) + ", column " + std::to_string(x));
    // Looking back at earlier objects alone still meets each pair once, and puts the message on
    // the line that was added later.
    for (std::size_t j = 0; j < i; ++j)
      if (Overlap(r, CellsOf(f.form.objects[j])))
        Fail(line.where(), "object " + std::to_string(o.id) + " overlaps object " +
                               std::to_string(f.form.objects[j].id));
  }
}

// Two passes: the first holds the members of a group to one field and one family of kinds, the
// second looks for clashes of bytes and hot letters between pairs. Fail does not return, so the
// first clash found ends the build.
void CheckValues(const FormState& f) {
  // Objects of one group share one word; no other two objects share a byte.
  std::map<int, std::size_t> firstOfGroup;
  for (std::size_t i = 0; i < f.form.objects.size(); ++i) {
    const FormObject& o = f.form.objects[i];
    const SourceLine& line = f.lines[i + 1];
    // A list box is passed over because its group number names a list and says nothing about a
    // shared word.
    if (o.group != 0 && o.objectType != objtype::ListBox) {
      const auto it = firstOfGroup.find(o.group);
      // The first member sets the field and kind that later members are measured against, so it
      // has nothing to be compared with itself.
      if (it == firstOfGroup.end()) {
        firstOfGroup[o.group] = i;
        continue;
      }
      const FormObject& first = f.form.objects[it->second];
      if (first.offset != o.offset || first.length != o.length)
        Fail(line.where(), "object " + std::to_string(o.id) + " is in group " + std::to_string(o.group) +
                               " but not on its field " + f.fields[it->second]);
      // Push, framed and shadowed buttons may be mixed with one another, but none of them with a
      // radio button, nor either family with another kind.
      if (IsButton(first.objectType) != IsButton(o.objectType) ||
          (first.objectType == objtype::RadioButton) != (o.objectType == objtype::RadioButton))
        Fail(line.where(), "group " + std::to_string(o.group) + " mixes buttons and radio buttons");
      // A member must follow another of its group directly: with groups 3, 3, 4, 3 the fourth
      // object finds 4 before it and fails.
      if (i != it->second + 1 && f.form.objects[i - 1].group != o.group)
        Fail(line.where(), "the objects of group " + std::to_string(o.group) + " are not next to each other");
    }
  }
  for (std::size_t i = 0; i < f.form.objects.size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const FormObject& o = f.form.objects[i];
      const FormObject& p = f.form.objects[j];
      // A user area is drawn and edited by the program: its word is no value of the form's.
      const bool grouped = (o.group != 0 && o.group == p.group) || o.objectType == objtype::UserArea ||
                           p.objectType == objtype::UserArea;
      // Byte ranges are half open: a word at offset 10 covers 10 and 11, so a field starting at 12
      // is accepted and one starting at 11 is not.
      if (!grouped && o.offset < p.offset + p.length && p.offset < o.offset + o.length)
        Fail(f.lines[i + 1].where(), "object " + std::to_string(o.id) + " shares bytes of " + f.fields[i] +
                                         " with object " + std::to_string(p.id));
      // A blank means no hot letter, so objects without one do not clash. Case is ignored: 's' and
      // 'S' are the same key. The casts to unsigned char matter because std::toupper is undefined
      // for negative values, which code page 437 letters above 127 can have as plain char.
      if (o.hotKey != ' ' && std::toupper(static_cast<unsigned char>(o.hotKey)) ==
                                 std::toupper(static_cast<unsigned char>(p.hotKey)))
        Fail(f.lines[i + 1].where(), std::string("hot letter ") + o.hotKey + " is also object " +
                                         std::to_string(p.id) + "'s");
    }
}

// What the words after an object's kind, id and caption give, as they are read.
struct ObjectWords {
  // A reference to the object ParseObject is filling, so the readers below change that object
  // directly. Values that depend on the kind, or on a default, wait in the other members until the
  // whole line is read.
  FormObject& o;
  std::string field;
  // These tell a word that was given from one left out where the value cannot: 'help 0' is a valid
  // choice and must not look like a missing help.
  bool at = false, widthGiven = false, typeGiven = false, help = false;
  int width = 0, sizeRows = 0, sizeCols = 0;
  int attr = -1, focus = -1;
};

using ReadWords = void (*)(const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext& context);

// The reader may use v[0] up to v[values - 1]; ReadObjectWords makes sure they exist before it
// calls.
struct ObjectKeyword {
  const char* word;
  std::size_t values;
  ReadWords read;
};

// No caller passes a limit beyond 32767, so a number within its range survives the cast unchanged.
std::int16_t Word16(const SourceLine& line, const std::string& word, long low, long high) {
  return static_cast<std::int16_t>(ParseNumberIn(line, word, low, high));
}

// Lambdas without captures convert to plain function pointers, which lets the table be constexpr.
// To add a keyword, add a row: the lookup and the list in the error message both come from here.
// Keywords may come in any order, and a repeated one overwrites the earlier value.
constexpr ObjectKeyword kObjectKeywords[] = {
    {"on", 1, [](const SourceLine&, const std::string* v, ObjectWords& w, const SourceContext&) { w.field = v[0]; }},
    {"at", 2,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.o.row = Word16(line, v[0], 1, 255);
       w.o.col = Word16(line, v[1], 1, 255);
       w.at = true;
     }},
    {"width", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       // Kept aside rather than put in the object, because SizeField and SizeObject may still
       // derive the width or refuse this one.
       w.width = static_cast<int>(ParseNumberIn(line, v[0], 1, 132));
       w.widthGiven = true;
     }},
    {"decimals", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.o.decimals = Word16(line, v[0], 0, 9);
     }},
    {"type", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.o.dataType = Word16(line, v[0], 1, 32);
       w.typeGiven = true;
     }},
    {"hot", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       // Counted after conversion, since one letter can take several bytes in the source's
       // encoding but is a single byte in code page 437.
       const std::string hot = ToCp437(line, v[0]);
       if (hot.size() != 1) Fail(line.where(), "a hot letter is one character: " + v[0]);
       w.o.hotKey = hot[0];
     }},
    {"group", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.o.group = Word16(line, v[0], 1, 32767);
     }},
    {"colour", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       // Colour and focus are independent: giving one here leaves the other to the style of the
       // object's kind.
       w.attr = static_cast<int>(ParseNumberIn(line, v[0], 0, 255));
     }},
    {"focus", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.focus = static_cast<int>(ParseNumberIn(line, v[0], 0, 255));
     }},
    {"active", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.o.active = Word16(line, v[0], -1, 1);
     }},
    {"top", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.o.listTop = Word16(line, v[0], 0, 32767);
     }},
    {"size", 2,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       w.sizeRows = static_cast<int>(ParseNumberIn(line, v[0], 1, 255));
       w.sizeCols = static_cast<int>(ParseNumberIn(line, v[1], 1, 255));
     }},
    {"length", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext&) {
       // Shares its variable with 'width'. The lower limit is 2 here and 1 there.
       w.width = static_cast<int>(ParseNumberIn(line, v[0], 2, 255));
       w.widthGiven = true;
     }},
    {"help", 1,
     [](const SourceLine& line, const std::string* v, ObjectWords& w, const SourceContext& context) {
       w.o.helpScreen = static_cast<std::int16_t>(ResolveHelp(line, v[0], context));
       // Set even when the topic is unknown and ResolveHelp returned 0, so a page still to be
       // written gives a warning and does not stop the build.
       w.help = true;
     }},
};

std::string KeywordList() {
  std::string list;
  for (const ObjectKeyword& k : kObjectKeywords) list += (list.empty() ? "" : ", ") + std::string(k.word);
  return list;
}

// Reads the words from k on through the keyword table.
void ReadObjectWords(const SourceLine& line, std::size_t k, ObjectWords& w, const SourceContext& context) {
  const std::vector<std::string>& words = line.words;
  while (k < words.size()) {
    const ObjectKeyword* keyword = nullptr;
    for (const ObjectKeyword& candidate : kObjectKeywords)
      if (words[k] == candidate.word) keyword = &candidate;
    if (keyword == nullptr) Fail(line.where(), "unknown word " + words[k] + " (" + KeywordList() + ")");
    // k + values is the index of the last value needed: with 'at' at index 4 of 6 words, 4 + 2 = 6
    // is past the end, so the second number is missing. The test guards the pointer handed to the
    // reader.
    if (k + keyword->values >= words.size())
      Fail(line.where(), words[k] + " needs " + std::to_string(keyword->values) + " value(s)");
    keyword->read(line, &words[k + 1], w, context);
    // Steps over the keyword and its values: 'at 3 10' at index 2 leads on to index 5.
    k += keyword->values + 1;
  }
}

// A field's data type and width from its record field: text, a number of
// the field's size, or a mask as long as the field.
void SizeField(const SourceLine& line, ObjectWords& w, const RecordField& rf) {
  FormObject& o = w.o;
  const std::string size = std::to_string(rf.size());
  // Without 'type' the record decides: text gives 1, a 4-byte number 7 and any other number 6.
  if (!w.typeGiven) o.dataType = static_cast<std::int16_t>(rf.text() ? 1 : rf.size() == 4 ? 7 : 6);
  const int dt = o.dataType;
  // The type picks the rule: up to 5 is text, 6 to 10 a number, and above that a mask.
  if (dt <= 5) {
    if (!rf.text()) Fail(line.where(), w.field + " is a number; data type " + std::to_string(dt) + " is text");
    if (!w.widthGiven) w.width = rf.size();
    if (w.width != rf.size())
      Fail(line.where(), "a text field's width is its length: " + w.field + " is " + size + " long, not " +
                             std::to_string(w.width));
  } else if (dt <= 10) {
    // The type's byte count must equal the field's, or the form would read and write a different
    // number of bytes than the record holds.
    if (rf.text() || NumericSize(dt) != rf.size())
      Fail(line.where(), "data type " + std::to_string(dt) + " takes " + std::to_string(NumericSize(dt)) +
                             " bytes; " + w.field + " is " + size + (rf.text() ? " of text" : ""));
    if (!w.widthGiven) Fail(line.where(), "a number field needs its display 'width'");
    // Equality is refused too, as the decimal point needs a column: width 5 takes at most 4
    // decimals.
    if (o.decimals > 0 && o.decimals >= w.width) Fail(line.where(), "more decimals than the width holds");
  } else {
    const std::string mask = MaskOf(dt);
    if (mask.empty()) Fail(line.where(), "mask " + std::to_string(dt) + " is empty in the kit");
    // A mask is as long as the text it edits, so \"99/99/99\" needs a text field of exactly 8
    // bytes.
    if (!rf.text() || static_cast<int>(mask.size()) != rf.size())
      Fail(line.where(), "mask " + std::to_string(dt) + " (\"" + mask + "\") is " + std::to_string(mask.size()) +
                             " long; " + w.field + " is " + size);
    if (!w.widthGiven) w.width = rf.size();
    if (w.width != rf.size()) Fail(line.where(), "a masked field's width is its mask's length");
  }
}

// The width of the other kinds: their box, their length, or their caption's.
void SizeObject(const SourceLine& line, ObjectWords& w, const std::string& caption) {
  FormObject& o = w.o;
  const std::vector<std::string>& words = line.words;
  switch (o.objectType) {
    case objtype::UserArea:
    case objtype::ListBox:
      if (w.sizeRows == 0) Fail(line.where(), words[0] + " needs 'size ROWS COLUMNS'");
      // The object has no members of its own for a box, so rows go to width and columns to
      // decimals, where CellsOf finds them. A 'decimals' given on the line is overwritten.
      w.width = w.sizeRows;
      o.decimals = static_cast<std::int16_t>(w.sizeCols);
      break;
    case objtype::VScrollBar:
    case objtype::HScrollBar:
      if (!w.widthGiven) Fail(line.where(), "a scroll bar needs its 'length'");
      break;
    default: {
      // Buttons "< caption >", check boxes "[X] caption", radio buttons "(•) caption".
      const int natural = static_cast<int>(caption.size()) + (o.objectType == objtype::ShadowedButton ? 2 : 4);
      if (w.widthGiven && w.width != natural)
        Fail(line.where(), "the width of " + words[0] + " " + words[1] + " is its caption's length + " +
                               std::to_string(natural - static_cast<int>(caption.size())));
      w.width = natural;
      // The letter may differ in case from the caption, so both sides are raised before the
      // search: 'a' is found in \"Save\" and in \"SAVE\".
      if (o.hotKey != ' ') {
        std::string upper = caption;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.find(static_cast<char>(std::toupper(static_cast<unsigned char>(o.hotKey)))) == std::string::npos)
          Fail(line.where(), std::string("hot letter ") + o.hotKey + " is not in the caption");
      }
      break;
    }
  }
}

// Every kind but the field keeps its value in one 16-bit word.
void CheckValueWord(const SourceLine& line, ObjectWords& w, const RecordField& rf) {
  FormObject& o = w.o;
  const std::vector<std::string>& words = line.words;
  // 'type 6' is redundant but allowed; any other is refused before the type is set, so a wrong one
  // is not silently replaced.
  if (w.typeGiven && o.dataType != 6) Fail(line.where(), "only fields have a data type other than 6");
  o.dataType = 6;
  if (rf.text() || rf.size() != 2) Fail(line.where(), words[0] + " " + words[1] + " needs a 16-bit word; " + w.field + " is not one");
}

FormObject ParseObject(const SourceLine& line, FormState& f, const SourceContext& context) {
  const std::vector<std::string>& words = line.words;
  FormObject o{};
  // Blanks rather than zeros, so a caption shorter than the field is padded to its full size by
  // what is already there.
  std::memset(o.text, ' ', sizeof o.text);
  o.hotKey = ' ';
  o.active = 1;
  o.objectType = static_cast<std::int16_t>(ObjectTypeOfWord(words[0]));
  // Ids must run 1, 2, 3 without gaps, which makes an object's id its index in the form plus one.
  const int expected = static_cast<int>(f.form.objects.size()) + 1;
  if (words.size() < 2) Fail(line.where(), "an object needs its id");
  const int id = static_cast<int>(ParseNumber(line, words[1]));
  if (id != expected)
    Fail(line.where(), "object " + std::to_string(id) + " where object " + std::to_string(expected) + " comes next");
  o.id = static_cast<std::int16_t>(id);
  std::size_t k = 2;
  std::string caption;
  if (HasCaption(o.objectType)) {
    if (words.size() < 3 || !IsQuoted(words[2])) Fail(line.where(), words[0] + " " + words[1] + " needs its caption in quotes");
    caption = ToCp437(line, Unquote(line, words[2]));
    if (caption.empty() || caption.size() > sizeof o.text)
      Fail(line.where(), "a caption is 1 to 20 characters: \"" + Unquote(line, words[2]) + "\"");
    // Copies no terminating zero: a caption may fill the whole field, and the size test just above
    // keeps the copy inside it.
    std::memcpy(o.text, caption.data(), caption.size());
    k = 3;
  }
  ObjectWords w{.o = o};
  // w.o refers to o, so the loop fills o itself; the checks after it see the line's words whatever
  // order they came in.
  ReadObjectWords(line, k, w, context);

  const std::string object = "object " + std::to_string(id);
  if (!w.at) Fail(line.where(), object + " needs 'at ROW COL'");
  if (w.field.empty()) Fail(line.where(), object + " needs 'on FIELD' of " + f.buffer);
  const RecordField* rf = FindRecordField(f.buffer, w.field);
  if (!rf) Fail(line.where(), "unknown field " + w.field + " of " + f.buffer);
  // Offset and length come from the record and not from the source text, so a changed record
  // layout needs no change in the forms.
  o.offset = static_cast<std::uint16_t>(rf->offset());
  o.length = static_cast<std::int16_t>(rf->size());
  // Scroll bars are the two kinds that may go without a help topic; theirs stays 0.
  if (!w.help && o.objectType != objtype::VScrollBar && o.objectType != objtype::HScrollBar)
    Fail(line.where(), object + " needs 'help TOPIC'");

  // The index creates an entry of -1, -1 for a kind that has no style yet, and the test below then
  // reports the missing colour. A style must therefore stand above the objects that use it.
  const Style& style = f.styles[o.objectType];
  o.attr = static_cast<std::int16_t>(w.attr >= 0 ? w.attr : style.attr);
  o.focusAttr = static_cast<std::int16_t>(w.focus >= 0 ? w.focus : style.focus);
  if (o.attr < 0 || o.focusAttr < 0)
    Fail(line.where(), object + " has no colour: give 'colour' and 'focus' or a 'style " + words[0] + "'");

  if (o.objectType == objtype::Field) {
    SizeField(line, w, *rf);
  } else {
    // Sizing comes first, so a missing size or length is reported before a wrong value field.
    SizeObject(line, w, caption);
    CheckValueWord(line, w, *rf);
  }
  if ((IsButton(o.objectType) || o.objectType == objtype::RadioButton) && o.group == 0)
    Fail(line.where(), words[0] + " " + words[1] + " needs a 'group'");
  if (o.objectType == objtype::CheckBox && o.group != 0) Fail(line.where(), "a check box has its own word, not a group");
  // The range also catches a missing 'group', which leaves 0.
  if (o.objectType == objtype::ListBox && (o.group < 1 || o.group > 5))
    Fail(line.where(), "a list box names its list 1..5 with 'group'");
  // Stored only now, because sizing has just settled w.width from the box, the caption or the
  // record.
  o.width = static_cast<std::int16_t>(w.width);
  f.fields.push_back(w.field);
  return o;
}

}  // namespace

// Walks the lines once, form by form. i is shared by the outer and inner loops, so after 'end' it
// must stand on the next form's head. Each line needs at least one word, since the first is read
// without a test.
void ParseForms(const std::vector<SourceLine>& lines, const SourceContext& context, ApiLibrary& library) {
  std::size_t i = 0;
  while (i < lines.size()) {
    const SourceLine& head = lines[i];
    const std::vector<std::string>& w = head.words;
    // The count is tested before w[3] and w[5] are touched; the order keeps a short line from
    // being read past its end.
    if (w[0] != "form" || w.size() != 7 || w[3] != "screen" || w[5] != "name")
      Fail(head.where(), "expected 'form ENTRY BUFFER screen NUMBER name NAME', found: " + head.raw);
    FormState f;
    f.entry = static_cast<int>(ParseNumberIn(head, w[1], 1, 999));
    f.buffer = w[2];
    f.screen = static_cast<int>(ParseNumberIn(head, w[4], 0, 32767));
    if (!IsKnownBuffer(f.buffer)) Fail(head.where(), "unknown form buffer " + f.buffer);
    if (library.forms.count(f.entry)) Fail(head.where(), "form " + w[1] + " is defined twice");
    const std::string name = CheckedName(head, w[6]);
    if (context.names) AddName(context.names->forms, head.where(), name, f.entry);
    // The head takes index 0, which is what shifts the objects' lines by one in the checks.
    f.lines.push_back(head);
    bool closed = false;
    for (++i; i < lines.size(); ++i) {
      const SourceLine& line = lines[i];
      if (line.words[0] == "end" && line.words.size() == 1) {
        closed = true;
        // The break skips the loop's own increment, so the step past 'end' is made here; without
        // it the outer loop would take 'end' for a form's head.
        ++i;
        break;
      }
      if (line.words[0] == "style") {
        if (line.words.size() != 4 || ObjectTypeOfWord(line.words[1]) == 0)
          Fail(line.where(), "style KIND COLOUR FOCUS");
        // Applies to the objects that follow; a second style for the same kind replaces the first
        // from there on.
        f.styles[ObjectTypeOfWord(line.words[1])] = {static_cast<int>(ParseNumberIn(line, line.words[2], 0, 255)),
                                                      static_cast<int>(ParseNumberIn(line, line.words[3], 0, 255))};
        continue;
      }
      if (ObjectTypeOfWord(line.words[0]) == 0) Fail(line.where(), "unknown object kind: " + line.words[0]);
      f.lines.push_back(line);
      f.form.objects.push_back(ParseObject(line, f, context));
    }
    if (!closed) Fail(head.where(), "form " + w[1] + " has no 'end'");
    if (f.form.objects.size() > static_cast<std::size_t>(kMaxObjects))
      Fail(head.where(), "a form holds at most 100 objects");
    // Both checks compare objects with one another, so they wait until the form is complete.
    CheckValues(f);
    CheckPlacement(f, context);
    // Reached only when the checks passed, as Fail does not return; a refused form does not enter
    // the library.
    library.forms[f.entry] = std::move(f.form);
  }
}

// A word that starts with a digit is a screen number and skips the topic table, so a topic's name
// cannot begin with one.
int ResolveHelp(const SourceLine& line, const std::string& word, const SourceContext& context) {
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0])))
    return static_cast<int>(ParseNumberIn(line, word, 0, 32767));
  bool named = false;
  if (context.references) {
    // The search must come before the push_back, which would otherwise make the word look already
    // named. It keeps the warning to the first use of a topic; without a reference list, each use
    // of an unknown topic warns.
    named = std::find(context.references->begin(), context.references->end(), word) != context.references->end();
    context.references->push_back(word);
  }
  const auto it = context.topics.find(word);
  if (it != context.topics.end()) return it->second;
  if (context.warnings && !named)
    context.warnings->push_back(line.where() + ": warning: help page " + word + " does not exist yet (screen 0 shown)");
  return 0;
}

}  // namespace tally::res
