// The terminal input decoder: byte strings as xterm, the Linux console, tmux,
// GNU screen and kitty send them, split reads, timing of a lone Esc, garbage.
#include "ui/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ui/terminal/cell.h"
#include "ui/terminal/key_codes.h"

namespace tally {
namespace {

// Feeds byte strings to InputDecoder and compares the events that come out with the ones expected.
// Most tests walk a table of cases, send the bytes through DecodeAll in one read or DecodeBytewise
// in many, and compare both event lists as text made by Describe. The tests on timing, replies and
// runaway input drive FeedInput, FlushInput and InputDeadline themselves, because they must look
// at the decoder between reads. Time is a number handed to these calls, so no test sleeps. A
// decoder carries unfinished input and other state from one read to the next, so the table cases
// get a fresh one.
std::string Describe(const InputEvent& e) {
  std::ostringstream s;
  if (e.kind == InputKind::Key) {
    // The modifiers are a byte, which a stream would print as a character; int makes a readable
    // number of them. Braces instead of a cast refuse to compile if the field ever becomes a type
    // that int can't hold.
    s << "key " << e.key << " mods " << int{e.mods};
  } else if (e.kind == InputKind::Mouse) {
    // Just the fields that matter for a mouse event are printed, and the comparisons work on this
    // text. A field left out here, such as the key, can differ without failing a test.
    s << "mouse action " << int(e.action) << " button " << int(e.button) << " at " << e.row << ","
      << e.col << " mods " << int{e.mods};
  } else {
    s << "kind " << int(e.kind);
  }
  return s.str();
}

// Joins the events in order, so one string comparison checks number, order and content, and a
// failure prints both lists. A typed 'a' gives "[key 97 mods 0; ]" and no events give "[]".
std::string Describe(const std::vector<InputEvent>& v) {
  std::string s = "[";
  for (const auto& e : v) s += Describe(e) + "; ";
  return s + "]";
}

using Events = std::vector<InputEvent>;

// The modifiers are part of what is compared: Shift-Tab must arrive as key::ShiftTab together with
// S, not as the key code alone.
InputEvent Key(std::uint16_t k, std::uint8_t m = 0) { return KeyInput(k, m); }
// Takes the row before the column, while the terminal reports carry the column first: the report
// 0;10;5 is expected as row 5, column 10.
InputEvent Mouse(MouseAction a, int row, int col, MouseButton b = MouseButton::Left,
                 std::uint8_t m = 0) {
  InputEvent e = MouseInput(a, row, col, b);
  e.mods = m;
  return e;
}

// Everything the bytes give once nothing more comes.
std::vector<InputEvent> DecodeAll(const std::string& bytes, bool utf8 = true) {
  // Starts from an empty decoder, so an unfinished sequence or a held Alt from one case can't
  // change the next.
  InputDecoder d;
  d.utf8 = utf8;
  std::vector<InputEvent> out;
  // The length comes from the string and not from a terminator, so a NUL byte reaches the decoder
  // as input.
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 1000, out);
  // The flush comes exactly when the wait has run out. Without it a lone Esc, or an ESC O that
  // could still become a function key, would stay pending and be absent from the result.
  FlushInput(d, 1000 + kEscapeWaitMs, out);
  return out;
}

// The same bytes arriving one read per byte, a millisecond apart.
std::vector<InputEvent> DecodeBytewise(const std::string& bytes) {
  // utf8 stays at its default here. The tables expect C3 A9 to give 0x82 on this path too, so the
  // default has to be UTF-8 decoding.
  InputDecoder d;
  std::vector<InputEvent> out;
  std::uint64_t t = 1000;
  for (char c : bytes) {
    auto b = static_cast<std::uint8_t>(c);
    FeedInput(d, &b, 1, t, out);
    // The small step keeps a sequence together: the 15 bytes of the keypad digit case span 14 ms.
    // Were the step longer than kEscapeWaitMs, ESC x would come out as Esc and then x instead of
    // Alt-X.
    ++t;
  }
  // t is already one past the time of the last byte, so whatever is still pending has waited long
  // enough.
  FlushInput(d, t + kEscapeWaitMs, out);
  return out;
}

// One row of the key, mouse and garbage tables; the name is printed when the row fails.
struct Case {
  const char* name;
  // A std::string rather than a C string, because a literal would end at its first NUL; the Ctrl-@
  // case builds its single zero byte by count.
  std::string bytes;
  // An empty list is a real expectation: the decoder must swallow the bytes without an event.
  std::vector<InputEvent> want;
};

// Short names for the tables. In the sequences the modifier parameter is 1 plus a bit sum, with
// Shift 1, Alt 2 and Ctrl 4, so 2 is expected as S, 3 as A and 5 as C. Caps Lock adds 64, which is
// why 97;65 gives a capital 'A' with no modifier.
constexpr std::uint8_t S = mods::Shift, A = mods::Alt, C = mods::Ctrl;

// Two tests share this table, one sending a case whole and one byte by byte, so a new row must
// give the same events both ways. CR LF, for instance, must stay one Enter even when the LF comes
// in a later read, so the decoder has to remember the CR.
const std::vector<Case>& KeyCases() {
  // Some literals are cut in two, as in "\x1b" "F", because a hex escape takes in all hex digits
  // that follow and would swallow the F. In the kitty rows a number after a colon in the modifier
  // field is the event type: 2 is a repeat and still a key, 3 a release. Alt alone becomes AltTap
  // on its release, provided no other key or click came in between.
  static const std::vector<Case> cases = {
      // Characters: ASCII as is, UTF-8 into code page 437, what it lacks
      // folded to the nearest it has, else '?': never dropped.
      {"letter", "a", {Key('a')}},
      {"capital", "Z", {Key('Z')}},
      {"digits and space", "1 2", {Key('1'), Key(' '), Key('2')}},
      {"e acute", "\xC3\xA9", {Key(0x82)}},
      {"u umlaut", "\xC3\xBC", {Key(0x81)}},
      {"one half", "\xC2\xBD", {Key(0xAB)}},
      {"check mark", "\xE2\x9C\x93", {Key(0xFB)}},
      {"pound sign", "\xC2\xA3", {Key(0x9C)}},
      {"pasted Lodz with a euro", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xE2\x82\xAC" "5",
       {Key('L'), Key(0xA2), Key('d'), Key('z'), Key(' '), Key('?'), Key('5')}},
      {"Vietnamese o with horn and hook", "Ph\xE1\xBB\x9F", {Key('P'), Key('h'), Key('o')}},
      {"curly quotes and a long dash", "\xE2\x80\x9Cx\xE2\x80\x9D\xE2\x80\x94\xE2\x80\x99",
       {Key('"'), Key('x'), Key('"'), Key('-'), Key('\'')}},
      {"han character", "\xE4\xB8\xAD", {Key('?')}},
      {"emoji", "\xF0\x9F\x98\x80x", {Key('?'), Key('x')}},
      {"smiley is not Ctrl-A", "\xE2\x98\xBA", {Key('?')}},
      // Editing keys.
      {"enter CR", "\r", {Key(key::Enter)}},
      {"enter LF", "\n", {Key(key::Enter)}},
      {"CR LF is one line end", "\r\n", {Key(key::Enter)}},
      {"two enters", "\r\r", {Key(key::Enter), Key(key::Enter)}},
      {"tab", "\t", {Key(key::Tab)}},
      {"shift-tab CSI Z", "\x1b[Z", {Key(key::ShiftTab, S)}},
      {"shift-tab Linux console", "\x1b\t", {Key(key::ShiftTab, S)}},
      {"backspace DEL", "\x7f", {Key(key::Backspace)}},
      {"backspace ^H", "\x08", {Key(key::Backspace)}},
      {"ctrl-c is a key", "\x03", {Key(key::CtrlC)}},
      {"ctrl-u", "\x15", {Key(key::CtrlU)}},
      {"ctrl-y", "\x19", {Key(key::CtrlY)}},
      {"ctrl-@ gives nothing", std::string(1, '\0'), {}},
      {"insert", "\x1b[2~", {Key(key::Ins)}},
      {"delete", "\x1b[3~", {Key(key::Del)}},
      {"page up", "\x1b[5~", {Key(key::PgUp)}},
      {"page down", "\x1b[6~", {Key(key::PgDn)}},
      // Arrows, normal and application cursor mode.
      {"up", "\x1b[A", {Key(key::Up)}},
      {"down", "\x1b[B", {Key(key::Down)}},
      {"right", "\x1b[C", {Key(key::Right)}},
      {"left", "\x1b[D", {Key(key::Left)}},
      {"up SS3", "\x1bOA", {Key(key::Up)}},
      {"left SS3", "\x1bOD", {Key(key::Left)}},
      // Home and End in every form terminals use.
      {"home CSI H", "\x1b[H", {Key(key::Home)}},
      {"end CSI F", "\x1b[F", {Key(key::End)}},
      {"home SS3 H", "\x1bOH", {Key(key::Home)}},
      {"end SS3 F", "\x1bOF", {Key(key::End)}},
      {"home 1~ (tmux, screen, Linux)", "\x1b[1~", {Key(key::Home)}},
      {"end 4~", "\x1b[4~", {Key(key::End)}},
      {"home 7~ (rxvt)", "\x1b[7~", {Key(key::Home)}},
      {"end 8~", "\x1b[8~", {Key(key::End)}},
      // Ctrl with cursor keys: modifier parameter 5.
      {"ctrl-home", "\x1b[1;5H", {Key(key::CtrlHome, C)}},
      {"ctrl-end", "\x1b[1;5F", {Key(key::CtrlEnd, C)}},
      {"ctrl-left", "\x1b[1;5D", {Key(key::CtrlLeft, C)}},
      {"ctrl-right", "\x1b[1;5C", {Key(key::CtrlRight, C)}},
      {"ctrl-home 1;5~", "\x1b[1;5~", {Key(key::CtrlHome, C)}},
      {"ctrl-end 8;5~", "\x1b[8;5~", {Key(key::CtrlEnd, C)}},
      {"ctrl-page up", "\x1b[5;5~", {Key(key::CtrlPgUp, C)}},
      {"ctrl-page down", "\x1b[6;5~", {Key(key::CtrlPgDn, C)}},
      {"shift-up keeps the arrow", "\x1b[1;2A", {Key(key::Up, S)}},
      {"ctrl-left SS3 with modifier", "\x1bO5D", {Key(key::CtrlLeft, C)}},
      // Function keys.
      {"F1 SS3", "\x1bOP", {Key(key::F1)}},
      {"F2 SS3", "\x1bOQ", {Key(key::F2)}},
      {"F3 SS3", "\x1bOR", {Key(key::F3)}},
      {"F4 SS3", "\x1bOS", {Key(key::F4)}},
      {"F1 11~", "\x1b[11~", {Key(key::F1)}},
      {"F2 12~", "\x1b[12~", {Key(key::F2)}},
      {"F3 13~ (kitty)", "\x1b[13~", {Key(key::F3)}},
      {"F5", "\x1b[15~", {Key(key::F5)}},
      {"F6", "\x1b[17~", {Key(key::F6)}},
      {"F7", "\x1b[18~", {Key(key::F7)}},
      {"F8", "\x1b[19~", {Key(key::F8)}},
      {"F9", "\x1b[20~", {Key(key::F9)}},
      {"F10", "\x1b[21~", {Key(key::F10)}},
      {"F11", "\x1b[23~", {Key(key::F11)}},
      {"F12", "\x1b[24~", {Key(key::F12)}},
      {"F1 Linux console", "\x1b[[A", {Key(key::F1)}},
      {"F2 Linux console", "\x1b[[B", {Key(key::F2)}},
      {"F5 Linux console", "\x1b[[E", {Key(key::F5)}},
      {"F1 CSI P", "\x1b[P", {Key(key::F1)}},
      {"shift-F1", "\x1b[1;2P", {Key(Ext(84), S)}},
      {"ctrl-F2", "\x1b[1;5Q", {Key(Ext(95), C)}},
      {"alt-F5", "\x1b[15;3~", {Key(Ext(108), A)}},
      {"shift-F11", "\x1b[23;2~", {Key(Ext(135), S)}},
      {"shift-F3 is not a cursor report", "\x1b[1;2R", {Key(Ext(86), S)}},
      {"cursor position report is no key", "\x1b[12;40R", {}},
      // Alt with a letter: ESC prefix, kitty, 8-bit meta.
      {"alt-x", "\x1bx", {Key(AltLetterKey('X'), A)}},
      {"alt-shift-F", "\x1b"
                      "F",
       {Key(AltLetterKey('F'), A)}},
      {"alt-o alone is not SS3", "\x1bO", {Key(AltLetterKey('O'), A)}},
      {"alt-[ alone has no DOS key", "\x1b[", {}},
      {"alt-digit", "\x1b"
                    "1",
       {Key(Ext(120), A)}},
      {"alt-zero", "\x1b"
                   "0",
       {Key(Ext(129), A)}},
      {"alt-equals", "\x1b=", {Key(Ext(131), A)}},
      {"alt-period has no DOS key", "\x1b.x", {Key('x')}},
      {"alt-enter is enter", "\x1b\r", {Key(key::Enter, A)}},
      {"alt-backspace", "\x1b\x7f", {Key(key::Backspace, A)}},
      {"8-bit meta letter", "\xE1", {Key(AltLetterKey('A'), A)}},
      {"8-bit meta before a letter", "\xE6x", {Key(AltLetterKey('F'), A), Key('x')}},
      // Esc.
      {"lone esc", "\x1b", {Key(key::Esc)}},
      {"esc esc", "\x1b\x1b", {Key(key::Esc), Key(key::Esc)}},
      {"esc before UTF-8", "\x1b\xC3\xA9", {Key(key::Esc), Key(0x82)}},
      // kitty keyboard protocol.
      {"kitty alt-x", "\x1b[120;3u", {Key(AltLetterKey('X'), A)}},
      {"kitty plain a", "\x1b[97u", {Key('a')}},
      {"kitty text field", "\x1b[97;2;65u", {Key('A', S)}},
      {"kitty alternate key", "\x1b[49:33;2u", {Key('!', S)}},
      {"kitty shift letter", "\x1b[97;2u", {Key('A', S)}},
      {"kitty caps lock", "\x1b[97;65u", {Key('A')}},
      {"kitty ctrl-c", "\x1b[99;5u", {Key(key::CtrlC, C)}},
      {"kitty ctrl-u", "\x1b[117;5u", {Key(key::CtrlU, C)}},
      {"kitty ctrl-digit has no key", "\x1b[49;5u", {}},
      {"kitty alt-digit", "\x1b[50;3u", {Key(Ext(121), A)}},
      {"kitty enter", "\x1b[13u", {Key(key::Enter)}},
      {"kitty esc", "\x1b[27u", {Key(key::Esc)}},
      {"kitty tab", "\x1b[9u", {Key(key::Tab)}},
      {"kitty shift-tab", "\x1b[9;2u", {Key(key::ShiftTab, S)}},
      {"kitty backspace", "\x1b[127u", {Key(key::Backspace)}},
      {"kitty e acute with text", "\x1b[233;1;233u", {Key(0x82)}},
      {"kitty release is no key", "\x1b[97;1:3u", {}},
      {"kitty repeat is a key", "\x1b[97;1:2u", {Key('a')}},
      {"kitty arrow release", "\x1b[1;1:3A", {}},
      {"kitty arrow repeat", "\x1b[1;1:2A", {Key(key::Up)}},
      {"kitty keypad enter", "\x1b[57414u", {Key(key::Enter)}},
      {"kitty keypad left", "\x1b[57417u", {Key(key::Left)}},
      {"kitty keypad digit text", "\x1b[57400;129;49u", {Key('1')}},
      {"kitty caps lock key is nothing", "\x1b[57358u", {}},
      {"kitty bare alt tap", "\x1b[57443;3u\x1b[57443;1:3u", {Key(key::AltTap)}},
      {"kitty bare right alt tap", "\x1b[57449;3u\x1b[57449;1:3u", {Key(key::AltTap)}},
      {"kitty alt held with repeats", "\x1b[57443;3u\x1b[57443;3:2u\x1b[57443;1:3u",
       {Key(key::AltTap)}},
      {"kitty alt with a letter is no tap",
       "\x1b[57443;3u\x1b[120;3u\x1b[120;3:3u\x1b[57443;1:3u",
       {Key(AltLetterKey('X'), A)}},
      {"kitty alt with ctrl is no tap", "\x1b[57443;3u\x1b[57442;7u\x1b[57442;7:3u\x1b[57443;1:3u",
       {}},
      {"kitty alt release alone is no tap", "\x1b[57443;1:3u", {}},
      {"xterm modifyOtherKeys", "\x1b[27;5;99~", {Key(key::CtrlC, C)}},
      // Answers to the start-up queries are not keys.
      {"kitty flags reply", "\x1b[?31u", {}},
      {"device attributes reply", "\x1b[?62;22c", {}},
      {"secondary device attributes", "\x1b[>1;4000;15c", {}},
      {"mode report", "\x1b[?1036;1$y", {}},
      // Pasted text markers are dropped, the text stays.
      {"bracketed paste", "\x1b[200~hi\x1b[201~", {Key('h'), Key('i')}},
  };
  return cases;
}

TEST(InputDecoder, KeysAsTerminalsSendThem) {
  for (const Case& c : KeyCases()) {
    // EXPECT lets the loop go on after a mismatch, so one run reports the failing rows together.
    EXPECT_EQ(Describe(DecodeAll(c.bytes)), Describe(c.want)) << c.name;
  }
}

TEST(InputDecoder, KeysSplitAcrossReadsDecodeTheSame) {
  for (const Case& c : KeyCases()) {
    // Every byte boundary is a read boundary here, so the decoder must keep a partial escape
    // sequence or UTF-8 character between calls.
    EXPECT_EQ(Describe(DecodeBytewise(c.bytes)), Describe(c.want)) << c.name;
  }
}

TEST(InputDecoder, SequencesBackToBackInOneRead) {
  // Checks where sequences end: the x follows a finished Ctrl-Left, so it must be a plain letter
  // and not Alt-X.
  EXPECT_EQ(Describe(DecodeAll("\x1b[A\x1b[1;5Dx\x1bOP\x1b[3~\r")),
            Describe(Events{Key(key::Up), Key(key::CtrlLeft, C), Key('x'), Key(key::F1), Key(key::Del),
                      Key(key::Enter)}));
}

// A press beyond the 25 by 80 screen is dropped, but a drag or release out there is moved to the
// edge: column 120, row 30 becomes row 25, column 80. A button pressed inside therefore still gets
// its release.
const std::vector<Case>& MouseCases() {
  // The first SGR number is a sum: the button in the low two bits, 4 for Shift, 8 for Alt, 16 for
  // Ctrl, 32 for motion, while 64 and 65 are the wheel. So 35 is 32 + 3, motion with no button.
  // X10 adds 32 to its three bytes, and its release says 3 without naming the button, so the
  // decoder must recall the one pressed, Right in the case here. The urxvt form adds 32 to the
  // button number but not to the position.
  static const std::vector<Case> cases = {
      {"SGR left press", "\x1b[<0;10;5M", {Mouse(MouseAction::Press, 5, 10)}},
      {"SGR left release", "\x1b[<0;10;5m", {Mouse(MouseAction::Release, 5, 10)}},
      {"SGR right press", "\x1b[<2;1;1M", {Mouse(MouseAction::Press, 1, 1, MouseButton::Right)}},
      {"SGR middle press", "\x1b[<1;80;25M", {Mouse(MouseAction::Press, 25, 80, MouseButton::Middle)}},
      {"SGR drag", "\x1b[<32;11;5M", {Mouse(MouseAction::Drag, 5, 11)}},
      {"SGR motion without button", "\x1b[<35;3;4M", {Mouse(MouseAction::Move, 4, 3, MouseButton::None)}},
      {"SGR wheel up", "\x1b[<64;3;3M", {Mouse(MouseAction::WheelUp, 3, 3, MouseButton::None)}},
      {"SGR wheel down", "\x1b[<65;3;3M", {Mouse(MouseAction::WheelDown, 3, 3, MouseButton::None)}},
      {"SGR shift click", "\x1b[<4;3;3M", {Mouse(MouseAction::Press, 3, 3, MouseButton::Left, S)}},
      {"SGR alt click", "\x1b[<8;3;3M", {Mouse(MouseAction::Press, 3, 3, MouseButton::Left, A)}},
      {"SGR ctrl click", "\x1b[<16;3;3M", {Mouse(MouseAction::Press, 3, 3, MouseButton::Left, C)}},
      {"SGR press outside the screen", "\x1b[<0;120;5M", {}},
      {"SGR drag outside is kept at the edge", "\x1b[<32;120;30M", {Mouse(MouseAction::Drag, 25, 80)}},
      {"SGR release outside is kept at the edge", "\x1b[<0;100;40m", {Mouse(MouseAction::Release, 25, 80)}},
      {"SGR without numbers", "\x1b[<;;M", {}},
      {"X10 press", std::string("\x1b[M") + char(32) + char(32 + 10) + char(32 + 5),
       {Mouse(MouseAction::Press, 5, 10)}},
      {"X10 right press and release",
       std::string("\x1b[M") + char(32 + 2) + char(33) + char(33) + "\x1b[M" + char(32 + 3) +
           char(33) + char(33),
       {Mouse(MouseAction::Press, 1, 1, MouseButton::Right),
        Mouse(MouseAction::Release, 1, 1, MouseButton::Right)}},
      {"X10 drag", std::string("\x1b[M") + char(32 + 32) + char(32 + 4) + char(32 + 2),
       {Mouse(MouseAction::Drag, 2, 4)}},
      {"X10 wheel", std::string("\x1b[M") + char(32 + 65) + char(32 + 4) + char(32 + 2),
       {Mouse(MouseAction::WheelDown, 2, 4, MouseButton::None)}},
      {"urxvt press", "\x1b[32;10;5M", {Mouse(MouseAction::Press, 5, 10)}},
      {"a click between Alt press and release is no tap",
       "\x1b[57443;3u\x1b[<0;2;2M\x1b[57443;1:3u", {Mouse(MouseAction::Press, 2, 2)}},
  };
  return cases;
}

TEST(InputDecoder, MouseReports) {
  for (const Case& c : MouseCases()) {
    EXPECT_EQ(Describe(DecodeAll(c.bytes)), Describe(c.want)) << c.name;
    // The split run matters most for X10 reports, whose three bytes after the M would read as
    // typed characters if the decoder lost its place.
    EXPECT_EQ(Describe(DecodeBytewise(c.bytes)), Describe(c.want)) << c.name << " (split)";
  }
}

TEST(InputDecoder, RepliesToTheStartUpQueriesAreRecorded) {
  InputDecoder d;
  std::vector<InputEvent> out;
  std::string reply = "\x1b[?15u\x1b[?62;c";
  // The first reply is 6 bytes long, so these 7 also hold the ESC that opens the second. That ESC
  // must stay pending and not count as an answer yet.
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(reply.data()), 7, 0, out);
  EXPECT_TRUE(d.kittyReplySeen);
  EXPECT_FALSE(d.deviceAttributesSeen);
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(reply.data()) + 7, reply.size() - 7, 1, out);
  EXPECT_TRUE(d.deviceAttributesSeen);
  // Replies set flags on the decoder and must not show up as typed keys.
  EXPECT_TRUE(out.empty());
}

