// The form engine on the headless kit: objects bound to a record, edited
// with keys and the mouse, drawn into their window.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/headless_kit.h"
#include "ui/resources/help_screen.h"
#include "ui/terminal/event_codes.h"
#include "ui/events/event_internals.h"
#include "ui/events/events.h"
#include "ui/forms/form_engine.h"
#include "ui/forms/form_slots.h"
#include "ui/forms/form_state.h"
#include "ui/terminal/headless_screen.h"
#include "ui/terminal/key_codes.h"
#include "ui/terminal/kit_fatal.h"
#include "ui/windows/window_internals.h"

namespace tally {
namespace {

// The three attributes differ so that a cell's colour tells what drew it: an object at rest, an
// object or hot letter in the focus colour, or the window's own ground.
constexpr int kAttr = 0x17, kFocus = 0x70, kWindowAttr = 0x1F;
// Stands for FormTakeInput returning false. It must differ from 0, which the tests read as "the
// form took the input and has nothing to report".
constexpr int kNotTaken = -1;

// Starting point for the other builders. Text and hot key are blanks, not NULs, so an object has
// no hot letter until one is set. Data type 6 with length 2 is a 16-bit word, which is what
// buttons, check boxes and scroll bars keep in the record. The width counts rows for vertical
// bars, list boxes and user areas: a vertical bar of width 6 at row 1 ends at row 6.
FormObject Base(int type, int row, int col, int width) {
  FormObject o{};
  std::memset(o.text, ' ', sizeof o.text);
  o.hotKey = ' ';
  o.objectType = static_cast<std::int16_t>(type);
  o.dataType = 6;
  o.row = static_cast<std::int16_t>(row);
  o.col = static_cast<std::int16_t>(col);
  o.width = static_cast<std::int16_t>(width);
  o.attr = kAttr;
  o.focusAttr = kFocus;
  o.active = 1;
  o.length = 2;
  return o;
}

// The offset and length are in bytes of the bound record, while the width is in screen cells, so
// the two may differ. The tests use data type 1 for text, 6 and 7 for 16- and 32-bit integers, 8
// and 9 for float and double, 10 for currency in ten-thousandths, 11 for a logical letter and 18
// for a masked date.
FormObject Field(int row, int col, int width, int dataType, int offset, int length,
                 int decimals = 0) {
  FormObject o = Base(objtype::Field, row, col, width);
  o.dataType = static_cast<std::int16_t>(dataType);
  o.offset = static_cast<std::uint16_t>(offset);
  o.length = static_cast<std::int16_t>(length);
  o.decimals = static_cast<std::int16_t>(decimals);
  return o;
}

// Four cells are added for the decoration: "OK" becomes "< OK >", 2 + 4 = 6 wide. The caption is
// copied without a terminator over the blanks from Base, so it must fit into the object's text.
// Buttons of one group are given the same offset, since the group shares one word that holds the
// number of the chosen member.
FormObject Captioned(int type, int row, int col, const std::string& caption, char hot, int group,
                     int offset) {
  FormObject o = Base(type, row, col, static_cast<int>(caption.size()) + 4);
  std::memcpy(o.text, caption.data(), caption.size());
  o.hotKey = hot;
  o.group = static_cast<std::int16_t>(group);
  o.offset = static_cast<std::uint16_t>(offset);
  return o;
}

// Fixture with one framed window bound to the start of a byte record. Tests add objects, feed keys
// or mouse input straight to FormTakeInput, then look at the record bytes and at the window's
// image. Because the image is read rather than the screen, no frame has to be presented first.
class FormKit : public testing::HeadlessKit {
 protected:
  // The items of a list (1..5), as a caller of the kit would hand them over.
  static void FillList(int list, const std::vector<std::string>& items) {
    // The items go straight into the engine's state, so the selection has to be kept valid by hand
    // (1-based, 0 for an empty list) and the boxes showing the list redrawn explicitly.
    ListState& l = FormEngine().lists[static_cast<std::size_t>(list)];
    l.items = items;
    l.selection = items.empty() ? 0 : 1;
    DrawListBoxesOf(list);
  }
  static constexpr int kWin = 1;
  static constexpr std::size_t kBound = 64;
  std::array<std::uint8_t, 96> record{};  // bytes past kBound are guards

  void SetUp() override {
    HeadlessKit::SetUp();
    // Once the script is used up, a NextEvent with nothing to report gives up after 200 ms of
    // virtual time by throwing, so a test that expects an event too many fails instead of hanging.
    HeadlessSetIdleLimit(200);
    record.fill(0);
    std::fill(record.begin() + kBound, record.end(), 0xEE);
    CreateWindow(kWin, 22, 70, kWindowAttr, 1, 0, 0, 0);
    ShowWindow(kWin, 1, 1, 0, 0);
    // The engine is told of 64 bytes although the array has 96. A write past its bound therefore
    // lands in the 0xEE bytes, where GuardsIntact finds it, and not in foreign memory.
    SetFormBuffer(kWin, record.data(), kBound);
  }

