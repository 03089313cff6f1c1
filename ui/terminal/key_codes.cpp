/*
 * Converts letters to Alt-key codes and back through one shared scan-code table, using 0 for no
 * match both ways.
 */
#include "ui/terminal/key_codes.h"

namespace tally {

namespace {
// DOS scan codes of the letter keys, A to Z.
constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

std::uint16_t AltLetterKey(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  // 'b' becomes 'B', index 1, scan 48, so the key is 304.
  return Ext(kLetterScan[letter - 'A']);
}

char LetterOfAltKey(std::uint16_t key) {
  if (key < kExtended || key > Ext(255)) return 0;
  // The scan codes follow no alphabetical order, so the reverse lookup has to search.
  for (int i = 0; i < 26; ++i)
    if (Ext(kLetterScan[i]) == key) return static_cast<char>('A' + i);
  return 0;
}

}  // namespace tally