// Palette answers as xterm (numbered, ST), tmux (no number) and others (BEL,
// short hex) send them, split anywhere; they are answers only while some are
// awaited, and the device attributes, asked for after them, end the wait.
TEST(InputDecoder, PaletteAnswersAreRecordedOnlyWhileAwaited) {
  const std::string answers =
      "\x1b]4;1;rgb:0000/0000/afaf\x1b\\\x1b]4;rgb:00/87/00\x1b\\\x1b]4;15;rgb:f/f/f\a\x1b[>41;379;0c";
  // The same answers come once as a single read and once byte by byte, each time into a new
  // decoder.
  for (const bool split : {false, true}) {
    InputDecoder d;
    d.paletteAnswersAwaited = 3;
    std::vector<InputEvent> out;
    // Unsplit, the step is the whole length and the body runs once; split, it runs for each byte
    // with the clock 1 ms further on.
    for (std::size_t i = 0; i < answers.size(); i += split ? 1 : answers.size())
      FeedInput(d, reinterpret_cast<const std::uint8_t*>(answers.data()) + i, split ? 1 : answers.size(),
                1000 + i, out);
    // ST is itself ESC and a backslash, so an answer cut off too early would leak keys here.
    EXPECT_TRUE(out.empty()) << Describe(out);
    ASSERT_EQ(d.paletteAnswers.size(), 3u) << split;
    EXPECT_EQ(d.paletteAnswers[0].entry, 1);
    EXPECT_EQ(d.paletteAnswers[0].blue, 0xafaf);
    // -1 marks an answer that came without an entry number; its place in the list is then all that
    // tells which one it is.
    EXPECT_EQ(d.paletteAnswers[1].entry, -1);
    // Short hex is widened by repeating its digits to 16 bits: 87 becomes 0x8787, and the single f
    // below becomes 0xffff.
    EXPECT_EQ(d.paletteAnswers[1].green, 0x8787);
    EXPECT_EQ(d.paletteAnswers[2].red, 0xffff);
    EXPECT_EQ(d.paletteAnswersAwaited, 0);
    // The first parameter of the reply that starts with ESC [ > is kept, 41 out of 41;379;0.
    EXPECT_EQ(d.secondaryAttributes, 41);
  }
  // Not awaited: ESC ] is Alt with ']' (no DOS key), and what follows is typed.
  InputDecoder d;
  std::vector<InputEvent> out;
  const std::string typed = "\x1b]4";
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(typed.data()), typed.size(), 0, out);
  // Settles whatever is pending, so the decoder is empty before it is used again below.
  FlushInput(d, kEscapeWaitMs, out);
  EXPECT_TRUE(d.paletteAnswers.empty());
  EXPECT_EQ(Describe(out), Describe(Events{Key('4')}));
  // The device attributes end the wait even when no palette answer came.
  d.paletteAnswersAwaited = 16;
  // This is the primary reply, with ?, while the loop above ended with the secondary one, with >.
  const std::string attributes = "\x1b[?62;c";
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(attributes.data()), attributes.size(), 100, out);
  EXPECT_EQ(d.paletteAnswersAwaited, 0);
}