  // Object ids count from 1 in the order of adding, so the count after the call is the new
  // object's id. The numbers that tests pass to GoToField, PressObject and FindFormObject rest on
  // that order.
  int Add(const FormObject& o) {
    AddFormObject(kWin, o);
    return FormObjectCount(kWin);
  }
  // The event the form reports for the key; code kNotTaken when it leaves the key to others.
  static Event KeyEvent(std::uint16_t k, std::uint8_t m = 0) {
    // Goes round the input queue and NextEvent, so the result is the form's own answer, before the
    // wait turns a refused key into another event.
    Event ev;
    if (!FormTakeInput(KeyInput(k, m), ev)) ev.code = kNotTaken;
    return ev;
  }
  static int Key(std::uint16_t k, std::uint8_t m = 0) { return KeyEvent(k, m).code; }
  static void Type(std::string_view text) {
    // The cast through an unsigned byte keeps a character above 0x7F from being sign-extended into
    // a different key code.
    for (char c : text) Key(static_cast<std::uint8_t>(c));
  }
  // Clicks at an inside position of the window; the events of press and release.
  static std::pair<Event, Event> ClickEvents(int row, int col, int window = kWin) {
    // Mouse input carries screen positions, so the inside position is converted first; the
    // expectation fails if that cell is not on view. Press and release are reported apart because
    // a button takes the focus on the press but acts on the release.
    int sr = 0, sc = 0;
    EXPECT_TRUE(InsideToScreen(WindowAt(window), row, col, sr, sc));
    Event press, release;
    if (!FormTakeInput(MouseInput(MouseAction::Press, sr, sc), press)) press.code = kNotTaken;
    if (!FormTakeInput(MouseInput(MouseAction::Release, sr, sc), release)) release.code = kNotTaken;
    return {press, release};
  }
  static std::pair<int, int> Click(int row, int col, int window = kWin) {
    const auto [press, release] = ClickEvents(row, col, window);
    return {press.code, release.code};
  }
  static std::string Cells(int row, int col, int n, int window = kWin) {
    // Rows and columns are 1-based while the image is one flat row-major array: row 2, column 3 is
    // cell imageCols + 2.
    const Window& w = WindowAt(window);
    std::string s;
    for (int c = col; c < col + n; ++c)
      s.push_back(static_cast<char>(w.image[static_cast<std::size_t>((row - 1) * w.imageCols + c - 1)].ch));
    return s;
  }
  static int AttrIn(int row, int col, int window = kWin) {
    const Window& w = WindowAt(window);
    return w.image[static_cast<std::size_t>((row - 1) * w.imageCols + col - 1)].attr;
  }
  template <typename T>
  T Get(std::size_t at) const {
    T v;
    // Copied bytewise, because the offset into the byte array need not be aligned for T.
    std::memcpy(&v, record.data() + at, sizeof v);
    return v;
  }
  template <typename T>
  void Put(std::size_t at, T v) {
    std::memcpy(record.data() + at, &v, sizeof v);
  }
  std::string Bytes(std::size_t at, std::size_t n) const {
    return std::string(reinterpret_cast<const char*>(record.data() + at), n);
  }
  bool GuardsIntact() const {
    for (std::size_t i = kBound; i < record.size(); ++i)
      if (record[i] != 0xEE) return false;
    return true;
  }
  static const Window& Win() { return WindowAt(kWin); }
};

TEST_F(FormKit, TypingFiveOverTwelveFiftyReplacesTheValueInEveryNumericType) {
  struct Case {
    int dataType, length;
    std::int64_t stored, expected;  // as the type holds them (currency: ten-thousandths)
  };
  // Currency is stored in ten-thousandths: 12.50 is 125000, and the typed 5 must become 50000.
  const Case cases[] = {{6, 2, 12, 5}, {7, 4, 12, 5}, {8, 4, 0, 0}, {9, 8, 0, 0}, {10, 8, 125000, 50000}};
  for (const Case& c : cases) {
    // Freeing the objects makes the ids start at 1 again, so GoToField(1) reaches this pass's
    // field and not one of an earlier type.
    FreeFormObjects(kWin);
    record.fill(0);
    std::fill(record.begin() + kBound, record.end(), 0xEE);
    if (c.dataType == 6) Put<std::int16_t>(0, 12);
    if (c.dataType == 7) Put<std::int32_t>(0, 12);
    if (c.dataType == 8) Put<float>(0, 12.5f);
    if (c.dataType == 9) Put<double>(0, 12.5);
    if (c.dataType == 10) Put<std::int64_t>(0, c.stored);
    Add(Field(2, 3, 6, c.dataType, 0, c.length, 2));
    // A second field gives Tab somewhere to go; leaving the number is what makes it be formatted.
    // Its offset of 20 keeps it clear of the eight bytes a double takes.
    Add(Field(3, 3, 6, 1, 20, 6));
    GoToField(1);
    const std::string before = c.dataType == 6 || c.dataType == 7 ? " 12.00" : " 12.50";
    EXPECT_EQ(Cells(2, 3, 6), before) << c.dataType;
    EXPECT_EQ(AttrIn(2, 3), kFocus);
    EXPECT_EQ(Key('5'), 0);
    // The field is fresh and the cursor at its start, so the first digit clears the old value. The
    // point keeps its fixed place, three cells before it and two after. The record already holds
    // the 5 at this moment; only the display waits for the focus to leave.
    EXPECT_EQ(Cells(2, 3, 6), "5  .  ") << c.dataType;
    switch (c.dataType) {
      case 6: EXPECT_EQ(Get<std::int16_t>(0), 5); break;
      case 7: EXPECT_EQ(Get<std::int32_t>(0), 5); break;
      case 8: EXPECT_EQ(Get<float>(0), 5.0f); break;
      case 9: EXPECT_EQ(Get<double>(0), 5.0); break;
      default: EXPECT_EQ(Get<std::int64_t>(0), c.expected); break;
    }
    EXPECT_EQ(Key(key::Tab), event::FocusMoved);
    EXPECT_EQ(Cells(2, 3, 6), "  5.00") << c.dataType;  // unfocused: formatted, right-aligned
    EXPECT_EQ(AttrIn(2, 3), kAttr);
    EXPECT_TRUE(GuardsIntact());
  }
}

// The field starts at column 5, so mask position p has the cursor at column 4 + p. Typing '1' into
// position 2 jumps over the slash at position 3 to position 4, column 8. Backspace walks back over
// the slash to column 6 and erases nothing, and a letter or Del leaves text and cursor alone.
// CtrlU brings back the value the field had when it got the focus.
TEST_F(FormKit, DateMaskSkipsSlashesBackspaceMovesAndCtrlYKeepsTheSlashes) {
  SetMask(18, "99/99/99");
  std::memcpy(record.data(), "12/31/99", 8);
  Put<std::int16_t>(8, 1);
  Add(Field(1, 5, 8, 18, 0, 8));
  Add(Captioned(objtype::PushButton, 3, 2, "OK", 'O', 1, 8));
  Add(Captioned(objtype::PushButton, 3, 10, "Cancel", 'C', 1, 8));
  GoToField(1);
  DrawForm();
  struct Step {
    std::uint16_t key;
    std::string buffer;
    int cursorCol;
  };
  const Step steps[] = {
      {'0', "02/31/99", 6},          {'1', "01/31/99", 8},
      {key::Backspace, "01/31/99", 6}, {key::Backspace, "01/31/99", 5},
      {key::Right, "01/31/99", 6},   {key::Right, "01/31/99", 8},
      {'a', "01/31/99", 8},          {key::Del, "01/31/99", 8},
      {key::CtrlY, "  /  /  ", 5},   {'1', "1 /  /  ", 6},
      {key::CtrlU, "12/31/99", 5},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Key(s.key), 0) << s.key;
    EXPECT_EQ(Bytes(0, 8), s.buffer) << s.key;
    EXPECT_EQ(Cells(1, 5, 8), s.buffer) << s.key;
    EXPECT_EQ(Win().cursorCol, s.cursorCol) << s.key;
  }
  // The button group's word lies directly behind the eight date bytes, so a 1 here shows that no
  // edit ran past the field and that no key pressed a button.
  EXPECT_EQ(Get<std::int16_t>(8), 1);
}

TEST_F(FormKit, LogicalFieldStoresUpperCaseAndRefusesOtherLetters) {
  record[0] = 'N';
  Add(Field(1, 1, 1, 11, 0, 1));
  GoToField(1);
  // A refused letter still returns 0: the form takes the key and drops it, so it does not travel
  // on as an event.
  for (char refused : std::string("xa1-")) {
    EXPECT_EQ(Key(static_cast<std::uint8_t>(refused)), 0);
    EXPECT_EQ(record[0], 'N') << refused;
  }
  EXPECT_EQ(Key('y'), 0);
  EXPECT_EQ(record[0], 'Y');
  EXPECT_EQ(Cells(1, 1, 1), "Y");
  // Brings the cursor back to the field's single position before the next letter is typed over the
  // Y.
  Key(key::Home);
  EXPECT_EQ(Key('f'), 0);
  EXPECT_EQ(record[0], 'F');
}

// What Enter presses must show: the focused button is reversed, apart from
// the default's bright brackets and the plain rest, in colour and in
// monochrome.
TEST_F(FormKit, TheFocusedButtonStandsApartFromTheDefaultAndTheRest) {
  // The group's word is 1, which makes button 1 the default for the whole test; only the focus
  // moves. The buttons start at columns 1, 11 and 21. In "< Go >" the first cell is the bracket,
  // the second the caption's colour and the third the hot letter, hence the columns read below.
  Put<std::int16_t>(0, 1);
  for (int b = 0; b < 3; ++b) {
    const char hot = "GHI"[b];
    FormObject o = Captioned(objtype::PushButton, 1, 1 + 10 * b, std::string(1, hot) + "o", hot, 1, 0);
    o.attr = 0x70;
    o.focusAttr = 0x7F;
    Add(o);
  }
  struct Look {
    const char* what;
    int focus;                       // the focused button
    int bracket, caption;            // of button 1, the default
    int otherBracket, otherCaption;  // of button 2
  };
  // Reversing 0x70 gives 0x07, the look of a focused caption. The default's brackets use the focus
  // colour 0x7F at rest and 0x0F, still bright, when the default itself has the focus.
  const Look looks[] = {
      {"the default focused", 1, 0x0F, 0x07, 0x70, 0x70},
      {"another focused", 2, 0x7F, 0x70, 0x07, 0x07},
  };
  for (const Look& l : looks) {
    SCOPED_TRACE(l.what);
    GoToField(l.focus);
    DrawForm();
    EXPECT_EQ(AttrIn(1, 1), l.bracket);
    EXPECT_EQ(AttrIn(1, 2), l.caption);
    EXPECT_EQ(AttrIn(1, 11), l.otherBracket);
    EXPECT_EQ(AttrIn(1, 12), l.otherCaption);
    EXPECT_EQ(AttrIn(1, 21), 0x70);  // the third: neither
  }
  // Focused, default and plain stay three looks once mapped to monochrome.
  const int caption[] = {AttrIn(1, 2), AttrIn(1, 12), AttrIn(1, 22)};  // default, focused, plain
  const int hot[] = {AttrIn(1, 3), AttrIn(1, 13), AttrIn(1, 23)};
  EXPECT_NE(MonoAttr(caption[1]), MonoAttr(caption[0]));
  EXPECT_NE(MonoAttr(caption[1]), MonoAttr(caption[2]));
  EXPECT_NE(MonoAttr(AttrIn(1, 1)), MonoAttr(AttrIn(1, 21)));  // the default's brackets
  for (int b = 0; b < 3; ++b) EXPECT_NE(MonoAttr(hot[b]), MonoAttr(caption[b])) << b;
}

TEST_F(FormKit, PressingThePressedButtonAgainMakesItTheDefault) {
  Put<std::int16_t>(0, 1);
  Add(Captioned(objtype::PushButton, 1, 1, "OK", 'O', 1, 0));
  Add(Captioned(objtype::PushButton, 1, 10, "Cancel", 'C', 1, 0));
  GoToField(2);
  DrawForm();
  // Button 1 is the default: its brackets carry the focus colour.
  EXPECT_EQ(Cells(1, 1, 6), "< OK >");
  EXPECT_EQ(AttrIn(1, 1), kFocus);
  EXPECT_EQ(AttrIn(1, 4), kAttr);
  EXPECT_EQ(AttrIn(1, 3), kFocus);  // the hot letter
  const Event pressed = KeyEvent(' ');
  EXPECT_EQ(pressed.code, event::ObjectActivated);
  EXPECT_EQ(pressed.value, 2);
  // A negative number marks the group's pressed button, a positive one its default. The word goes
  // from 1 to -2 at the first press, to 2 when the pressed button is pressed again, and back to -2
  // with Enter.
  EXPECT_EQ(Get<std::int16_t>(0), -2);
  EXPECT_EQ(AttrIn(1, 1), kAttr);   // no longer the default
  // Pressed while it holds the focus: the caption in the focus colour on
  // the reversed ground, its hot letter in that ground.
  EXPECT_EQ(AttrIn(1, 13), kFocus);
  // The object's 0x17 with ground and letter colour exchanged is 0x71.
  EXPECT_EQ(AttrIn(1, 12), 0x71);
  EXPECT_EQ(Key(' '), event::ObjectActivated);
  EXPECT_EQ(Get<std::int16_t>(0), 2);
  EXPECT_EQ(AttrIn(1, 10), kFocus);
  EXPECT_EQ(Key(key::Enter), event::ObjectActivated);
  EXPECT_EQ(Get<std::int16_t>(0), -2);

  struct Press {
    int id, action, value;
  };
  // Action 1 stores the button's number in its group, action 2 the same number negated, and 9
  // leaves the word at 0. The calls work on the word left by the call before.
  for (const Press p : {Press{1, 2, -1}, Press{1, 1, 1}, Press{2, 2, -2}, Press{2, 9, 0}}) {
    PressObject(p.id, p.action);
    EXPECT_EQ(Get<std::int16_t>(0), p.value) << p.id << " " << p.action;
  }
}

// Of the five objects only 1 and 3 can hold the focus: 2 is inactive, 4 has a negative active
// value and 5 is a scroll bar. Tab from 3 therefore wraps to 1, and CtrlEnd on 3 finds nowhere to
// go. Tab with the Shift modifier must act as the separate ShiftTab key does.
TEST_F(FormKit, TabAndShiftTabWrapOverInactiveObjects) {
  Add(Field(1, 1, 4, 1, 0, 4));                                  // 1
  FormObject skipped = Field(2, 1, 4, 1, 4, 4);
  skipped.active = 0;
  Add(skipped);                                                  // 2
  Add(Captioned(objtype::PushButton, 3, 1, "Go", 'G', 1, 10));   // 3
  FormObject hidden = Field(4, 1, 4, 1, 12, 4);
  hidden.active = -1;
  Add(hidden);                                                   // 4
  Add(Base(objtype::VScrollBar, 1, 20, 5));                      // 5: never focused
  GoToField(1);
  struct Step {
    std::uint16_t key;
    std::uint8_t mods;
    int event, focus;
  };
  const Step steps[] = {
      {key::Tab, 0, event::FocusMoved, 3},      {key::Tab, 0, event::FocusMoved, 1},
      {key::ShiftTab, 0, event::FocusMoved, 3}, {key::ShiftTab, 0, event::FocusMoved, 1},
      {key::Tab, mods::Shift, event::FocusMoved, 3}, {key::CtrlHome, 0, event::FocusMoved, 1},
      {key::CtrlEnd, 0, event::FocusMoved, 3},  {key::CtrlEnd, 0, event::NoOtherObject, 3},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Key(s.key, s.mods), s.event) << s.key;
    EXPECT_EQ(FocusedObject(kWin), s.focus) << s.key;
  }
  // Object 3 holds the focus when it is switched off. The next Tab still moves to 1, and from then
  // on 1 is the last object left, so both directions report that there is no other.
  SetFieldActive(3, 0);
  EXPECT_EQ(Key(key::Tab), event::FocusMoved);
  EXPECT_EQ(FocusedObject(kWin), 1);
  EXPECT_EQ(Key(key::Tab), event::NoOtherObject);
  EXPECT_EQ(Key(key::ShiftTab), event::NoOtherObject);
  EXPECT_EQ(FocusedObject(kWin), 1);
  EXPECT_EQ(Cells(4, 1, 4), "    ");  // negative active: never drawn
}

