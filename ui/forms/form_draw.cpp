// How each kind of form object looks in its window's image, and where the
// cursor stands.
//
// Buttons: a plain button is drawn in attr with its hot letter in focusAttr;
// the default button (group word +ordinal) has its brackets or box lines in
// focusAttr; the pressed one (-ordinal) has its caption in focusAttr and its
// hot letter in attr. A shadowed default button is drawn in focusAttr. The
// button holding the focus (what Enter presses) is drawn in reverse: attr's
// two colours swapped, its hot letter (and a default's brackets) in
// focusAttr's colour on that ground, so it stands apart from the default
// and the rest in colour and in monochrome alike.
#include <algorithm>
#include <string>

#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_state.h"
#include "ui/forms/form_values.h"

namespace tally {

namespace {

constexpr std::uint8_t kShadowRight = 220, kShadowBelow = 223;
constexpr std::uint8_t kTrack = 176, kThumb = 178;
constexpr std::uint8_t kRadioDot = 7;

// Writes cells into one window's image, with rows and columns counted from 1. Cells outside the
// image are dropped, so an object that hangs over an edge is cut off there and the drawing
// functions need no bounds checks of their own.
struct Painter {
  Window& w;
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    if (row < 1 || col < 1 || row > w.imageRows || col > w.imageCols) return;
    // The image is stored row by row: with 80 columns, row 2, column 3 is cell 82.
    w.image[static_cast<std::size_t>((row - 1) * w.imageCols + (col - 1))] = Cell{ch, attr};
  }
  void text(int row, int col, std::string_view s, std::uint8_t attr) {
    for (std::size_t i = 0; i < s.size(); ++i)
      put(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
  }
};

std::uint8_t Attr(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// The text has a fixed size and may be padded with blanks or zero bytes. Trailing padding is cut
// and zero bytes inside become blanks, so the result's size is the width the button layouts count
// with. Text that is all padding gives an empty caption.
std::string Caption(const FormObject& o) {
  std::string s(o.text, sizeof o.text);
  // The explicit length 2 keeps the zero byte in the search set; a plain literal would end before
  // it.
  const auto end = s.find_last_not_of(std::string(" \0", 2));
  s.resize(end == std::string::npos ? 0 : end + 1);
  for (char& c : s)
    if (c == '\0') c = ' ';
  return s;
}

// Changes ASCII letters alone; bytes above 127 pass as they are.
unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// Index of the hot letter in the caption, or npos.
std::size_t HotIndex(const FormObject& o, const std::string& caption) {
  const auto hot = Upper(static_cast<unsigned char>(o.hotKey));
  // A blank or zero hot key means none. Without this test a blank would match the first space in
  // the caption.
  if (hot == ' ' || hot == 0) return std::string::npos;
  for (std::size_t i = 0; i < caption.size(); ++i)
    if (Upper(static_cast<unsigned char>(caption[i])) == hot) return i;
  return std::string::npos;
}

// The hot letter is painted over the finished caption, so the order matters. Only its first
// occurrence is lit, in the case the caption uses.
void CaptionAt(Painter& p, int row, int col, const FormObject& o, const std::string& caption,
               std::uint8_t body, std::uint8_t hot) {
  p.text(row, col, caption, body);
  if (const auto i = HotIndex(o, caption); i != std::string::npos)
    p.put(row, col + static_cast<int>(i), static_cast<std::uint8_t>(caption[i]), hot);
}

struct ButtonLook {
  bool isDefault = false, pressed = false, focused = false;
};

// The buttons of a group share one value. For the second button, 2 makes it the default, -2 makes
// it pressed, and other values leave it plain.
ButtonLook LookOf(int window, const FormSlot& s) {
  const int value = GroupValue(window, s.object);
  const int ordinal = OrdinalOf(s);
  return {.isDefault = value == ordinal, .pressed = value == -ordinal,
          .focused = IsFocused(window, s.object.id)};
}

// The colours of a button's caption, its hot letter and its brackets or box.
struct ButtonColours {
  std::uint8_t body, hot, edge;
};

// Swaps the low three bits of each half and drops the bright and blink bits: 0x1E becomes 0x61.
std::uint8_t Reversed(int attr) {
  return static_cast<std::uint8_t>(((attr & 0x07) << 4) | ((attr >> 4) & 0x07));
}

// With attr 0x17 and focusAttr 0x1E, a focused button gets ground 0x71 and lit 0x7E: one
// background, two foregrounds. A pressed button still swaps caption and hot letter, so the focus
// doesn't hide that state.
ButtonColours ColoursOf(const FormObject& o, ButtonLook look) {
  if (look.focused) {
    const std::uint8_t ground = Reversed(o.attr);
    const auto lit = static_cast<std::uint8_t>((ground & 0xF0) | (o.focusAttr & 0x0F));
    if (look.pressed) return {.body = lit, .hot = ground, .edge = lit};
    return {.body = ground, .hot = lit, .edge = look.isDefault ? lit : ground};
  }
  const std::uint8_t body = Attr(look.pressed ? o.focusAttr : o.attr);
  return {.body = body,
          .hot = Attr(look.pressed ? o.attr : o.focusAttr),
          .edge = look.isDefault ? Attr(o.focusAttr) : body};
}

void DrawField(Painter& p, int window, const FormObject& o, bool focused) {
  const WindowForm* f = FormOf(window);
  // The focused field shows the text being edited; other fields are read from the record.
  const std::string text =
      focused ? FormEngine().edit.field.text : ReadFieldText(o, f->buffer, f->size);
  const std::uint8_t attr = Attr(focused ? o.focusAttr : o.attr);
  const int width = std::clamp<int>(o.width, 0, p.w.imageCols);
  for (int i = 0; i < width; ++i) {
    // Positions past the end of the text are painted blank, which wipes what a longer value left
    // behind.
    const auto ch = i < static_cast<int>(text.size())
                        ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)])
                        : std::uint8_t{' '};
    p.put(o.row, o.col + i, ch, attr);
  }
}

