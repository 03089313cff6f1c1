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
  static const std::map<int, std::string> masks = {
      {11, "L"},           {12, "99-99-9999"},          {13, "99:99"},      {14, "999-9999"},
      {15, "999-99-9999"}, {16, "9999-9999-9999-9999"}, {17, "99999-9999"}, {18, "99/99/99"},
      {21, "99:99"}};
  const auto it = masks.find(dataType);
  return it == masks.end() ? "" : it->second;
}

bool HasCaption(int type) {
  return type == objtype::PushButton || type == objtype::CheckBox || type == objtype::RadioButton ||
         type == objtype::FramedButton || type == objtype::ShadowedButton;
}

bool IsButton(int type) {
  return type == objtype::PushButton || type == objtype::FramedButton || type == objtype::ShadowedButton;
}

struct Rect {
  int row, col, rows, cols;
};

// The cells an object covers inside its window.
Rect CellsOf(const FormObject& o) {
  switch (o.objectType) {
    case objtype::FramedButton: return {o.row, o.col, 3, o.width};
    case objtype::ShadowedButton: return {o.row, o.col, 2, o.width + 1};
    case objtype::UserArea:
    case objtype::ListBox: return {o.row, o.col, o.width, o.decimals};
    case objtype::VScrollBar: return {o.row, o.col, o.width, 1};
    default: return {o.row, o.col, 1, o.width};
  }
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.row < b.row + b.rows && b.row < a.row + a.rows && a.col < b.col + b.cols && b.col < a.col + a.cols;
}

struct Style {
  int attr = -1, focus = -1;
};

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
  if (context.screens && context.screens->screens.count(f.screen)) screen = &context.screens->screens.at(f.screen);
  if (!screen) Fail(f.lines.front().where(), "the form's screen " + std::to_string(f.screen) + " does not exist");
  for (std::size_t i = 0; i < f.form.objects.size(); ++i) {
    const FormObject& o = f.form.objects[i];
    const Rect r = CellsOf(o);
    const SourceLine& line = f.lines[i + 1];
    if (r.row < 1 || r.col < 1 || r.row + r.rows - 1 > screen->imageRows || r.col + r.cols - 1 > screen->imageCols)
      Fail(line.where(), "object " + std::to_string(o.id) + " reaches outside the " + std::to_string(screen->imageRows) +
                             " x " + std::to_string(screen->imageCols) + " inside of screen " +
                             std::to_string(f.screen));
    for (int y = r.row; y < r.row + r.rows; ++y)
      for (int x = r.col; x < r.col + r.cols; ++x)
        if (screen->chars[static_cast<std::size_t>((y - 1) * screen->imageCols + (x - 1))] != ' ')
          Fail(line.where(), "object " + std::to_string(o.id) + " covers text of screen " + std::to_string(f.screen) +
                                 " at row " + std::to_string(y) + ", column " + std::to_string(x));
    for (std::size_t j = 0; j < i; ++j)
      if (Overlap(r, CellsOf(f.form.objects[j])))
        Fail(line.where(), "object " + std::to_string(o.id) + " overlaps object " +
                               std::to_string(f.form.objects[j].id));
  }
}