TEST_F(FormKit, EscReportsAndLeavesTheRecordAlone) {
  std::memcpy(record.data(), "abcd", 4);
  Add(Field(1, 1, 4, 1, 0, 4));
  GoToField(1);
  Key(key::End);
  Key('e');  // not at 1: typed over the last position
  // The copy is taken after typing because the 'e' is already in the record: each key writes
  // through. Esc must neither undo that nor write anything more.
  const auto before = record;
  EXPECT_EQ(Key(key::Esc), event::Esc);
  EXPECT_EQ(record, before);
  EXPECT_EQ(Bytes(0, 4), "abce");
}

TEST_F(FormKit, UpAndDownMoveWithinTheColumn) {
  Add(Field(1, 5, 3, 1, 0, 3));   // 1
  Add(Field(2, 5, 3, 1, 3, 3));   // 2
  Add(Field(3, 10, 3, 1, 6, 3));  // 3: alone in its column
  Add(Field(4, 5, 3, 1, 9, 3));   // 4
  Add(Captioned(objtype::CheckBox, 5, 5, "Wide", 'W', 0, 12));  // 5
  struct Step {
    int from;
    std::uint16_t key;
    int event, focus;
  };
  // Objects 1, 2, 4 and 5 start at column 5, so Down from 2 passes over object 3 at column 10, and
  // Down from 5 wraps to 1. Object 3 has no partner in its column and keeps the focus.
  const Step steps[] = {
      {1, key::Down, event::FocusMoved, 2},   {2, key::Down, event::FocusMoved, 4},
      {4, key::Down, event::FocusMoved, 5},   {5, key::Down, event::FocusMoved, 1},
      {1, key::Up, event::FocusMoved, 5},     {5, key::Up, event::FocusMoved, 4},
      {3, key::Up, event::NoOtherObject, 3},  {3, key::Down, event::NoOtherObject, 3},
      {1, key::CtrlRight, event::NoOtherObject, 1},
  };
  for (const Step& s : steps) {
    GoToField(s.from);
    EXPECT_EQ(Key(s.key), s.event) << s.from << " " << s.key;
    EXPECT_EQ(FocusedObject(kWin), s.focus) << s.from << " " << s.key;
  }
}

TEST_F(FormKit, RadioGroupsMoveAndSelectWithinTheGroup) {
  Add(Field(1, 1, 4, 1, 0, 4));                                       // 1
  Add(Captioned(objtype::RadioButton, 2, 1, "PG", 'P', 1, 10));       // 2
  Add(Captioned(objtype::RadioButton, 2, 10, "R", 'R', 1, 10));       // 3
  Add(Captioned(objtype::RadioButton, 2, 20, "X", 'X', 1, 10));       // 4
  Add(Field(3, 1, 4, 1, 4, 4));                                       // 5
  Put<std::int16_t>(10, 1);
  GoToField(2);
  DrawForm();
  EXPECT_EQ(Cells(2, 1, 7), "(\x07) PG ");
  EXPECT_EQ(Cells(2, 10, 6), "( ) R ");
  struct Step {
    std::uint16_t key;
    int event, focus, value;
  };
  // Each step goes on from the one before. The arrows wrap inside the group and select as they
  // move. Tab and ShiftTab only move the focus: coming back from object 5 lands on the group's
  // last button, and coming from object 1 on its first, while the stored choice stays 2. Space
  // then selects the focused button.
  const Step steps[] = {
      {key::Down, event::ObjectActivated, 3, 2},  {key::Right, event::ObjectActivated, 4, 3},
      {key::Down, event::ObjectActivated, 2, 1},  {key::Up, event::ObjectActivated, 4, 3},
      {key::Left, event::ObjectActivated, 3, 2},  {key::Tab, event::FocusMoved, 5, 2},
      {key::ShiftTab, event::FocusMoved, 4, 2},   {key::ShiftTab, event::FocusMoved, 1, 2},
      {key::Tab, event::FocusMoved, 2, 2},        {key::Space, event::ObjectActivated, 2, 1},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(Key(s.key), s.event) << s.key;
    EXPECT_EQ(FocusedObject(kWin), s.focus) << s.key;
    EXPECT_EQ(Get<std::int16_t>(10), s.value) << s.key;
  }
  EXPECT_EQ(Cells(2, 1, 7), "(\x07) PG ");
  EXPECT_EQ(Cells(2, 20, 3), "( )");
}