// Takes four cells more than the caption: "OK" at column 10 puts < at 10, the caption at 12 and
// 13, and > at 15.
void DrawPushButton(Painter& p, const FormObject& o, ButtonLook look) {
  const std::string caption = Caption(o);
  const auto [body, hot, bracket] = ColoursOf(o, look);
  const int n = static_cast<int>(caption.size());
  p.put(o.row, o.col, '<', bracket);
  p.put(o.row, o.col + 1, ' ', body);
  CaptionAt(p, o.row, o.col + 2, o, caption, body, hot);
  p.put(o.row, o.col + 2 + n, ' ', body);
  p.put(o.row, o.col + 3 + n, '>', bracket);
}

// Takes three rows, with the caption on the middle one. inner counts the caption and a blank on
// each side: for "OK" it is 4, so the right edge stands at o.col + 5.
void DrawFramedButton(Painter& p, const FormObject& o, ButtonLook look) {
  const std::string caption = Caption(o);
  const auto [body, hot, line] = ColoursOf(o, look);
  const int inner = static_cast<int>(caption.size()) + 2;
  p.put(o.row, o.col, 218, line);
  p.put(o.row + 2, o.col, 192, line);
  for (int i = 1; i <= inner; ++i) {
    p.put(o.row, o.col + i, 196, line);
    p.put(o.row + 2, o.col + i, 196, line);
  }
  p.put(o.row, o.col + inner + 1, 191, line);
  p.put(o.row + 2, o.col + inner + 1, 217, line);
  p.put(o.row + 1, o.col, 179, line);
  p.put(o.row + 1, o.col + 1, ' ', body);
  CaptionAt(p, o.row + 1, o.col + 2, o, caption, body, hot);
  p.put(o.row + 1, o.col + inner, ' ', body);
  p.put(o.row + 1, o.col + inner + 1, 179, line);
}

void DrawShadowedButton(Painter& p, const FormObject& o, ButtonLook look) {
  const std::string caption = Caption(o);
  const int len = static_cast<int>(caption.size()) + 2;
  const std::uint8_t ground = p.w.attr;
  // Keeps only the window's background colour, which makes the shadow black on that ground.
  const auto shadow = static_cast<std::uint8_t>(ground & 0x70);
  // The face moves down and right by one cell when pressed. This area covers both positions and
  // the shadow, so clearing it first removes the former state.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c <= len; ++c) p.put(o.row + r, o.col + c, ' ', ground);
  std::uint8_t body = Attr(look.isDefault ? o.focusAttr : o.attr);
  std::uint8_t hot = Attr(look.isDefault ? o.attr : o.focusAttr);
  // The focus colours replace the default's, so a focused default has the same colours as another
  // focused button of this kind.
  if (look.focused) {
    body = Reversed(o.attr);
    hot = static_cast<std::uint8_t>((body & 0xF0) | (o.focusAttr & 0x0F));
  }
  // A pressed button sinks into its shadow.
  const int row = look.pressed ? o.row + 1 : o.row;
  const int col = look.pressed ? o.col + 1 : o.col;
  p.put(row, col, ' ', body);
  CaptionAt(p, row, col + 1, o, caption, body, hot);
  p.put(row, col + len - 1, ' ', body);
  if (!look.pressed) {
    p.put(o.row, o.col + len, kShadowRight, shadow);
    // For "OK", len is 4: the face covers offsets 0 to 3, the right shadow offset 4, and this
    // lower one offsets 1 to 4, which gives the shadow its step to the right.
    for (int c = 1; c <= len; ++c) p.put(o.row + 1, o.col + c, kShadowBelow, shadow);
  }
}

