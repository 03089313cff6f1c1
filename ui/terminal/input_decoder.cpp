#include "ui/terminal/input_decoder.h"

#include <array>
#include <string_view>

#include "ui/terminal/cell.h"
#include "ui/terminal/cp437.h"
#include "ui/terminal/key_codes.h"

namespace tally {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// A sequence that has not ended after this many bytes is noise, not a key.
constexpr std::size_t kMaxSequence = 64;
constexpr int kMaxFields = 8;
constexpr int kMaxSubfields = 4;

// kitty keyboard protocol key numbers.
constexpr int kKittyLeftShift = 57441, kKittyLeftAlt = 57443, kKittyRightAlt = 57449,
              kKittyLastModifier = 57454;
constexpr int kKittyKeypadFirst = 57399, kKittyKeypadLast = 57427;
constexpr int kKittyPrivateFirst = 57344, kKittyPrivateLast = 63743;

struct Decoding {
  InputDecoder& d;
  std::vector<InputEvent>& out;
  bool final;  // nothing more will come: resolve what is incomplete
};

// Numbers of a control sequence: fields split by ';', subfields by ':'.
struct Params {
  char marker = 0;  // '?', '<', '>' or '=' before the numbers
  int count = 0;
  std::array<std::array<int, kMaxSubfields>, kMaxFields> v{};  // -1 when missing
  int at(int field, int sub = 0) const {
    if (field >= count) return -1;
    return v[field][sub];
  }
};

Params ParseParams(std::string_view text) {
  Params p;
  for (auto& f : p.v) f.fill(-1);
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '?' || text[0] == '<' || text[0] == '>' || text[0] == '=')) {
    p.marker = text[0];
    i = 1;
  }
  if (i == text.size()) return p;
  int field = 0, sub = 0;
  p.count = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ';') {
      if (field + 1 < kMaxFields) p.count = ++field + 1;
      else field = kMaxFields;  // further fields are ignored
      sub = 0;
    } else if (c == ':') {
      ++sub;
    } else if (c >= '0' && c <= '9') {
      if (field >= kMaxFields || sub >= kMaxSubfields) continue;
      int& n = p.v[field][sub];
      if (n < 0) n = 0;
      if (n < 10'000'000) n = n * 10 + (c - '0');
    }
  }
  return p;
}

std::uint8_t ModsOf(int param) {
  if (param < 2) return 0;
  return static_cast<std::uint8_t>((param - 1) & (mods::Shift | mods::Alt | mods::Ctrl));
}

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void Emit(Decoding& x, std::uint16_t key, std::uint8_t m = 0) {
  x.out.push_back(KeyInput(key, m));
  x.d.altAlone = false;
}

// The key a control byte stands for; 0 when none.
std::uint16_t ControlKey(int b) {
  switch (b) {
    case '\r':
    case '\n': return key::Enter;
    case '\t': return key::Tab;
    case 0x08:
    case 0x7F: return key::Backspace;
    case kEsc: return key::Esc;
    case 0: return 0;
    default: return static_cast<std::uint16_t>(b);
  }
}

// A typed character: control characters as their keys, the rest in code
// page 437, folded to the nearest it has: never dropped.
void EmitChar(Decoding& x, char32_t cp, std::uint8_t m = 0) {
  if (cp < 0x20 || cp == 0x7F) {
    if (std::uint16_t k = ControlKey(static_cast<int>(cp))) Emit(x, k, m);
    return;
  }
  if (cp < 0x80) {
    Emit(x, static_cast<std::uint16_t>(cp), m);
    return;
  }
  Emit(x, FoldToCp437(cp), m);
}

// Alt with a key, as the DOS keyboard gave it: letters, digits, - and = have
// their own codes, Alt with Enter or Backspace is still that key, and other
// Alt chords give nothing.
void EmitAltChar(Decoding& x, int c, std::uint8_t m = mods::Alt) {
  m |= mods::Alt;
  if (IsLetter(c))
    Emit(x, AltLetterKey(static_cast<char>(c)), m);
  else if (c >= '1' && c <= '9')
    Emit(x, Ext(120 + (c - '1')), m);
  else if (c == '0')
    Emit(x, Ext(129), m);
  else if (c == '-')
    Emit(x, Ext(130), m);
  else if (c == '=')
    Emit(x, Ext(131), m);
  else if (c < 0x20 || c == 0x7F)
    EmitChar(x, static_cast<char32_t>(c), m);
}