// The order of keys matters, since a plain letter works as a hot letter only while no field has
// the focus. Alt+C first moves the focus from the field to Cancel, after which 'w', 'S' and 'n'
// need no Alt. Case is ignored: Cancel's hot letter is stored as 'c' and found through 'C'.
TEST_F(FormKit, HotLettersWithAndWithoutAlt) {
  Add(Field(1, 1, 6, 1, 0, 6));                                     // 1, hot N
  FindFormObject(kWin, 1)->hotKey = 'N';
  Add(Captioned(objtype::PushButton, 3, 1, "Save", 'S', 1, 10));    // 2
  Add(Captioned(objtype::PushButton, 3, 10, "Cancel", 'c', 1, 10)); // 3
  Add(Captioned(objtype::CheckBox, 4, 1, "Wide", 'W', 0, 12));      // 4
  Put<std::int16_t>(10, 1);
  GoToField(1);
  EXPECT_EQ(Key('c'), 0);  // on a field a plain letter is typed
  EXPECT_EQ(Bytes(0, 6), "c     ");
  EXPECT_EQ(Key(AltLetterKey('C')), event::ObjectActivated);
  EXPECT_EQ(FocusedObject(kWin), 3);
  EXPECT_EQ(Get<std::int16_t>(10), -2);
  EXPECT_EQ(Key('w'), event::ObjectActivated);  // off a field the plain letter will do
  EXPECT_EQ(FocusedObject(kWin), 4);
  EXPECT_EQ(Get<std::int16_t>(12), 1);
  EXPECT_EQ(Key('S'), event::ObjectActivated);
  EXPECT_EQ(Get<std::int16_t>(10), -1);
  EXPECT_EQ(Key('n'), event::FocusMoved);  // a field gets the focus, nothing more
  EXPECT_EQ(FocusedObject(kWin), 1);
  EXPECT_EQ(Bytes(0, 6), "c     ");
  EXPECT_EQ(Key(AltLetterKey('Z')), kNotTaken);
  // The focus is on the field here, so Alt is needed again. It also moves the focus to the check
  // box; without that, the 'z' that follows would be typed into the field instead of being
  // refused.
  EXPECT_EQ(Key('w', mods::Alt), event::ObjectActivated);
  EXPECT_EQ(Get<std::int16_t>(12), 0);
  EXPECT_EQ(Key('z'), kNotTaken);
  // Without a match the key is event 1 with its code.
  HeadlessPushKey('q');
  // The same kind of unmatched key, now through the wait: what the form does not take comes out as
  // an ordinary key event.
  const Event ev = NextEvent();
  EXPECT_EQ(ev.code, event::OtherKey);
  EXPECT_EQ(ev.value, 'q');
}

TEST_F(FormKit, InsertModeShiftsAndShowsAnUnderlineCursor) {
  std::memcpy(record.data(), "abcd ", 5);
  Add(Field(1, 3, 5, 1, 0, 5));
  GoToField(1);
  EXPECT_TRUE(Win().cursorVisible);
  EXPECT_FALSE(Win().cursorUnderline);
  EXPECT_EQ(Key(key::Ins), kNotTaken);  // the program still sees Ins
  EXPECT_TRUE(Win().cursorUnderline);
  // Leaves position 1, where the first character typed would clear the fresh field. X and Y then
  // go in behind the a, and the d and the blank drop off the end of the five bytes.
  Key(key::Right);
  Type("XY");
  EXPECT_EQ(Bytes(0, 5), "aXYbc");
  EXPECT_EQ(Cells(1, 3, 5), "aXYbc");
  Key(key::Ins);
  EXPECT_FALSE(Win().cursorUnderline);
  // The cursor stands on position 4 after the two insertions, so with insert mode off Z replaces
  // the b and the c stays.
  Type("Z");
  EXPECT_EQ(Bytes(0, 5), "aXYZc");
}

TEST_F(FormKit, HomeEndAndTheCursorColumn) {
  std::memcpy(record.data(), "ab      ", 8);
  Add(Field(2, 10, 6, 1, 0, 8));  // displayed narrower than stored
  GoToField(1);
  struct Step {
    std::uint16_t key;
    int col;
  };
  // The field starts at column 10 and holds "ab". End goes to the place behind the text, 10 + 2 =
  // 12, and Left at column 10 has nowhere to go.
  const Step steps[] = {{key::End, 12}, {key::Home, 10}, {key::Left, 10}, {key::Right, 11}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Win().cursorCol, s.col) << s.key;
    EXPECT_EQ(Win().cursorRow, 2);
  }
  Key(key::Home);
  Type("x");  // fresh field at 1: cleared first
  EXPECT_EQ(Bytes(0, 8), "x       ");
  // The record now holds eight characters but the field shows six cells, so End stops at 10 + 6 -
  // 1 = 15, the field's last cell.
  Type("abcdefg");
  Key(key::End);
  EXPECT_EQ(Win().cursorCol, 15);  // at most the width
}

TEST_F(FormKit, TypedNumbersRoundHalfToEvenAndClamp) {
  struct Case {
    int dataType, width, length;
    std::string typed;
    std::int64_t expected;
  };
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Currency rounds at its fourth
  // decimal, so 1.00005 is 10000.5 ten-thousandths and becomes 10000, while 1.00015 is 10001.5 and
  // becomes 10002. Values beyond the type are held at its nearest limit, and an emptied field
  // stores 0.
  const Case cases[] = {
      {6, 6, 2, "2.5", 2},          {6, 6, 2, "3.5", 4},
      {6, 6, 2, "-2.5", -2},        {6, 6, 2, "40000", 32767},
      {6, 6, 2, "-40000", -32768},  {6, 6, 2, "", 0},
      {7, 11, 4, "3000000000", 2147483647}, {7, 11, 4, "-3000000000", -2147483647 - 1},
      {10, 10, 8, "1.00005", 10000}, {10, 10, 8, "1.00015", 10002},
      {10, 10, 8, "-0.00025", -2},
  };
  for (const Case& c : cases) {
    FreeFormObjects(kWin);
    // A filling other than zero makes a missing write visible. In the row that types nothing, the
    // expected 0 has to come from clearing the field, since untouched bytes would read as 0x1111.
    record.fill(0x11);
    std::fill(record.begin() + kBound, record.end(), 0xEE);
    Add(Field(1, 1, c.width, c.dataType, 0, c.length));
    GoToField(1);
    Key(key::CtrlY);
    Type(c.typed);
    std::int64_t got = 0;
    if (c.dataType == 6) got = Get<std::int16_t>(0);
    if (c.dataType == 7) got = Get<std::int32_t>(0);
    if (c.dataType == 10) got = Get<std::int64_t>(0);
    EXPECT_EQ(got, c.expected) << c.typed;
    EXPECT_TRUE(GuardsIntact());
  }
  FreeFormObjects(kWin);
  Add(Field(1, 1, 50, 8, 0, 4));
  GoToField(1);
  // Fifty nines are far above what a float can hold, about 3.4e38. The largest finite value must
  // be stored, not infinity.
  Type(std::string(50, '9'));
  EXPECT_EQ(Get<float>(0), std::numeric_limits<float>::max());
}

// A number the record cannot hold as typed shows the stored value at once.
TEST_F(FormKit, AClampedOrCutNumberShowsWhatIsStored) {
  struct Case {
    int dataType, width, length, decimals;
    std::string typed, shown;
  };
  // This table looks at the cells and not at the record. After "40000" the field shows 32767; a
  // further 0 makes 327670, which is clamped again. In "1-2" the misplaced minus is dropped, so
  // the 2 follows the 1. In the last row the width of 7 with two decimals leaves four cells before
  // the point, and typing the point jumps over the blank ones.
  const Case cases[] = {
      {6, 6, 2, 0, "40000", "32767 "},  {6, 6, 2, 0, "-99999", "-32768"},
      {6, 6, 2, 0, "400000", "32767 "},  // typing on stays clamped
      {6, 6, 2, 0, "1-", "1     "},
      {6, 6, 2, 0, "1-2", "12    "},    // typing on goes on from what is stored
      {7, 11, 4, 0, "3000000000", "2147483647 "},
      {8, 45, 4, 0, std::string(45, '9'), "340282346638528859811704183484516925440      "},
      {6, 6, 2, 0, "123", "123   "},    // fits: left as typed
      {6, 6, 2, 0, "2.5", "2.5   "},    // rounded, not clamped: left as typed
      {9, 7, 8, 2, "1.5", "1   .5 "},
  };
  for (const Case& c : cases) {
    FreeFormObjects(kWin);
    record.fill(0);
    std::fill(record.begin() + kBound, record.end(), 0xEE);
    Add(Field(1, 1, c.width, c.dataType, 0, c.length, c.decimals));
    GoToField(1);
    Key(key::CtrlY);
    Type(c.typed);
    EXPECT_EQ(Cells(1, 1, c.width), c.shown) << c.typed;
  }
}

