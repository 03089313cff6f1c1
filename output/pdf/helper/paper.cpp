/*
 * Picks Letter or A4 from the millimetres the locale gives, with A4 as the fallback.
 */
#include "output/pdf/helper/paper.h"

#include <langinfo.h>

#include <clocale>
#include <cstdint>

namespace tally {

Paper PaperOfSize(int widthMm, int heightMm) {
  if (widthMm == 216 && heightMm == 279) return {.name = "Letter", .width = 612.0, .height = 792.0};
  return {.name = "A4", .width = 595.2756, .height = 841.8898};
}

Paper LocalePaper() {
  // A program starts in the "C" locale, so the environment's must be set before nl_langinfo can
  // answer for it.
  if (std::setlocale(LC_PAPER, "") == nullptr) return PaperOfSize(0, 0);
  // glibc gives the numbers themselves in the pointer's bits.
  const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
  const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH)));
  return PaperOfSize(width, height);
}

}  // namespace tally