// When a byte breaks a sequence, the part collected so far is dropped and that byte is decoded
// afresh: ESC [ 1 and then 03 gives just Ctrl-C. A broken SS3 differs, as ESC O already means
// Alt-O.
const std::vector<Case>& GarbageCases() {
  // With twelve 1s ahead of it, the 5 is the thirteenth parameter; the modifier is the second, so
  // the key is a plain Left. A UTF-8 lead byte with nothing after it is read as meta: C3 less its
  // high bit is 43, 'C', hence Alt-C. A lead byte followed by continuation bytes that form no
  // valid character gives nothing.
  static const std::vector<Case> cases = {
      {"CSI broken by a control character", "\x1b[1\x03", {Key(key::CtrlC)}},
      {"truncated CSI", "\x1b[1;5", {}},
      {"truncated private CSI", "\x1b[?", {}},
      {"truncated SGR mouse", "\x1b[<0;10", {}},
      {"truncated X10 mouse", "\x1b[M ", {}},
      {"CSI broken by a high byte", "\x1b[1\xC3\xA9", {Key(0x82)}},
      {"unknown final", "\x1b[5n", {}},
      {"huge parameter", "\x1b[99999999999999999999A", {Key(key::Up)}},
      {"many parameters", "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;5D", {Key(key::Left)}},
      {"many subparameters", "\x1b[97:1:2:3:4:5:6;1u", {Key('a')}},
      {"Linux console bracket with other byte", "\x1b[[z", {Key('z')}},
      {"lone continuation byte", "\x80", {}},
      {"truncated UTF-8 as meta", "\xC3", {Key(AltLetterKey('C'), A)}},
      {"UTF-8 surrogate", "\xED\xA0\x80", {}},
      {"overlong UTF-8", "\xE0\x80\xAF", {}},
      {"invalid byte", "\xFF", {}},
      {"SS3 broken", "\x1bO\x01", {Key(AltLetterKey('O'), A), Key(1)}},
      {"kitty without code", "\x1b[;5u", {}},
  };
  return cases;
}