// The program switches off the object that holds the focus: the next key
// moves the focus on instead of acting there.
TEST_F(FormKit, AnInactiveFocusedObjectGivesTheFocusOnAtTheNextKey) {
  Add(Field(1, 1, 4, 1, 0, 4));   // 1
  Add(Field(2, 1, 4, 1, 4, 4));   // 2
  Add(Captioned(objtype::PushButton, 3, 1, "OK", 'O', 1, 10));  // 3
  // One key of each kind: a character, Enter and Tab. None may act on the inactive object, and the
  // x in particular must not be typed into either field, so the eight blanks are checked every
  // time.
  for (const std::uint16_t k : {std::uint16_t{'x'}, key::Enter, key::Tab}) {
    std::fill(record.begin(), record.begin() + 8, ' ');
    // The pass before left object 1 switched off, so it has to be made active again before it can
    // be given the focus.
    SetFieldActive(1, 1);
    GoToField(1);
    SetFieldActive(1, 0);
    EXPECT_EQ(Key(k), event::FocusMoved) << k;
    EXPECT_EQ(FocusedObject(kWin), 2) << k;
    EXPECT_EQ(Bytes(0, 8), std::string(8, ' ')) << k;
  }
  // Object 1 is still off from the last pass and object 2 holds the focus. With 2 and 3 off as
  // well, the key finds no object to go to and is not typed anywhere.
  SetFieldActive(2, 0);
  SetFieldActive(3, 0);
  EXPECT_EQ(Key('y'), event::NoOtherObject);
  EXPECT_EQ(Bytes(0, 8), std::string(8, ' '));
}

// The bound record ends at byte 64. The first four objects begin inside it but reach past it; for
// example the button's word at 63 would also need byte 64. They can be focused and used, yet must
// not write even the part that would fit. Bytes 56 to 63 belong to the last field, so such a
// partial write would show as damage to "keepkeep".
TEST_F(FormKit, ObjectsReachingPastTheBoundRecordAreRefused) {
  std::memcpy(record.data() + 56, "keepkeep", 8);
  Add(Field(1, 1, 8, 1, 60, 8));                                       // 60 + 8 > 64
  Add(Field(2, 1, 4, 9, 60, 8, 1));                                    // a double at 60
  Add(Captioned(objtype::PushButton, 3, 1, "OK", 'O', 1, 63));        // its word at 63..64
  Add(Captioned(objtype::CheckBox, 4, 1, "Wide", 'W', 0, 63));
  Add(Field(5, 1, 8, 1, 56, 8));                                       // 56 + 8 fits exactly
  GoToField(1);
  EXPECT_EQ(Cells(1, 1, 8), "        ");
  Type("abc");
  Key(key::CtrlY);
  Key(key::CtrlU);
  Key(key::Tab);
  Type("12");
  Key(key::Tab);
  // The press is reported as usual although its word cannot be stored.
  EXPECT_EQ(Key(' '), event::ObjectActivated);
  PressObject(3, 2);
  Key(key::Tab);
  Key(' ');
  PressObject(4, 1);
  EXPECT_TRUE(GuardsIntact());
  EXPECT_EQ(Bytes(56, 8), "keepkeep");
  Key(key::Tab);
  Key(key::End);
  // The text fills the field, so End stops on its eighth and last position and the '!' replaces
  // the p.
  Type("!");
  EXPECT_EQ(Bytes(56, 8), "keepkee!");
  EXPECT_TRUE(GuardsIntact());
  // Binding nothing while a field has the focus must stop further writes; the old record keeps its
  // bytes.
  SetFormBuffer(kWin, nullptr, 0);
  Type("?");  // nothing bound: nothing written
  EXPECT_EQ(Bytes(56, 8), "keepkee!");
}

TEST_F(FormKit, DataTypeOutsideTheTableStopsWithTypeError) {
  // The bad type is not refused by AddFormObject but when the object is drawn or given the focus.
  // That is why object 1 can still be focused while object 2 waits in the table.
  for (int bad : {0, 33, -1}) {
    FreeFormObjects(kWin);
    Add(Field(1, 1, 4, 1, 0, 4));
    Add(Field(2, 1, 4, bad, 4, 4));
    GoToField(1);  // object 1 is fine
    try {
      DrawForm();
      ADD_FAILURE() << "no TYPE Error for " << bad;
    } catch (const KitFatalError& e) {
      EXPECT_EQ(e.message, "TYPE Error");
    }
    EXPECT_THROW(GoToField(2), KitFatalError);
  }
}