void CheckValues(const FormState& f) {
  // Objects of one group share one word; no other two objects share a byte.
  std::map<int, std::size_t> firstOfGroup;
  for (std::size_t i = 0; i < f.form.objects.size(); ++i) {
    const FormObject& o = f.form.objects[i];
    const SourceLine& line = f.lines[i + 1];
    if (o.group != 0 && o.objectType != objtype::ListBox) {
      const auto it = firstOfGroup.find(o.group);
      if (it == firstOfGroup.end()) {
        firstOfGroup[o.group] = i;
        continue;
      }
      const FormObject& first = f.form.objects[it->second];
      if (first.offset != o.offset || first.length != o.length)
        Fail(line.where(), "object " + std::to_string(o.id) + " is in group " + std::to_string(o.group) +
                               " but not on its field " + f.fields[it->second]);
      if (IsButton(first.objectType) != IsButton(o.objectType) ||
          (first.objectType == objtype::RadioButton) != (o.objectType == objtype::RadioButton))
        Fail(line.where(), "group " + std::to_string(o.group) + " mixes buttons and radio buttons");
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
      if (!grouped && o.offset < p.offset + p.length && p.offset < o.offset + o.length)
        Fail(f.lines[i + 1].where(), "object " + std::to_string(o.id) + " shares bytes of " + f.fields[i] +
                                         " with object " + std::to_string(p.id));
      if (o.hotKey != ' ' && std::toupper(static_cast<unsigned char>(o.hotKey)) ==
                                 std::toupper(static_cast<unsigned char>(p.hotKey)))
        Fail(f.lines[i + 1].where(), std::string("hot letter ") + o.hotKey + " is also object " +
                                         std::to_string(p.id) + "'s");
    }
}

FormObject ParseObject(const SourceLine& line, FormState& f, const SourceContext& context) {
  const std::vector<std::string>& w = line.words;
  FormObject o{};
  std::memset(o.text, ' ', sizeof o.text);
  o.hotKey = ' ';
  o.active = 1;
  o.objectType = static_cast<std::int16_t>(ObjectTypeOfWord(w[0]));
  const int expected = static_cast<int>(f.form.objects.size()) + 1;
  if (w.size() < 2) Fail(line.where(), "an object needs its id");
  const int id = static_cast<int>(ParseNumber(line, w[1]));
  if (id != expected) Fail(line.where(), "object " + std::to_string(id) + " where object " + std::to_string(expected) + " comes next");
  o.id = static_cast<std::int16_t>(id);
  std::size_t k = 2;
  std::string caption;
  if (HasCaption(o.objectType)) {
    if (w.size() < 3 || !IsQuoted(w[2])) Fail(line.where(), w[0] + " " + w[1] + " needs its caption in quotes");
    caption = ToCp437(line, Unquote(line, w[2]));
    if (caption.empty() || caption.size() > sizeof o.text)
      Fail(line.where(), "a caption is 1 to 20 characters: \"" + Unquote(line, w[2]) + "\"");
    std::memcpy(o.text, caption.data(), caption.size());
    k = 3;
  }
  std::string field;
  bool at = false, widthGiven = false, typeGiven = false, help = false;
  int width = 0, sizeRows = 0, sizeCols = 0;
  int attr = -1, focus = -1;
  const auto need = [&](std::size_t n) {
    if (k + n >= w.size()) Fail(line.where(), w[k] + " needs " + std::to_string(n) + " value(s)");
  };
  for (; k < w.size(); ++k) {
    const std::string& key = w[k];
    if (key == "on") {
      need(1);
      field = w[++k];
    } else if (key == "at") {
      need(2);
      o.row = static_cast<std::int16_t>(ParseNumberIn(line, w[k + 1], 1, 255));
      o.col = static_cast<std::int16_t>(ParseNumberIn(line, w[k + 2], 1, 255));
      k += 2;
      at = true;
    } else if (key == "width") {
      need(1);
      width = static_cast<int>(ParseNumberIn(line, w[++k], 1, 132));
      widthGiven = true;
    } else if (key == "decimals") {
      need(1);
      o.decimals = static_cast<std::int16_t>(ParseNumberIn(line, w[++k], 0, 9));
    } else if (key == "type") {
      need(1);
      o.dataType = static_cast<std::int16_t>(ParseNumberIn(line, w[++k], 1, 32));
      typeGiven = true;
    } else if (key == "hot") {
      need(1);
      const std::string hot = ToCp437(line, w[++k]);
      if (hot.size() != 1) Fail(line.where(), "a hot letter is one character: " + w[k]);
      o.hotKey = hot[0];
    } else if (key == "group") {
      need(1);
      o.group = static_cast<std::int16_t>(ParseNumberIn(line, w[++k], 1, 32767));
    } else if (key == "colour") {
      need(1);
      attr = static_cast<int>(ParseNumberIn(line, w[++k], 0, 255));
    } else if (key == "focus") {
      need(1);
      focus = static_cast<int>(ParseNumberIn(line, w[++k], 0, 255));
    } else if (key == "active") {
      need(1);
      o.active = static_cast<std::int16_t>(ParseNumberIn(line, w[++k], -1, 1));
    } else if (key == "top") {
      need(1);
      o.listTop = static_cast<std::int16_t>(ParseNumberIn(line, w[++k], 0, 32767));
    } else if (key == "size") {
      need(2);
      sizeRows = static_cast<int>(ParseNumberIn(line, w[k + 1], 1, 255));
      sizeCols = static_cast<int>(ParseNumberIn(line, w[k + 2], 1, 255));
      k += 2;
    } else if (key == "length") {
      need(1);
      width = static_cast<int>(ParseNumberIn(line, w[++k], 2, 255));
      widthGiven = true;
    } else if (key == "help") {
      need(1);
      o.helpScreen = static_cast<std::int16_t>(ResolveHelp(line, w[++k], context));
      help = true;
    } else {
      Fail(line.where(), "unknown word " + key + " (on, at, width, decimals, type, hot, group, colour, focus, active, top, size, length, help)");
    }
  }
  if (!at) Fail(line.where(), "object " + std::to_string(id) + " needs 'at ROW COL'");
  if (field.empty()) Fail(line.where(), "object " + std::to_string(id) + " needs 'on FIELD' of " + f.buffer);
  const RecordField* rf = FindRecordField(f.buffer, field);
  if (!rf) Fail(line.where(), "unknown field " + field + " of " + f.buffer);
  o.offset = static_cast<std::uint16_t>(rf->offset());
  o.length = static_cast<std::int16_t>(rf->size());
  if (!help && o.objectType != objtype::VScrollBar && o.objectType != objtype::HScrollBar)
    Fail(line.where(), "object " + std::to_string(id) + " needs 'help TOPIC'");

  const Style& style = f.styles[o.objectType];
  o.attr = static_cast<std::int16_t>(attr >= 0 ? attr : style.attr);
  o.focusAttr = static_cast<std::int16_t>(focus >= 0 ? focus : style.focus);
  if (o.attr < 0 || o.focusAttr < 0)
    Fail(line.where(), "object " + std::to_string(id) + " has no colour: give 'colour' and 'focus' or a 'style " + w[0] + "'");

  const std::string size = std::to_string(rf->size());
  switch (o.objectType) {
    case objtype::Field: {
      if (!typeGiven) o.dataType = static_cast<std::int16_t>(rf->text() ? 1 : rf->size() == 4 ? 7 : 6);
      const int dt = o.dataType;
      if (dt <= 5) {
        if (!rf->text()) Fail(line.where(), field + " is a number; data type " + std::to_string(dt) + " is text");
        if (!widthGiven) width = rf->size();
        if (width != rf->size())
          Fail(line.where(), "a text field's width is its length: " + field + " is " + size + " long, not " +
                                 std::to_string(width));
      } else if (dt <= 10) {
        if (rf->text() || NumericSize(dt) != rf->size())
          Fail(line.where(), "data type " + std::to_string(dt) + " takes " + std::to_string(NumericSize(dt)) +
                                 " bytes; " + field + " is " + size + (rf->text() ? " of text" : ""));
        if (!widthGiven) Fail(line.where(), "a number field needs its display 'width'");
        if (o.decimals > 0 && o.decimals >= width) Fail(line.where(), "more decimals than the width holds");
      } else {
        const std::string mask = MaskOf(dt);
        if (mask.empty()) Fail(line.where(), "mask " + std::to_string(dt) + " is empty in the kit");
        if (!rf->text() || static_cast<int>(mask.size()) != rf->size())
          Fail(line.where(), "mask " + std::to_string(dt) + " (\"" + mask + "\") is " + std::to_string(mask.size()) +
                                 " long; " + field + " is " + size);
        if (!widthGiven) width = rf->size();
        if (width != rf->size()) Fail(line.where(), "a masked field's width is its mask's length");
      }
      break;
    }
    case objtype::UserArea:
    case objtype::ListBox:
      if (sizeRows == 0) Fail(line.where(), w[0] + " needs 'size ROWS COLUMNS'");
      width = sizeRows;
      o.decimals = static_cast<std::int16_t>(sizeCols);
      break;
    case objtype::VScrollBar:
    case objtype::HScrollBar:
      if (!widthGiven) Fail(line.where(), "a scroll bar needs its 'length'");
      break;
    default: {
      // Buttons "< caption >", check boxes "[X] caption", radio buttons "(•) caption".
      const int natural = static_cast<int>(caption.size()) + (o.objectType == objtype::ShadowedButton ? 2 : 4);
      if (widthGiven && width != natural)
        Fail(line.where(), "the width of " + w[0] + " " + w[1] + " is its caption's length + " +
                               std::to_string(natural - static_cast<int>(caption.size())));
      width = natural;
      if (o.hotKey != ' ') {
        std::string upper = caption;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.find(static_cast<char>(std::toupper(static_cast<unsigned char>(o.hotKey)))) == std::string::npos)
          Fail(line.where(), std::string("hot letter ") + o.hotKey + " is not in the caption");
      }
      break;
    }
  }
  if (o.objectType != objtype::Field) {
    if (typeGiven && o.dataType != 6) Fail(line.where(), "only fields have a data type other than 6");
    o.dataType = 6;
    if (rf->text() || rf->size() != 2) Fail(line.where(), w[0] + " " + w[1] + " needs a 16-bit word; " + field + " is not one");
  }
  if ((IsButton(o.objectType) || o.objectType == objtype::RadioButton) && o.group == 0)
    Fail(line.where(), w[0] + " " + w[1] + " needs a 'group'");
  if (o.objectType == objtype::CheckBox && o.group != 0) Fail(line.where(), "a check box has its own word, not a group");
  if (o.objectType == objtype::ListBox && (o.group < 1 || o.group > 5))
    Fail(line.where(), "a list box names its list 1..5 with 'group'");
  o.width = static_cast<std::int16_t>(width);
  f.fields.push_back(field);
  return o;
}

}  // namespace

void ParseForms(const std::vector<SourceLine>& lines, const SourceContext& context, ApiLibrary& library) {
  std::size_t i = 0;
  while (i < lines.size()) {
    const SourceLine& head = lines[i];
    const std::vector<std::string>& w = head.words;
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
    f.lines.push_back(head);
    bool closed = false;
    for (++i; i < lines.size(); ++i) {
      const SourceLine& line = lines[i];
      if (line.words[0] == "end" && line.words.size() == 1) {
        closed = true;
        ++i;
        break;
      }
      if (line.words[0] == "style") {
        if (line.words.size() != 4 || ObjectTypeOfWord(line.words[1]) == 0)
          Fail(line.where(), "style KIND COLOUR FOCUS");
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
    CheckValues(f);
    CheckPlacement(f, context);
    library.forms[f.entry] = std::move(f.form);
  }
}

int ResolveHelp(const SourceLine& line, const std::string& word, const SourceContext& context) {
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0])))
    return static_cast<int>(ParseNumberIn(line, word, 0, 32767));
  bool named = false;
  if (context.references) {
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