TEST(InputDecoder, GarbageGivesOrdinaryKeysOrNothing) {
  for (const Case& c : GarbageCases()) {
    EXPECT_EQ(Describe(DecodeAll(c.bytes)), Describe(c.want)) << c.name;
  }
}

TEST(InputDecoder, RunawaySequenceIsBoundedAndDecodingRecovers) {
  InputDecoder d;
  std::vector<InputEvent> out;
  std::string noise = "\x1b[" + std::string(500, '1');
  for (std::size_t i = 0; i < noise.size(); i += 7) {
    std::size_t n = std::min<std::size_t>(7, noise.size() - i);
    // The clock stands still at 10, so the wait can't run out and the pending bytes must be held
    // down by their number alone.
    FeedInput(d, reinterpret_cast<const std::uint8_t*>(noise.data()) + i, n, 10, out);
    ASSERT_LE(d.pending.size(), 72u);
  }
  // What no longer fits may come out as typed 1s, but as nothing else.
  for (const InputEvent& e : out) EXPECT_EQ(Describe(e), Describe(Key('1')));
  out.clear();
  // Gets rid of the rest of the noise. Its events are thrown away, since the test doesn't fix how
  // many there are.
  FlushInput(d, 10 + kEscapeWaitMs, out);
  out.clear();
  std::string up = "\x1b[A";
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(up.data()), up.size(), 100, out);
  EXPECT_EQ(Describe(out), Describe(Events{Key(key::Up)}));
}