std::uint16_t FunctionKey(int n, std::uint8_t m) {
  if (n < 1 || n > 12) return 0;
  if (n <= 10) {
    if (m & mods::Alt) return Ext(103 + n);
    if (m & mods::Ctrl) return Ext(93 + n);
    if (m & mods::Shift) return Ext(83 + n);
    return Ext(58 + n);
  }
  int i = n - 11;
  if (m & mods::Alt) return Ext(139 + i);
  if (m & mods::Ctrl) return Ext(137 + i);
  if (m & mods::Shift) return Ext(135 + i);
  return Ext(133 + i);
}

// Cursor and editing keys with Ctrl take their DOS Ctrl codes.
std::uint16_t WithCtrl(std::uint16_t k, std::uint8_t m) {
  if (!(m & mods::Ctrl)) return k;
  switch (k) {
    case key::Left: return key::CtrlLeft;
    case key::Right: return key::CtrlRight;
    case key::Home: return key::CtrlHome;
    case key::End: return key::CtrlEnd;
    case key::PgUp: return key::CtrlPgUp;
    case key::PgDn: return key::CtrlPgDn;
    default: return k;
  }
}

void EmitNav(Decoding& x, std::uint16_t k, std::uint8_t m) { Emit(x, WithCtrl(k, m), m); }

// The arrows, Home and End end CSI and SS3 sequences alike; 0 for any other final.
std::uint16_t NavKeyOf(char final) {
  switch (final) {
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    default: return 0;
  }
}

void EmitMouse(Decoding& x, MouseAction a, int button, int col, int row, int modBits) {
  x.d.altAlone = false;
  bool inside = row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
  // A press outside the kit's screen means nothing; a drag or release there
  // still has to end what began inside.
  if (!inside) {
    if (a != MouseAction::Drag && a != MouseAction::Release) return;
    row = row < 1 ? 1 : (row > kScreenRows ? kScreenRows : row);
    col = col < 1 ? 1 : (col > kScreenCols ? kScreenCols : col);
  }
  InputEvent e = MouseInput(a, row, col, static_cast<MouseButton>(button & 3));
  if (modBits & 4) e.mods |= mods::Shift;
  if (modBits & 8) e.mods |= mods::Alt;
  if (modBits & 16) e.mods |= mods::Ctrl;
  x.out.push_back(e);
}

// X10 and urxvt reports: button code with 3 meaning "released".
void EmitLegacyMouse(Decoding& x, int cb, int col, int row) {
  if (cb < 0 || col < 1 || row < 1) return;
  if (cb & 128) return;  // buttons beyond the wheel
  if (cb & 64) {
    if ((cb & 3) < 2)
      EmitMouse(x, (cb & 1) ? MouseAction::WheelDown : MouseAction::WheelUp, 3, col, row, cb);
    return;
  }
  int button = cb & 3;
  if (cb & 32) {
    if (button == 3)
      EmitMouse(x, MouseAction::Move, 3, col, row, cb);
    else
      EmitMouse(x, MouseAction::Drag, button, col, row, cb);
  } else if (button == 3) {
    EmitMouse(x, MouseAction::Release, x.d.mouseButton, col, row, cb);
  } else {
    x.d.mouseButton = static_cast<std::uint8_t>(button);
    EmitMouse(x, MouseAction::Press, button, col, row, cb);
  }
}