TEST_F(FormKit, EveryObjectTypeIsDrawnItsOwnWay) {
  Put<std::int16_t>(0, 1);   // button group: button 1 default
  Put<std::int16_t>(2, 1);   // check box checked
  Put<std::int16_t>(4, 2);   // scroll bar value
  Put<std::int16_t>(6, -1);  // shadowed button 1 pressed
  Add(Captioned(objtype::PushButton, 1, 1, "OK", 'K', 1, 0));        // 1
  Add(Captioned(objtype::CheckBox, 2, 1, "Wide", 'W', 0, 2));        // 2
  Add(Captioned(objtype::FramedButton, 3, 1, "Go", 'G', 2, 20));     // 3
  // Objects 4 and 5 form group 3 and share the word at offset 6. Its -1 means that the first of
  // them is pressed, so "Yes" is drawn moved and without its shadow.
  Add(Captioned(objtype::ShadowedButton, 3, 20, "Yes", 'Y', 3, 6));  // 4: pressed
  Add(Captioned(objtype::ShadowedButton, 6, 20, "No", 'N', 3, 6));   // 5
  FormObject vbar = Base(objtype::VScrollBar, 1, 40, 6);
  vbar.offset = 4;
  Add(vbar);                                                         // 6
  FormObject hbar = Base(objtype::HScrollBar, 10, 1, 6);
  // Both bars are bound to the same word, so one value of 2 has to put the thumb into the same
  // track cell in each: index 3, with the first arrow as 0.
  hbar.offset = 4;
  Add(hbar);                                                         // 7
  FormObject list = Base(objtype::ListBox, 11, 1, 4);
  // A list box uses other members for its shape: the width of 4 is its height with the frame,
  // decimals is its width in columns, group is the number of the list and listTop the first item
  // shown. Two rows are left inside, so Gamma is not visible.
  list.decimals = 8;
  list.group = 2;
  list.listTop = 1;
  Add(list);                                                         // 8
  Add(Base(objtype::UserArea, 16, 1, 2));                            // 9
  FillList(2, {"Alpha", "Beta", "Gamma"});
  DrawForm();
  struct Expect {
    int row, col;
    std::string cells;
  };
  const Expect cells[] = {
      {1, 1, "< OK >"},
      {2, 1, "[X] Wide"},
      {3, 1, "\xDA\xC4\xC4\xC4\xC4\xBF"}, {4, 1, "\xB3 Go \xB3"}, {5, 1, "\xC0\xC4\xC4\xC4\xC4\xD9"},
      {3, 20, "      "}, {4, 20, "  Yes "},                      // pressed: one cell down and right
      {6, 20, " No \xDC"}, {7, 20, " \xDF\xDF\xDF\xDF"},            // shadow right and below
      {10, 1, "\x1B\xB0\xB0\xB2\xB0\x1A"},                          // thumb at (2 + 1) mod 5
      {11, 1, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF"}, {12, 1, "\xB3" "Alpha \xB3"},
      {13, 1, "\xB3" "Beta  \xB3"}, {14, 1, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9"},
      {16, 1, "  "},                                                  // a user area is the program's
  };
  for (const Expect& e : cells)
    EXPECT_EQ(Cells(e.row, e.col, static_cast<int>(e.cells.size())), e.cells) << e.row << "," << e.col;
  const std::string vertical = "\x18\xB0\xB0\xB2\xB0\x19";
  // Cells reads along a row, so the vertical bar is compared one row at a time.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Cells(1 + k, 40, 1)[0], vertical[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(AttrIn(1, 4), kFocus);    // the hot letter K
  EXPECT_EQ(AttrIn(1, 3), kAttr);
  EXPECT_EQ(AttrIn(12, 2), kFocus);   // the selected list item
  EXPECT_EQ(AttrIn(13, 2), kAttr);
  // The window's 0x1F masked with 0x70 leaves 0x10, its ground with black on it.
  EXPECT_EQ(AttrIn(6, 24), kWindowAttr & 0x70);  // shadow: black on the window's ground
  EXPECT_EQ(AttrIn(3, 1), kAttr);     // framed button 3 is not its group's default

  // Radio and check marks follow the record.
  Put<std::int16_t>(2, 0);
  // Changing the record does not draw anything by itself; the object has to be redrawn for its
  // mark to follow.
  RedrawField(2);
  EXPECT_EQ(Cells(2, 1, 3), "[ ]");
  Put<std::int16_t>(6, 2);  // the shadowed button No becomes the default
  DrawForm();
  EXPECT_EQ(Cells(3, 20, 6), " Yes \xDC");
  EXPECT_EQ(AttrIn(6, 22), kFocus);
  EXPECT_EQ(AttrIn(6, 21), kAttr);  // the hot letter stands out the other way
}

TEST_F(FormKit, TheCursorShapeAndPlaceFollowTheObject) {
  Add(Field(1, 5, 4, 1, 0, 4));                                      // 1
  Add(Captioned(objtype::PushButton, 2, 5, "OK", 'O', 1, 10));       // 2
  Add(Captioned(objtype::FramedButton, 3, 5, "Go", 'G', 1, 10));     // 3
  Add(Captioned(objtype::CheckBox, 6, 5, "Wide", 'W', 0, 12));       // 4
  Add(Captioned(objtype::RadioButton, 7, 5, "AM", 'A', 2, 14));      // 5
  Add(Captioned(objtype::ShadowedButton, 8, 5, "No", 'N', 1, 10));   // 6
  Add(Base(objtype::UserArea, 10, 5, 2));                            // 7
  struct Case {
    int id;
    bool visible;
    int row, col;
  };
  // Fields put the cursor on their first cell, check boxes and radio buttons between their
  // brackets (column 5 + 1), and push buttons on the first letter of the caption (5 + 2). A framed
  // button's caption is one row further down, so row 3 becomes 4. Shadowed buttons and user areas
  // show no cursor.
  const Case cases[] = {{1, true, 1, 5}, {2, true, 2, 7}, {3, true, 4, 7}, {4, true, 6, 6},
                        {5, true, 7, 6}, {6, false, 0, 0}, {7, false, 0, 0}};
  for (const Case& c : cases) {
    GoToField(c.id);
    EXPECT_EQ(FocusedObject(kWin), c.id);
    EXPECT_EQ(Win().cursorVisible, c.visible) << c.id;
    if (!c.visible) continue;
    EXPECT_EQ(Win().cursorRow, c.row) << c.id;
    EXPECT_EQ(Win().cursorCol, c.col) << c.id;
  }
  // On the screen: the frame puts the inside one cell down and right.
  GoToField(1);
  Key(key::Ins);
  // HeadlessCursor tells what the last frame showed, so the changed shape must be presented before
  // it is read.
  testing::Present();
  const CursorState cursor = HeadlessCursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_TRUE(cursor.underline);
  EXPECT_EQ(cursor.row, 2);
  EXPECT_EQ(cursor.col, 6);
}

TEST_F(FormKit, UserAreasReportEveryKeyButTheWayOutAndTheHotLetters) {
  Add(Base(objtype::UserArea, 1, 1, 2));                           // 1
  Add(Field(5, 1, 4, 1, 0, 4));                                    // 2, hot letter N
  FindFormObject(kWin, 2)->hotKey = 'N';
  Add(Captioned(objtype::PushButton, 7, 1, "Add", 'A', 1, 10));    // 3
  Add(Captioned(objtype::PushButton, 7, 10, "Quit", 'Q', 1, 10));  // 4
  struct Case {
    std::uint16_t key;
    std::uint8_t mods;
    int event, focus;
    std::int16_t buttons;
  };
  // The rows run in order and each starts from the focus and the button word left by the one
  // before. Ordinary keys, even Enter and the arrows, come back as OtherKey with the focus
  // unmoved, while F1 and Esc keep their own codes. Hot letters need no Alt here: 'a' presses Add,
  // the first of the group (-1), and 'q' presses Quit (-2).
  const Case cases[] = {
      {'x', 0, event::OtherKey, 1, 0},        {key::Enter, 0, event::OtherKey, 1, 0},
      {key::Up, 0, event::OtherKey, 1, 0},    {key::PgDn, 0, event::OtherKey, 1, 0},
      {key::Space, 0, event::OtherKey, 1, 0}, {key::CtrlLeft, 0, event::OtherKey, 1, 0},
      {key::CtrlEnd, 0, event::OtherKey, 1, 0}, {key::Home, 0, event::OtherKey, 1, 0},
      {key::Ins, 0, event::OtherKey, 1, 0},
      {key::F1, 0, event::F1, 1, 0},          {key::Esc, 0, event::Esc, 1, 0},
      // "Press bold letter": the plain letter presses its button.
      {'a', 0, event::ObjectActivated, 3, -1},
      {key::Tab, mods::Shift, event::FocusMoved, 2, -1},
      {key::ShiftTab, 0, event::FocusMoved, 1, -1},
      {'q', 0, event::ObjectActivated, 4, -2},
      {key::Tab, 0, event::FocusMoved, 1, -2},
      {AltLetterKey('A'), 0, event::ObjectActivated, 3, -1},
      {key::ShiftTab, 0, event::FocusMoved, 2, -1},
      {key::ShiftTab, 0, event::FocusMoved, 1, -1},
      {'n', 0, event::FocusMoved, 2, -1},     // a field's letter gives it the focus
  };
  Put<std::int16_t>(10, 0);
  GoToField(1);
  for (const Case& c : cases) {
    EXPECT_EQ(Key(c.key, c.mods), c.event) << c.key;
    EXPECT_EQ(FocusedObject(kWin), c.focus) << c.key;
    EXPECT_EQ(Get<std::int16_t>(10), c.buttons) << c.key;
  }
  EXPECT_EQ(Bytes(0, 4), std::string(4, '\0')) << "nothing was typed into the field";
  // Ins was among the keys above. Had it switched the insert state, this field would now show the
  // underline cursor.
  GoToField(2);
  EXPECT_FALSE(Win().cursorUnderline) << "Ins on the area is the program's, not the insert state";
  // Event 1 carries the key's code.
  GoToField(1);
  HeadlessPushKey(key::Down);
  const Event ev = NextEvent();
  EXPECT_EQ(ev.code, event::OtherKey);
  EXPECT_EQ(ev.value, key::Down);
}

// The program moves its own bar on a user area: every click on it is
// reported with where it fell, the first as the focus arriving.
TEST_F(FormKit, ClicksOnAFocusedUserAreaAreReportedWithTheirPlace) {
  Add(Field(1, 1, 4, 1, 0, 4));                 // 1
  FormObject area = Base(objtype::UserArea, 3, 5, 10);  // 10 rows from row 3
  area.decimals = 30;                                     // 30 columns
  Add(area);                                              // 2
  GoToField(1);
  // Starting from -1 shows whether ReadUserAreaClick really sets both values; a place inside the
  // area is counted from 1.
  int row = -1, col = -1;
  EXPECT_EQ(Click(3, 5).first, event::FocusMoved);
  ReadUserAreaClick(row, col);
  EXPECT_EQ(std::pair(row, col), std::pair(1, 1));
  // The area begins at row 3, column 5, so this click falls on its row 6 - 3 + 1 = 4 and column 9
  // - 5 + 1 = 5.
  EXPECT_EQ(Click(6, 9).first, event::OtherKey);
  ReadUserAreaClick(row, col);
  EXPECT_EQ(std::pair(row, col), std::pair(4, 5));
  EXPECT_EQ(FocusedObject(kWin), 2);
  int sr = 0, sc = 0;
  InsideToScreen(Win(), 5, 6, sr, sc);
  HeadlessPush(MouseInput(MouseAction::Press, sr, sc));
  const Event ev = NextEvent();
  EXPECT_EQ(ev.code, event::OtherKey);
  EXPECT_EQ(ev.value, 0) << "a click has no key";
  ReadUserAreaClick(row, col);
  EXPECT_EQ(std::pair(row, col), std::pair(3, 2));
}

TEST_F(FormKit, MouseClicksFocusPressToggleAndScroll) {
  Put<std::int16_t>(10, 1);
  Add(Field(1, 1, 6, 1, 0, 6));                                      // 1
  Add(Captioned(objtype::PushButton, 3, 1, "OK", 'O', 1, 10));       // 2
  Add(Captioned(objtype::CheckBox, 4, 1, "Wide", 'W', 0, 12));       // 3
  FormObject off = Captioned(objtype::PushButton, 5, 1, "Off", 'F', 1, 10);
  off.active = 0;
  Add(off);                                                          // 4
  FormObject bar = Base(objtype::VScrollBar, 1, 30, 6);
  bar.offset = 14;
  Add(bar);                                                          // 5
  Add(Captioned(objtype::FramedButton, 7, 1, "Go", 'G', 1, 10));     // 6
  GoToField(2);
  struct Case {
    int row, col, press, release, focus;
    std::int16_t buttons, check, scroll;
  };
  // The cases build on each other's record. The press moves the focus and the release acts, so the
  // check box that already has the focus gives 0 for the press and still toggles. Scroll bars
  // react to the press and never take the focus; row 5 of the bar is its fourth track cell and so
  // value 3. The last button stores -3: the inactive one keeps its number 2 in the group.
  const Case cases[] = {
      {1, 3, event::FocusMoved, 0, 1, 1, 0, 0},
      {3, 2, event::FocusMoved, event::ObjectActivated, 2, -1, 0, 0},
      {4, 6, event::FocusMoved, event::ObjectActivated, 3, -1, 1, 0},
      {4, 1, 0, event::ObjectActivated, 3, -1, 0, 0},
      {5, 2, kNotTaken, kNotTaken, 3, -1, 0, 0},                     // inactive: refused
      {1, 30, event::ScrollUpV, 0, 3, -1, 0, 0},                     // not below 0
      {6, 30, event::ScrollDownV, 0, 3, -1, 0, 1},
      {5, 30, event::ScrollThumbV, 0, 3, -1, 0, 3},
      {8, 3, event::FocusMoved, event::ObjectActivated, 6, -3, 0, 3}, // framed: three rows
  };
  for (const Case& c : cases) {
    const auto [press, release] = Click(c.row, c.col);
    EXPECT_EQ(press, c.press) << c.row << "," << c.col;
    EXPECT_EQ(release, c.release) << c.row << "," << c.col;
    EXPECT_EQ(FocusedObject(kWin), c.focus) << c.row << "," << c.col;
    EXPECT_EQ(Get<std::int16_t>(10), c.buttons) << c.row << "," << c.col;
    EXPECT_EQ(Get<std::int16_t>(12), c.check) << c.row << "," << c.col;
    EXPECT_EQ(Get<std::int16_t>(14), c.scroll) << c.row << "," << c.col;
  }
  // A press on one button released on another presses neither.
  int sr = 0, sc = 0;
  Event ev;
  InsideToScreen(Win(), 3, 2, sr, sc);
  FormTakeInput(MouseInput(MouseAction::Press, sr, sc), ev);
  InsideToScreen(Win(), 8, 3, sr, sc);
  FormTakeInput(MouseInput(MouseAction::Release, sr, sc), ev);
  // The group's word still holds the -3 of the last case, so neither OK, where the press fell, nor
  // Go, where the release did, was activated.
  EXPECT_EQ(ev.code, event::None);
  EXPECT_EQ(Get<std::int16_t>(10), -3);
}

TEST_F(FormKit, DraggingTheThumbSetsTheScrollValue) {
  // Eight cells less the two arrows leave six track cells, so the values run from 0 to 5. The left
  // arrow is at column 3, which makes column 5 the second track cell and value 1.
  FormObject bar = Base(objtype::HScrollBar, 2, 3, 8);  // values 0..5
  bar.offset = 0;
  Add(bar);
  auto screen = [](int row, int col) {
    int sr = 0, sc = 0;
    InsideToScreen(WindowAt(kWin), row, col, sr, sc);
    return std::pair{sr, sc};
  };
  Event ev;
  auto [r, c] = screen(2, 5);  // track cell 2: value 1
  ASSERT_TRUE(FormTakeInput(MouseInput(MouseAction::Press, r, c), ev));
  EXPECT_EQ(ev.code, event::ScrollThumbH);
  EXPECT_EQ(ev.value, 1);
  EXPECT_EQ(Get<std::int16_t>(0), 1);
  struct Step {
    int col, event, value;
  };
  // A drag to the same cell is taken but reports nothing. Positions off the bar are held at its
  // ends: far to the right gives 5, and column 1, left of the bar, gives 0.
  for (const Step& s : {Step{7, event::ScrollThumbH, 3}, Step{7, 0, 3}, Step{30, event::ScrollThumbH, 5},
                        Step{1, event::ScrollThumbH, 0}}) {
    std::tie(r, c) = screen(2, std::max(s.col, 1));
    if (s.col == 30) c = 60;  // far off the bar to the right
    ASSERT_TRUE(FormTakeInput(MouseInput(MouseAction::Drag, r, c), ev));
    EXPECT_EQ(ev.code, s.event) << s.col;
    EXPECT_EQ(Get<std::int16_t>(0), s.value) << s.col;
    // Index 0 of the bar is the arrow, so the thumb for value v is at index v + 1.
    EXPECT_EQ(Cells(2, 3, 8)[static_cast<std::size_t>(s.value + 1)], '\xB2') << s.col;
  }
  // The release ends the hold on the thumb. The press that follows is on the arrow, and a drag
  // after it must not be mistaken for one that carries the thumb.
  FormTakeInput(MouseInput(MouseAction::Release, r, c), ev);
  std::tie(r, c) = screen(2, 10);  // the right arrow
  FormTakeInput(MouseInput(MouseAction::Press, r, c), ev);
  EXPECT_EQ(ev.code, event::ScrollRightH);
  EXPECT_EQ(Get<std::int16_t>(0), 1);
  std::tie(r, c) = screen(2, 5);
  FormTakeInput(MouseInput(MouseAction::Drag, r, c), ev);  // held on the arrow: no jump
  EXPECT_EQ(Get<std::int16_t>(0), 1);
}

TEST_F(FormKit, ListBoxesMoveWithKeysAndClicks) {
  FormObject list = Base(objtype::ListBox, 1, 1, 5);  // three rows inside the frame
  list.decimals = 10;
  list.group = 1;
  list.listTop = 1;
  Add(list);
  Add(Field(8, 1, 4, 1, 0, 4));
  struct Step {
    std::uint16_t key;
    int event, selection, top;
  };
  const std::vector<std::string> items = {"one", "two", "three", "four", "five", "six", "seven", "eight"};
  // Three items are visible, so a page is three. From item 2, PgDn goes to 5 and scrolls just far
  // enough to show it at the bottom, items 3 to 5. From 8, PgUp goes to 5 and scrolls back just
  // far enough to show it at the top. A key that cannot move the selection gives 0 and is still
  // taken.
  const Step steps[] = {
      {key::Down, event::ListMoved, 2, 1}, {key::PgDn, event::ListMoved, 5, 3},
      {key::End, event::ListMoved, 8, 6},  {key::Down, 0, 8, 6},
      {key::PgUp, event::ListMoved, 5, 5}, {key::Home, event::ListMoved, 1, 1},
      {key::Up, 0, 1, 1},
  };
  FillList(1, items);
  GoToField(1);
  for (const Step& s : steps) {
    EXPECT_EQ(Key(s.key), s.event) << s.key;
    EXPECT_EQ(ListSelection(1), s.selection) << s.key;
    EXPECT_EQ(FindFormObject(kWin, 1)->listTop, s.top) << s.key;
    EXPECT_EQ(Cells(2, 2, 5), (items[static_cast<std::size_t>(s.top - 1)] + "     ").substr(0, 5));
    // The frame takes row 1, so the first visible item is on row 2. With item 5 selected and item
    // 3 on top, the bar is on row 2 + 5 - 3 = 4.
    const int inside = 2 + s.selection - s.top;  // the selected item's row
    EXPECT_EQ(AttrIn(inside, 2), kFocus) << s.key;
    EXPECT_EQ(Win().cursorRow, inside) << s.key;
  }
  EXPECT_EQ(Cells(2, 2, 5), "one  ");
  EXPECT_EQ(AttrIn(2, 2), kFocus);
  EXPECT_EQ(Win().cursorRow, 2);
  EXPECT_EQ(Key('x'), kNotTaken);
  EXPECT_EQ(Key(key::Tab), event::FocusMoved);
  EXPECT_EQ(Key(key::PgDn), event::PgDn);  // outside the list box
  // A click selects; a second click on the same item soon after is a double click.
  const Event selected = ClickEvents(3, 3).first;
  EXPECT_EQ(selected.code, event::ListMoved);
  EXPECT_EQ(selected.value, 2);
  EXPECT_EQ(ListSelection(1), 2);
  const Event twice = ClickEvents(3, 3).first;
  EXPECT_EQ(twice.code, event::ListDoubleClick);
  EXPECT_EQ(twice.value, 2);
  EXPECT_EQ(Click(4, 3).first, event::ListMoved);
  EXPECT_EQ(ListSelection(1), 3);
}

TEST_F(FormKit, HelpScreenFollowsTheFocusAndF1ReportsIt) {
  FormObject a = Field(1, 1, 4, 1, 0, 4);
  a.helpScreen = 5;
  FormObject b = Field(2, 1, 4, 1, 4, 4);
  b.helpScreen = 6;
  Add(a);
  Add(b);
  GoToField(1);
  EXPECT_EQ(CurrentHelpScreen(), 5);
  Key(key::Tab);
  EXPECT_EQ(CurrentHelpScreen(), 6);
  SetCurrentHelpScreen(99);  // a menu item was highlighted meanwhile
  // F1 must set the help screen again from the focused object before it reports, or the program
  // would open screen 99 instead of 6.
  EXPECT_EQ(Key(key::F1), event::F1);
  EXPECT_EQ(CurrentHelpScreen(), 6);
  EXPECT_EQ(Key(key::PgUp), event::PgUp);
}

TEST_F(FormKit, EnterKeyModes) {
  Add(Field(1, 1, 4, 6, 0, 2));
  Add(Captioned(objtype::PushButton, 2, 1, "OK", 'O', 1, 10));
  Add(Captioned(objtype::CheckBox, 3, 1, "Wide", 'W', 0, 12));
  Put<std::int16_t>(10, 1);
  GoToField(1);
  // The same key does three things: on a field it moves on, on a button it presses, and in mode 1
  // it is simply reported. In that mode the program may read the record at once, since 42 was
  // stored while it was typed.
  EXPECT_EQ(Key(key::Enter), event::FocusMoved);  // mode 0: as Tab
  EXPECT_EQ(FocusedObject(kWin), 2);
  EXPECT_EQ(Key(key::Enter), event::ObjectActivated);
  EXPECT_EQ(Get<std::int16_t>(10), -1);
  SetEnterKeyMode(1);
  GoToField(1);
  Type("42");
  EXPECT_EQ(Key(key::Enter), event::Enter);
  EXPECT_EQ(Get<std::int16_t>(0), 42);
  EXPECT_EQ(FocusedObject(kWin), 1);
  GoToField(3);
  EXPECT_EQ(Key(key::Enter), event::Enter);  // a check box is not toggled by Enter
  EXPECT_EQ(Get<std::int16_t>(12), 0);
  EXPECT_EQ(Key(key::Left), 0);              // nor moved by Left
  EXPECT_EQ(FocusedObject(kWin), 3);
}

TEST_F(FormKit, AWindowRegainingTheFocusResumesAtItsLastObject) {
  Add(Field(1, 1, 4, 1, 0, 4));
  Add(Field(2, 1, 4, 1, 4, 4));
  GoToField(2);
  // Window 2 gets a record of its own, so typing into the wrong window's data would show in either
  // array.
  std::array<std::uint8_t, 8> other{};
  CreateWindow(2, 6, 20, kWindowAttr, 1, 0, 0, 0);
  ShowWindow(2, 10, 10, 0, 0);
  SetFormBuffer(2, other.data(), other.size());
  AddFormObject(2, Field(1, 1, 4, 1, 0, 4));
  // The number refers to the current window, which is now window 2, not to object 1 of the first
  // window.
  GoToField(1);
  Type("zz");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(other.data()), 2), "zz");
  EXPECT_EQ(AttrIn(2, 1), kAttr);  // window 1 no longer shows a focused field
  EXPECT_FALSE(Win().cursorVisible);
  CloseWindow(2);
  // Closing a window frees its objects as well, which gives their places in the shared table back.
  EXPECT_EQ(FormObjectCount(2), 0);
  SelectWindow(kWin);
  DrawForm();  // shows the resumed focus at once
  EXPECT_EQ(AttrIn(2, 1), kFocus);
  EXPECT_TRUE(Win().cursorVisible);
  Type("q");
  // Window 1 remembered object 2 while the other window was in use, so the q goes to offset 4 and
  // the first field stays as it was.
  EXPECT_EQ(FocusedObject(kWin), 2);
  EXPECT_EQ(Bytes(4, 1), "q");
  EXPECT_EQ(Bytes(0, 1), std::string(1, '\0'));
}

