// The lightest full-screen program the start-up benchmark compares Tallyhold
// with: through the same terminfo it enters the alternate screen, draws one
// 80 x 25 frame (a title bar, a coloured body, a status line that ends in
// "minimal frame drawn"), and leaves when a key comes or the terminal goes.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

std::string out;

int Put(int c) {
  out.push_back(static_cast<char>(c));
  return c;
}

void Emit(const char* capability) {
  if (capability != nullptr && capability != reinterpret_cast<const char*>(-1)) tputs(capability, 1, Put);
}

void Colours(int fg, int bg) {
  Emit(tiparm(tigetstr(const_cast<char*>("setaf")), fg));
  Emit(tiparm(tigetstr(const_cast<char*>("setab")), bg));
}

}  // namespace

int main() {
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return 1;
  Emit(tigetstr(const_cast<char*>("smcup")));
  Emit(tigetstr(const_cast<char*>("civis")));
  for (int row = 0; row < 25; ++row) {
    Emit(tiparm(tigetstr(const_cast<char*>("cup")), row, 0));
    const bool bar = row == 0 || row == 24;
    Colours(bar ? 4 : 0, bar ? 7 : 5);
    std::string line = row == 24 ? " minimal frame drawn" : (row == 0 ? " minimal screen" : "");
    line.resize(80, row % 2 == 0 || bar ? ' ' : '.');
    out += line;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  char c = 0;
  while (read(STDIN_FILENO, &c, 1) < 0) {
  }
  out.clear();
  Emit(tigetstr(const_cast<char*>("sgr0")));
  Emit(tigetstr(const_cast<char*>("cnorm")));
  Emit(tigetstr(const_cast<char*>("rmcup")));
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