void EmitSgrMouse(Decoding& x, const Params& p, bool release) {
  int cb = p.at(0), col = p.at(1), row = p.at(2);
  if (cb < 0 || col < 1 || row < 1) return;
  if (cb & 128) return;
  if (cb & 64) {
    if ((cb & 3) < 2)
      EmitMouse(x, (cb & 1) ? MouseAction::WheelDown : MouseAction::WheelUp, 3, col, row, cb);
    return;
  }
  int button = cb & 3;
  if (cb & 32)
    EmitMouse(x, button == 3 ? MouseAction::Move : MouseAction::Drag, button, col, row, cb);
  else if (release)
    EmitMouse(x, MouseAction::Release, button == 3 ? x.d.mouseButton : button, col, row, cb);
  else if (button != 3) {
    x.d.mouseButton = static_cast<std::uint8_t>(button);
    EmitMouse(x, MouseAction::Press, button, col, row, cb);
  }
}

// The kitty keyboard protocol: CSI code[:shifted[:base]] ; mods[:event] ; text u.
void EmitKittyKey(Decoding& x, const Params& p) {
  int code = p.at(0);
  if (code < 0) return;
  int modParam = p.at(1);
  int eventType = p.at(1, 1);
  if (eventType < 1) eventType = 1;
  std::uint8_t m = ModsOf(modParam);
  bool capsLock = modParam > 0 && ((modParam - 1) & 64);

  if (code == kKittyLeftAlt || code == kKittyRightAlt) {
    if (eventType == 1) {
      x.d.altAlone = true;
    } else if (eventType == 3) {
      bool tap = x.d.altAlone;
      x.d.altAlone = false;
      if (tap) x.out.push_back(KeyInput(key::AltTap));
    }
    return;
  }
  if (code >= kKittyLeftShift && code <= kKittyLastModifier) {
    if (eventType != 3) x.d.altAlone = false;
    return;
  }
  if (eventType == 3) return;  // releases of ordinary keys mean nothing here

  switch (code) {
    case 27: Emit(x, key::Esc, m); return;
    case 13: Emit(x, key::Enter, m); return;
    case 9: Emit(x, (m & mods::Shift) ? key::ShiftTab : key::Tab, m); return;
    case 8:
    case 127: Emit(x, key::Backspace, m); return;
    default: break;
  }

  // Text the key produced, when the terminal reports it (Ctrl and Alt chords
  // have none).
  if (p.at(2) > 0 && !(m & (mods::Ctrl | mods::Alt))) {
    for (int i = 0; i < kMaxSubfields && p.at(2, i) > 0; ++i)
      EmitChar(x, static_cast<char32_t>(p.at(2, i)), m);
    return;
  }

  if (code >= kKittyKeypadFirst && code <= kKittyKeypadLast) {
    static constexpr char kKeypadChars[] = "0123456789./*-+\r=,";
    int i = code - kKittyKeypadFirst;
    if (i < 18) {
      EmitChar(x, static_cast<unsigned char>(kKeypadChars[i]), m);
      return;
    }
    static constexpr std::uint16_t kKeypadKeys[] = {key::Left, key::Right, key::Up,  key::Down,
                                                    key::PgUp, key::PgDn,  key::Home, key::End,
                                                    key::Ins,  key::Del,   0};
    if (std::uint16_t k = kKeypadKeys[i - 18]) EmitNav(x, k, m);
    return;
  }
  if (code >= kKittyPrivateFirst && code <= kKittyPrivateLast) return;  // F13.., media, locks

  if (m & mods::Ctrl) {
    // Ctrl with a letter or one of @[\]^_ is its control character; other
    // chords have no DOS key.
    if (IsLetter(code) || code == '@' || (code >= '[' && code <= '_')) {
      int c = code & 0x1F;
      if (c != 0) Emit(x, ControlKey(c), m);
    }
    return;
  }
  if (m & mods::Alt) {
    if (code < 0x80) EmitAltChar(x, code, m);
    return;
  }
  int shifted = p.at(0, 1);
  char32_t cp = static_cast<char32_t>(code);
  if ((m & mods::Shift) && shifted > 0)
    cp = static_cast<char32_t>(shifted);
  else if (((m & mods::Shift) != 0) != capsLock && code >= 'a' && code <= 'z')
    cp = static_cast<char32_t>(code - 'a' + 'A');
  EmitChar(x, cp, m);
}

std::uint16_t TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return key::Home;
    case 2: return key::Ins;
    case 3: return key::Del;
    case 4:
    case 8: return key::End;
    case 5: return key::PgUp;
    case 6: return key::PgDn;
    default: return 0;
  }
}