void DrawMarked(Painter& p, const FormObject& o, bool focused, char open, std::uint8_t mark,
                char close) {
  const std::string caption = Caption(o);
  // With the focus, the body takes focusAttr as well, so the hot letter no longer stands out from
  // the caption.
  const std::uint8_t body = Attr(focused ? o.focusAttr : o.attr);
  p.put(o.row, o.col, static_cast<std::uint8_t>(open), body);
  p.put(o.row, o.col + 1, mark, body);
  p.put(o.row, o.col + 2, static_cast<std::uint8_t>(close), body);
  p.put(o.row, o.col + 3, ' ', body);
  CaptionAt(p, o.row, o.col + 4, o, caption, body, Attr(o.focusAttr));
}

void DrawListBox(Painter& p, const FormObject& o) {
  // For a list box, width holds the number of rows and decimals the number of columns.
  const int rows = std::max<int>(o.width, 0), cols = std::max<int>(o.decimals, 0);
  if (rows == 0 || cols == 0) return;
  // A frame needs a line on both sides and at least one cell between them. ListRows and
  // UpdateFormCursor repeat this test and must agree with it, or items and cursor would shift
  // against the frame.
  const bool framed = rows >= 3 && cols >= 3;
  const int f = framed ? 1 : 0;
  const std::uint8_t attr = Attr(o.attr);
  if (framed) {
    for (int c = 1; c < cols - 1; ++c) {
      p.put(o.row, o.col + c, 196, attr);
      p.put(o.row + rows - 1, o.col + c, 196, attr);
    }
    for (int r = 1; r < rows - 1; ++r) {
      p.put(o.row + r, o.col, 179, attr);
      p.put(o.row + r, o.col + cols - 1, 179, attr);
    }
    p.put(o.row, o.col, 218, attr);
    p.put(o.row, o.col + cols - 1, 191, attr);
    p.put(o.row + rows - 1, o.col, 192, attr);
    p.put(o.row + rows - 1, o.col + cols - 1, 217, attr);
  }
  // A group number outside 1..kListCount has no list; the box is then drawn with blank rows.
  const ListState* l = o.group >= 1 && o.group <= kListCount
                           ? &FormEngine().lists[static_cast<std::size_t>(o.group)]
                           : nullptr;
  const int top = std::max<int>(o.listTop, 1);
  const int inner = cols - 2 * f;
  for (int r = 0; r < ListRows(o); ++r) {
    // Items count from 1: with top 3, the first row shows items[2].
    const int item = top + r;
    std::string text;
    if (l != nullptr && item <= static_cast<int>(l->items.size()))
      text = l->items[static_cast<std::size_t>(item - 1)];
    // Cutting or padding to the inner width keeps a long item off the frame, lets the selection
    // colour span the row, and blanks the rows after the last item.
    text.resize(static_cast<std::size_t>(inner), ' ');
    const bool selected = l != nullptr && item == l->selection;
    p.text(o.row + f + r, o.col + f, text, Attr(selected ? o.focusAttr : o.attr));
  }
}

void DrawScrollBar(Painter& p, int window, const FormObject& o) {
  const int len = o.width;
  if (len < 1) return;
  const bool vertical = o.objectType == objtype::VScrollBar;
  const std::uint8_t attr = Attr(o.attr);
  auto at = [&](int k, std::uint8_t ch) {
    if (vertical)
      p.put(o.row + k, o.col, ch, attr);
    else
      p.put(o.row, o.col + k, ch, attr);
  };
  for (int k = 1; k < len - 1; ++k) at(k, kTrack);
  at(0, vertical ? 24 : 27);
  if (len >= 2) at(len - 1, vertical ? 25 : 26);
  if (len >= 3) {
    // The thumb stays between the two end cells: with length 10 the value is held to 0..7 and
    // lands on cells 1 to 8, so a value of 12 shows on cell 8.
    const int value = std::clamp(ObjectValue(window, o), 0, len - 3);
    at((value + 1) % (len - 1), kThumb);
  }
}

}  // namespace

