#pragma once
// The paper a PDF is laid on: the locale's (LC_PAPER), A4 or Letter.
namespace tally {

struct Paper {
  const char* name;  // "A4", "Letter"
  double width;      // in points (1/72 inch)
  double height;
};

// Letter for a locale whose paper is 216 x 279 mm (8.5 x 11 inches), A4
// for every other.
Paper PaperOfSize(int widthMm, int heightMm);
// The paper of the environment's LC_PAPER (LC_ALL, LC_PAPER, LANG); A4 when
// the locale is unknown.
Paper LocalePaper();

}  // namespace tally