int TildeFunction(int n) {
  switch (n) {
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 17: return 6;
    case 18: return 7;
    case 19: return 8;
    case 20: return 9;
    case 21: return 10;
    case 23: return 11;
    case 24: return 12;
    default: return 0;
  }
}

void HandleCsi(Decoding& x, const Params& p, bool hasIntermediate, char final) {
  if (hasIntermediate) return;  // mode reports and the like: not keys
  if (p.marker == '?') {
    if (final == 'u') x.d.kittyReplySeen = true;
    if (final == 'c') {
      x.d.deviceAttributesSeen = true;
      x.d.paletteAnswersAwaited = 0;  // answered in order: any palette answer came before
    }
    return;
  }
  if (p.marker == '>') {
    if (final == 'c') x.d.secondaryAttributes = p.at(0) < 0 ? 0 : p.at(0);
    return;
  }
  if (p.marker == '<') {
    if (final == 'M' || final == 'm') EmitSgrMouse(x, p, final == 'm');
    return;
  }
  if (p.marker != 0) return;

  int modParam = p.at(1);
  int eventType = p.at(1, 1);
  std::uint8_t m = ModsOf(modParam);
  if (final == 'u') {
    EmitKittyKey(x, p);
    return;
  }
  if (eventType == 3) return;  // kitty reports releases of these keys too

  if (const std::uint16_t nav = NavKeyOf(final); nav != 0) {
    EmitNav(x, nav, m);
    return;
  }
  switch (final) {
    case 'Z': Emit(x, key::ShiftTab, m | mods::Shift); return;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      // "CSI row;col R" is a cursor position report, not F3.
      if (p.at(0) > 1) return;
      Emit(x, FunctionKey(final - 'P' + 1, m), m);
      return;
    case 'M':
      if (p.count >= 3) EmitLegacyMouse(x, p.at(0) - 32, p.at(1), p.at(2));
      return;
    case '~': {
      int n = p.at(0);
      if (n == 27) {
        // xterm's modifyOtherKeys: CSI 27 ; mods ; code ~
        Params k;
        for (auto& f : k.v) f.fill(-1);
        k.count = 2;
        k.v[0][0] = p.at(2);
        k.v[1][0] = p.at(1);
        EmitKittyKey(x, k);
        return;
      }
      if (std::uint16_t k = TildeKey(n)) {
        EmitNav(x, k, m);
        return;
      }
      if (int f = TildeFunction(n)) Emit(x, FunctionKey(f, m), m);
      return;  // 200/201 (pasted text markers) and the rest: nothing
    }
    default: return;
  }
}