// Changes only the window's image; the cursor is left to the caller. An object with negative
// active is skipped, and whatever stood in its place is not erased.
void DrawObject(int window, int id) {
  Window* w = FindWindow(window);
  const FormSlot* s = SlotOf(window, id);
  if (w == nullptr || s == nullptr) return;
  const FormObject& o = s->object;
  if (o.active < 0) return;
  CheckDataType(o);
  Painter p{*w};
  const bool focused = IsFocused(window, id);
  switch (o.objectType) {
    case objtype::Field: DrawField(p, window, o, focused); break;
    case objtype::PushButton: DrawPushButton(p, o, LookOf(window, *s)); break;
    case objtype::FramedButton: DrawFramedButton(p, o, LookOf(window, *s)); break;
    case objtype::ShadowedButton: DrawShadowedButton(p, o, LookOf(window, *s)); break;
    case objtype::CheckBox:
      DrawMarked(p, o, focused, '[', ObjectValue(window, o) != 0 ? 'X' : ' ', ']');
      break;
    case objtype::RadioButton:
      DrawMarked(p, o, focused, '(', GroupValue(window, o) == OrdinalOf(*s) ? kRadioDot : ' ',
                 ')');
      break;
    case objtype::ListBox: DrawListBox(p, o); break;
    case objtype::VScrollBar:
    case objtype::HScrollBar: DrawScrollBar(p, window, o); break;
    default: break;  // user areas belong to the program
  }
}

// A new group value can change two members at once, the old choice and the new one, so the whole
// group is redrawn. List boxes stay out because their group number names a list instead.
void DrawGroup(int window, int group) {
  for (int id = 1; id <= ObjectCount(window); ++id) {
    const FormObject* o = ObjectOf(window, id);
    if (o->group == group && o->objectType != objtype::ListBox) DrawObject(window, id);
  }
}

// Boxes in different windows can show the same list, so each existing window is searched. The
// cursor comes last, since a new selection or top item moves its row.
void DrawListBoxesOf(int list) {
  for (int window = 1; window <= kMaxWindowHandles; ++window) {
    if (FindWindow(window) == nullptr) continue;
    for (int id = 1; id <= ObjectCount(window); ++id) {
      const FormObject* o = ObjectOf(window, id);
      if (o->objectType == objtype::ListBox && o->group == list) DrawObject(window, id);
    }
  }
  UpdateFormCursor();
}

void HideFormCursor(int window) {
  if (Window* w = FindWindow(window); w != nullptr)
    SetWindowCursor(window, w->cursorRow, w->cursorCol, false, false);
}

// Follows the window that holds the focus, which need not be the current one. Kinds without a case
// below, such as shadowed buttons and scroll bars, hide the cursor.
void UpdateFormCursor() {
  const FocusEdit& e = FormEngine().edit;
  if (FindWindow(e.window) == nullptr) return;
  const FormObject* o = ObjectOf(e.window, e.id);
  if (o == nullptr || o->active < 0) {
    HideFormCursor(e.window);
    return;
  }
  int row = o->row, col = o->col;
  bool visible = true;
  switch (o->objectType) {
    // The edit cursor counts from 1: a field at column 5 with cursor 3 gives column 7. The clamp
    // holds it within the field's width.
    case objtype::Field: col += std::clamp(e.field.cursor, 1, std::max<int>(o->width, 1)) - 1; break;
    case objtype::PushButton: col += 2; break;
    case objtype::FramedButton:
      row += 1;
      col += 2;
      break;
    case objtype::CheckBox:
    case objtype::RadioButton: col += 1; break;
    case objtype::ListBox: {
      const int f = o->width >= 3 && o->decimals >= 3 ? 1 : 0;
      const int selection = ListSelection(o->group);
      const int top = std::max<int>(o->listTop, 1);
      // A framed box at row 4 with top 3 and selection 5 puts the cursor on row 7. A selection
      // above the top item falls back to the first item row.
      row += f + (selection >= top ? selection - top : 0);
      col += f;
      break;
    }
    default: visible = false; break;
  }
  if (visible)
    SetWindowCursor(e.window, row, col, true, FormEngine().insertOn);
  else
    HideFormCursor(e.window);
}

void DrawForm() {
  const int window = CurrentWindow();
  if (FindWindow(window) == nullptr) return;
  // A window whose focus was taken away (a dialog closed over it) shows it again.
  if (FormEngine().edit.window == 0 && FocusedObject(window) != 0) ResumeFocus(window);
  // Has to precede the drawing, because DrawField takes the focused field's text from the edit
  // state.
  if (FormEngine().edit.window == window) ReloadFocusedEdit();
  for (int id = 1; id <= ObjectCount(window); ++id) DrawObject(window, id);
  if (FormEngine().edit.window == window) UpdateFormCursor();
}

// Works on the current window only and, unlike DrawForm, doesn't resume a focus that was taken
// away.
void RedrawField(int id) {
  const int window = CurrentWindow();
  if (FindWindow(window) == nullptr || ObjectOf(window, id) == nullptr) return;
  if (IsFocused(window, id)) ReloadFocusedEdit();
  DrawObject(window, id);
  if (IsFocused(window, id)) UpdateFormCursor();
}

}  // namespace tally