// E1 less its high bit is 61, 'a', so it is Alt-A. A3 and B0 would leave '#' and '0', which are no
// letters, and are read as the Latin-1 pound and degree signs, 9C and F8 in code page 437. 85 is a
// control code in Latin-1 and gives nothing.
TEST(InputDecoder, WithoutUtf8HighBytesAreMetaOrLatin1) {
  EXPECT_EQ(Describe(DecodeAll("\xE1", false)), Describe(Events{Key(AltLetterKey('A'), A)}));
  EXPECT_EQ(Describe(DecodeAll("\xA3", false)), Describe(Events{Key(0x9C)}));
  EXPECT_EQ(Describe(DecodeAll("\xB0", false)), Describe(Events{Key(0xF8)}));
  EXPECT_TRUE(DecodeAll("\x85", false).empty());
}

TEST(InputDecoder, LoneEscArrivesAfterTheWait) {
  InputDecoder d;
  std::vector<InputEvent> out;
  const std::uint8_t esc = 0x1B;
  // -1 means nothing is pending, so the caller has no deadline to wake up for.
  EXPECT_EQ(InputDeadline(d, 0), -1);
  FeedInput(d, &esc, 1, 100, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(InputDeadline(d, 100), kEscapeWaitMs);
  EXPECT_EQ(InputDeadline(d, 110), kEscapeWaitMs - 10);
  // One millisecond early must change nothing; the next flush, at the exact end of the wait, must
  // release the key.
  FlushInput(d, 100 + kEscapeWaitMs - 1, out);
  EXPECT_TRUE(out.empty());
  FlushInput(d, 100 + kEscapeWaitMs, out);
  EXPECT_EQ(Describe(out), Describe(Events{Key(key::Esc)}));
  EXPECT_EQ(InputDeadline(d, 200), -1);
}

TEST(InputDecoder, EscFollowedInTimeIsAlt) {
  InputDecoder d;
  std::vector<InputEvent> out;
  const std::uint8_t esc = 0x1B, x = 'x';
  FeedInput(d, &esc, 1, 100, out);
  FeedInput(d, &x, 1, 105, out);
  // No flush is needed: the second byte completes the key at once.
  EXPECT_EQ(Describe(out), Describe(Events{Key(AltLetterKey('X'), A)}));
}

TEST(InputDecoder, EscFollowedTooLateIsEscThenTheKey) {
  InputDecoder d;
  std::vector<InputEvent> out;
  const std::uint8_t esc = 0x1B, x = 'x';
  FeedInput(d, &esc, 1, 100, out);
  // There is no flush between the reads, so FeedInput itself must see that the old ESC has expired
  // and deliver it before it looks at the x.
  FeedInput(d, &x, 1, 100 + kEscapeWaitMs + 5, out);
  EXPECT_EQ(Describe(out), Describe(Events{Key(key::Esc), Key('x')}));
}

TEST(InputDecoder, SequenceSplitAcrossReadsWaitsFromItsStart) {
  InputDecoder d;
  std::vector<InputEvent> out;
  std::string a = "q\x1b[1;", b = "5D";
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(a.data()), a.size(), 100, out);
  // The q is delivered at once, although the sequence behind it in the same read is still
  // incomplete.
  EXPECT_EQ(Describe(out), Describe(Events{Key('q')}));
  // Ten milliseconds of the wait are used up, counted from the read that brought the ESC.
  EXPECT_EQ(InputDeadline(d, 110), kEscapeWaitMs - 10);
  FeedInput(d, reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), 110, out);
  EXPECT_EQ(Describe(out), Describe(Events{Key('q'), Key(key::CtrlLeft, C)}));
  EXPECT_EQ(InputDeadline(d, 110), -1);
}