// Each parser returns the bytes it used, or 0 when the sequence may still be
// incomplete and more bytes should be awaited.
std::size_t ParseCsi(Decoding& x, std::string_view s) {
  // s starts with ESC [
  if (s.size() == 2) {
    if (!x.final) return 0;
    EmitAltChar(x, '[');
    return 2;
  }
  if (s[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
    if (s.size() == 3) return x.final ? 3 : 0;
    char c = s[3];
    if (c >= 'A' && c <= 'E') {
      Emit(x, FunctionKey(c - 'A' + 1, 0));
      return 4;
    }
    return 3;
  }
  if (s[2] == 'M') {  // X10 mouse: three bytes follow, each offset by 32
    if (s.size() < 6) return x.final ? s.size() : 0;
    auto b = [&](int i) { return static_cast<int>(static_cast<unsigned char>(s[i])) - 32; };
    EmitLegacyMouse(x, b(3), b(4), b(5));
    return 6;
  }
  std::size_t i = 2;
  while (i < s.size() && i < kMaxSequence && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  std::size_t paramsEnd = i;
  while (i < s.size() && i < kMaxSequence && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= kMaxSequence) return i;  // runaway: dropped
  if (i == s.size()) return x.final ? i : 0;  // truncated: dropped, or wait for the rest
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x40 || c > 0x7E) return i;  // broken off: drop it, read on from c
  HandleCsi(x, ParseParams(s.substr(2, paramsEnd - 2)), i > paramsEnd, static_cast<char>(c));
  return i + 1;
}

std::size_t ParseSs3(Decoding& x, std::string_view s) {
  // s starts with ESC O
  if (s.size() == 2) {
    if (!x.final) return 0;
    EmitAltChar(x, 'O');
    return 2;
  }
  std::size_t i = 2;
  while (i < s.size() && i < kMaxSequence && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= kMaxSequence) return i;
  if (i == s.size()) return x.final ? i : 0;
  char f = s[i];
  if (f < 0x40 || f > 0x7E) {
    // Not a sequence after all: Alt-O, then whatever came.
    EmitAltChar(x, 'O');
    return 2;
  }
  Params p = ParseParams(s.substr(2, i - 2));
  std::uint8_t m = ModsOf(p.count > 0 ? p.at(p.count - 1) : -1);
  if (const std::uint16_t nav = NavKeyOf(f); nav != 0) {
    EmitNav(x, nav, m);
    return i + 1;
  }
  switch (f) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S': Emit(x, FunctionKey(f - 'P' + 1, m), m); break;
    case 'M': Emit(x, key::Enter, m); break;
    case 'I': Emit(x, key::Tab, m); break;
    case 'X': Emit(x, '=', m); break;
    default:
      if (f >= 'j' && f <= 'y') {
        static constexpr char kKeypad[] = "*+,-./0123456789";
        Emit(x, static_cast<std::uint8_t>(kKeypad[f - 'j']), m);
      }
      break;
  }
  return i + 1;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One channel of rgb:R/G/B, 1 to 4 hex digits, scaled to 16 bits.
bool ParseChannel(std::string_view& text, std::uint16_t& out) {
  std::uint32_t v = 0;
  std::size_t n = 0;
  while (n < text.size() && n < 4 && HexValue(text[n]) >= 0) v = v * 16 + static_cast<std::uint32_t>(HexValue(text[n++]));
  if (n == 0) return false;
  const std::uint32_t max = (1u << (4 * n)) - 1;
  out = static_cast<std::uint16_t>(v * 0xFFFF / max);
  text.remove_prefix(n);
  return true;
}

// "4;N;rgb:R/G/B" or "4;rgb:R/G/B".
void RecordPaletteAnswer(Decoding& x, std::string_view text) {
  if (text.substr(0, 2) != "4;") return;
  text.remove_prefix(2);
  PaletteAnswer a;
  if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
    a.entry = 0;
    while (!text.empty() && text[0] >= '0' && text[0] <= '9' && a.entry < 1000) {
      a.entry = a.entry * 10 + (text[0] - '0');
      text.remove_prefix(1);
    }
    if (text.empty() || text[0] != ';') return;
    text.remove_prefix(1);
  }
  if (text.substr(0, 4) != "rgb:") return;
  text.remove_prefix(4);
  if (!ParseChannel(text, a.red) || text.empty() || text[0] != '/') return;
  text.remove_prefix(1);
  if (!ParseChannel(text, a.green) || text.empty() || text[0] != '/') return;
  text.remove_prefix(1);
  if (!ParseChannel(text, a.blue) || !text.empty()) return;
  x.d.paletteAnswers.push_back(a);
  if (x.d.paletteAnswersAwaited > 0) --x.d.paletteAnswersAwaited;
}

// ESC ] ... ended by BEL or ESC \: an answer, never keys.
std::size_t ParseOsc(Decoding& x, std::string_view s) {
  for (std::size_t i = 2; i < s.size() && i < kMaxSequence; ++i) {
    if (s[i] == '\a') {
      RecordPaletteAnswer(x, s.substr(2, i - 2));
      return i + 1;
    }
    if (s[i] == '\x1b') {
      if (i + 1 == s.size()) return x.final ? s.size() : 0;
      if (s[i + 1] == '\\') RecordPaletteAnswer(x, s.substr(2, i - 2));
      return s[i + 1] == '\\' ? i + 2 : i;  // broken off: read on from the ESC
    }
  }
  if (s.size() >= kMaxSequence) return kMaxSequence;  // runaway: dropped
  return x.final ? s.size() : 0;
}