TEST_F(FormKit, DrawFormAndRedrawFieldReloadTheFocusedValue) {
  std::memcpy(record.data(), "old ", 4);
  Add(Field(1, 1, 4, 1, 0, 4));
  GoToField(1);
  std::memcpy(record.data(), "new ", 4);
  // The record was changed behind the engine's back, and the cells keep the old text until a
  // redraw reads the record again.
  EXPECT_EQ(Cells(1, 1, 4), "old ");
  RedrawField(1);
  EXPECT_EQ(Cells(1, 1, 4), "new ");
  std::memcpy(record.data(), "abc ", 4);
  DrawForm();
  EXPECT_EQ(Cells(1, 1, 4), "abc ");
  Type("x");  // the reloaded value is the fresh one: typing at 1 replaces it
  EXPECT_EQ(Bytes(0, 4), "x   ");
  // The redraw also renewed the value that CtrlU restores: it brings back "abc ", not the "old "
  // from when the field got the focus.
  Key(key::CtrlU);
  EXPECT_EQ(Bytes(0, 4), "abc ");
}

TEST_F(FormKit, GroupOrdinalsCountEachGroupInIdOrder) {
  const int groups[] = {1, 1, 2, 1, 0, 2};
  for (int g : groups) Add(Captioned(objtype::RadioButton, 1, 1, "R", ' ', g, 0));
  FormObject list = Base(objtype::ListBox, 5, 1, 3);
  list.group = 1;
  Add(list);
  Add(Captioned(objtype::RadioButton, 2, 1, "R", ' ', 1, 0));
  // Choosing a radio button stores its number in the group; one without a
  // group stands alone as 1, and the list box has none.
  const int expected[] = {1, 2, 1, 3, 1, 2, 0, 4};
  for (int id = 1; id <= 8; ++id) {
    // The objects share one word, so it is cleared before each press; otherwise the list box would
    // show the number stored by the button before it.
    Put<std::int16_t>(0, 0);
    PressObject(id, 1);
    EXPECT_EQ(Get<std::int16_t>(0), expected[id - 1]) << id;
  }
}