// Random bytes in random reads: never a crash, never a pending sequence that
// grows without end, mouse positions always on the screen.
TEST(InputDecoder, RandomBytesAreSafe) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(437);
  // One decoder serves all rounds, so a sequence begun in one read can be continued or broken by
  // the next.
  InputDecoder d;
  std::vector<InputEvent> out;
  std::uint64_t t = 0;
  // Made of the bytes that sequences consist of, so the noise often gets deep into the parser;
  // evenly random bytes would seldom form more than an ESC and a letter.
  const std::string alphabet = "\x1b[O;<?~:Mmu0123456789ABCDHFPZ\xC3\xA9\xE2\x80\x94\x7f\r\n\t";
  for (int round = 0; round < 20000; ++round) {
    std::uint8_t buf[16];
    // From 0 to 15 bytes, so empty reads are covered too.
    std::size_t n = rng() % sizeof buf;
    for (std::size_t i = 0; i < n; ++i)
      buf[i] = (rng() % 4 == 0) ? static_cast<std::uint8_t>(rng())
                                : static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()]);
    t += rng() % 30;
    out.clear();
    FeedInput(d, buf, n, t, out);
    // Uses the time of the read just made, so the flush releases what has expired and leaves a
    // sequence that has just begun.
    FlushInput(d, t, out);
    ASSERT_LE(d.pending.size(), 80u);
    for (const InputEvent& e : out) {
      if (e.kind == InputKind::Mouse) {
        ASSERT_GE(e.row, 1);
        ASSERT_LE(e.row, kScreenRows);
        ASSERT_GE(e.col, 1);
        ASSERT_LE(e.col, kScreenCols);
      } else {
        ASSERT_EQ(e.kind, InputKind::Key);
        // 0 stands for "no such key", as AltLetterKey returns it, and must not get out as an
        // event.
        ASSERT_NE(e.key, 0);
      }
    }
  }
}

TEST(KeyCodes, AltLetterKeysAreTheDosScanCodes) {
  struct {
    char letter;
    int scan;
  } table[] = {{'A', 30}, {'a', 30}, {'Q', 16}, {'P', 25}, {'L', 38}, {'Z', 44}, {'M', 50}, {'x', 45}};
  for (auto [letter, scan] : table) EXPECT_EQ(AltLetterKey(letter), Ext(scan)) << letter;
  // Digits are not handled by this function, though the decoder does give Alt with a digit a key,
  // such as Ext(120) for Alt-1.
  EXPECT_EQ(AltLetterKey('1'), 0);
  EXPECT_EQ(AltLetterKey('['), 0);
  // The way back gives the capital, whichever case went in, since 'A' and 'a' share scan code 30.
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(LetterOfAltKey(AltLetterKey(c)), c);
  // Keys that are not Alt with a letter give 0: a function key, the plain character 'A' and the
  // bare Alt tap.
  EXPECT_EQ(LetterOfAltKey(key::F1), 0);
  EXPECT_EQ(LetterOfAltKey('A'), 0);
  EXPECT_EQ(LetterOfAltKey(key::AltTap), 0);
}

}  // namespace
}  // namespace tally