std::size_t ParseEscape(Decoding& x, std::string_view s) {
  if (s.size() == 1) {
    if (!x.final) return 0;
    Emit(x, key::Esc);
    return 1;
  }
  auto c = static_cast<unsigned char>(s[1]);
  if (c == '[') return ParseCsi(x, s);
  if (c == ']' && x.d.paletteAnswersAwaited > 0) return ParseOsc(x, s);
  if (c == 'O') return ParseSs3(x, s);
  if (c == kEsc || c >= 0x80) {
    Emit(x, key::Esc);
    return 1;
  }
  if (c == '\t') {
    Emit(x, key::ShiftTab, mods::Shift);
    return 2;
  }
  EmitAltChar(x, c);
  return 2;
}

// Meta sent as the eighth bit: Alt with a letter; other such bytes mean nothing.
void EmitMetaByte(Decoding& x, unsigned char b) {
  int c = b & 0x7F;
  if (IsLetter(c)) EmitAltChar(x, c);
}

std::size_t ParseHighByte(Decoding& x, std::string_view s) {
  auto b = static_cast<unsigned char>(s[0]);
  if (!x.d.utf8) {
    if (IsLetter(b & 0x7F))
      EmitMetaByte(x, b);
    else if (b >= 0xA0)
      EmitChar(x, b);  // Latin-1
    return 1;
  }
  std::size_t len = 0;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
  } else {
    EmitMetaByte(x, b);
    return 1;
  }
  for (std::size_t i = 1; i < len; ++i) {
    if (i == s.size()) {
      if (!x.final) return 0;
      EmitMetaByte(x, b);
      return 1;
    }
    auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80) {
      EmitMetaByte(x, b);
      return 1;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return len;
  EmitChar(x, cp);
  return len;
}

std::size_t ParseOne(Decoding& x, std::string_view s) {
  auto b = static_cast<unsigned char>(s[0]);
  // CR LF (pasted text, some terminals' Enter) is one line end.
  bool afterCr = x.d.afterCr;
  x.d.afterCr = b == '\r';
  if (b == '\n' && afterCr) return 1;
  if (b == kEsc) return ParseEscape(x, s);
  if (b < 0x20 || b == 0x7F) {
    if (std::uint16_t k = ControlKey(b)) Emit(x, k);
    return 1;
  }
  if (b < 0x80) {
    Emit(x, b);
    return 1;
  }
  return ParseHighByte(x, s);
}

void Decode(InputDecoder& d, bool final, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  Decoding x{d, out, final};
  std::string_view s = d.pending;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t used = ParseOne(x, s.substr(pos));
    if (used == 0) break;
    pos += used;
  }
  if (pos > 0) {
    d.pending.erase(0, pos);
    d.pendingSinceMs = nowMs;
  }
}

}  // namespace

void FeedInput(InputDecoder& d, const std::uint8_t* bytes, std::size_t size, std::uint64_t nowMs,
               std::vector<InputEvent>& out) {
  // What waited past its time is settled before the new bytes can join it.
  FlushInput(d, nowMs, out);
  if (size == 0) return;
  if (d.pending.empty()) d.pendingSinceMs = nowMs;
  d.pending.append(reinterpret_cast<const char*>(bytes), size);
  Decode(d, false, nowMs, out);
}

void FlushInput(InputDecoder& d, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  if (d.pending.empty() || InputDeadline(d, nowMs) > 0) return;
  Decode(d, true, nowMs, out);
  d.pending.clear();
}

int InputDeadline(const InputDecoder& d, std::uint64_t nowMs) {
  if (d.pending.empty()) return -1;
  // An answer begun is no lone Esc: its rest may take a round trip more.
  const bool answer = d.paletteAnswersAwaited > 0 && d.pending.size() > 2 && d.pending.compare(0, 2, "\x1b]") == 0;
  std::uint64_t due = d.pendingSinceMs + (answer ? kAnswerRestWaitMs : kEscapeWaitMs);
  return nowMs >= due ? 0 : static_cast<int>(due - nowMs);
}

}  // namespace tally