TEST_F(FormKit, ObjectTableLimitsAreFatal) {
  try {
    // The table is shared by the windows. Window 1 uses it up, and the first object of window 2 is
    // then the one refused, as the message's "button 1 in window 2" says.
    for (int i = 0; i < kMaxFormObjects; ++i) Add(Field(1, 1, 1, 1, 0, 1));
    CreateWindow(2, 5, 10, kWindowAttr, 1, 0, 0, 0);
    AddFormObject(2, Field(1, 1, 1, 1, 0, 1));
    ADD_FAILURE() << "object 101 was accepted";
  } catch (const KitFatalError& e) {
    EXPECT_EQ(e.message, "Out of handles at button 1 in window 2");
  }
  EXPECT_EQ(FormObjectCount(kWin), kMaxFormObjects);
  // Gives the places back; otherwise the next additions would fail for lack of room and not for
  // the reason tested.
  FreeFormObjects(kWin);
  CreateWindow(3, 5, 10, kWindowAttr, 1, 0, 0, wflag::Resizable);
  AddFormObject(3, Field(1, 1, 1, 1, 0, 1));  // fields are fine there
  try {
    AddFormObject(3, Captioned(objtype::PushButton, 2, 1, "OK", 'O', 1, 0));
    ADD_FAILURE() << "button in a re-sizable window";
  } catch (const KitFatalError& e) {
    EXPECT_EQ(e.message, "Cannot open button in re-sizable window");
  }
  EXPECT_THROW(AddFormObject(7, Field(1, 1, 1, 1, 0, 1)), KitFatalError);  // no window 7
}

TEST_F(FormKit, TheWaitReportsFormEventsWithTheirObject) {
  Put<std::int16_t>(10, 1);
  Add(Field(1, 1, 4, 1, 0, 4));
  Add(Captioned(objtype::PushButton, 2, 1, "OK", 'O', 1, 10));
  GoToField(1);
  HeadlessPushText("ab");
  HeadlessPushKey(key::Tab);
  // The letters a and b are typed into the field without an event of their own, so this one call
  // works through three keys and returns at the Tab.
  const Event moved = NextEvent();
  EXPECT_EQ(moved.code, event::FocusMoved);
  EXPECT_EQ(moved.value, 2);
  EXPECT_EQ(moved.key, key::Tab);
  GoToField(1);
  HeadlessPushKey(key::Tab);
  EXPECT_EQ(NextEvent().code, event::FocusMoved);
  EXPECT_EQ(Bytes(0, 4), "ab  ");
  HeadlessPushKey(key::Space);
  const Event pressed = NextEvent();
  EXPECT_EQ(pressed.code, event::ObjectActivated);
  EXPECT_EQ(pressed.value, 2);
  EXPECT_EQ(Get<std::int16_t>(10), -1);
  HeadlessPushKey(key::Esc);
  EXPECT_EQ(NextEvent().code, event::Esc);
  // What the screen shows: the frame puts the inside at row 2, column 2.
  EXPECT_EQ(testing::TextAt(2, 2, 4), "ab  ");
  EXPECT_EQ(testing::TextAt(3, 2, 6), "< OK >");
}

}  // namespace
}  // namespace tally
