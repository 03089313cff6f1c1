// PDFs of report text: the pages and lines a printer would make of the
// text, the paper of the locale, and the helper program that draws them,
// read back with poppler's pdftotext, pdfinfo, pdffonts and pdftoppm.
#include "output/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "output/pdf/helper/paper.h"
#include "output/pdf/helper/report_pages.h"
#include "tests/support/failure_code.h"
#include "tests/support/pdf_text.h"
#include "tests/support/temp_dir.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// One row of the table below: the raw text, the pages expected from it, and words that name the
// row when it fails.
struct PagesCase {
  const char* what;
  std::string text;
  std::vector<ReportPage> pages;
};

// The rows fix the rules of the page model. CR goes back to column 0, LF ends the line, and a form
// feed ends the page but leaves the column where it was, so "ab\fcd" puts "cd" in column 2 of the
// second page. The blank line after a form feed counts only if more text follows: then it is the
// empty first line of the next page, otherwise it makes no page.
TEST(ReportPagesTest, PagesAndLinesAsAPrinterMakesThem) {
  // Overprinting is worked by column: in "abc\rX  d" the X replaces a, the two blanks leave b and
  // c standing, and d lands in column 3, giving "Xbcd". The literal after \xff is split because
  // the hex escape would otherwise take the b as one more digit.
  const std::vector<PagesCase> cases = {
      {"lines end at LF, CR goes", "ab\r\ncd\r\n", {{U"ab", U"cd"}}},
      {"the last line needs no LF", "ab", {{U"ab"}}},
      {"trailing blanks go", "ab   \r\n", {{U"ab"}}},
      {"a group gap is one empty line", "ab\r\n\r\r\ncd\r\n", {{U"ab", U"", U"cd"}}},
      {"the closing full page end is no page", "ab\r\n\f              \r\r\n", {{U"ab"}}},
      {"a full page end starts the next page with an empty line",
       "ab\r\n\f              \r\r\ncd\r\n\f              \r\r\n",
       {{U"ab"}, {U"", U"cd"}}},
      {"a short page end too", "ab\r\n\f\r\ncd\r\n", {{U"ab"}, {U"", U"cd"}}},
      {"nothing but the closing page end is one empty page", "\f              \r\r\n", {{}}},
      {"no text, no page", "", {}},
      {"two page ends make an empty page between", "ab\r\n\f\f", {{U"ab"}, {}}},
      {"a form feed in a line keeps the column", "ab\fcd\r\n", {{U"ab"}, {U"  cd"}}},
      {"CR prints over the line, blanks print nothing", "abc\rX  d\r\n", {{U"Xbcd"}}},
      {"a tab goes to the next multiple of 8", "a\tb\r\n", {{U"a       b"}}},
      {"another control character is a blank", "a\ab\r\n", {{U"a b"}}},
      {"not UTF-8 shows as a replacement", "a\xff" "b\r\n", {{U"a\uFFFDb"}}},
      {"one column per character", "\xc3\xa9\xe2\x94\x80x\r\n", {{U"\u00e9\u2500x"}}},
  };
  for (const PagesCase& c : cases) EXPECT_EQ(ReportPages(c.text), c.pages) << c.what;
}

// Sizes go in as whole millimetres and come out as points, 72 to the inch: 8.5 inches are 612
// points.
TEST(PaperTest, LetterOnlyForLetterSizedPaper) {
  EXPECT_STREQ(PaperOfSize(216, 279).name, "Letter");
  EXPECT_DOUBLE_EQ(PaperOfSize(216, 279).width, 612.0);
  EXPECT_DOUBLE_EQ(PaperOfSize(216, 279).height, 792.0);
  // 216 x 356 has Letter's width, so the height must count too, and 0 x 0 shows that a size of
  // nothing also ends at A4. The height is 297 / 25.4 * 72 = 841.89 points.
  for (const auto& [w, h] : {std::pair{210, 297}, {216, 356}, {0, 0}}) {
    EXPECT_STREQ(PaperOfSize(w, h).name, "A4") << w << " x " << h;
    EXPECT_NEAR(PaperOfSize(w, h).height, 841.89, 0.01);
  }
}

// Runs the real helper program from the stage directory and keeps the PDFs in a temporary
// directory of the test.
class PdfWriterTest : public ::testing::Test {
 protected:
  // PdfWriter() hands out shared state, so the path set here holds for each PdfOfReportText call
  // of the test.
  void SetUp() override { PdfWriter().helperPath = (testing::StageDir() / "tally-pdf").string(); }
  // Cleared so that tests outside this fixture don't inherit the path.
  void TearDown() override { PdfWriter().helperPath.clear(); }

  // PdfOfReportText returns the PDF as bytes; they are put in a file because the poppler tools
  // read files. A test that keeps two PDFs gives them different names, or the second would replace
  // the first.
  fs::path Write(const std::string& text, const PdfRequest& request, const std::string& name = "out.pdf") {
    const std::string pdf = PdfOfReportText(text, request);
    dir_.write(name, pdf);
    return dir_.path() / name;
  }

  TempDir dir_;
};

std::string Rule(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

// Two pages as the channel writes them: line-drawing and accented characters,
// runs of blanks, a group gap, 80 full columns, and the closing page end.
const std::string kTwoPages =
    "     Caf\xc3\xa9 Report   Sorted by: Title   Page 1   12-20-2026  10:00:00\r\n" + Rule(80) + "\r\n" +
    "     \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90  \xc3\xbc\xc3\xb1\xc3\xa7  1/2 \xc2\xbd  \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\r\n"
    "\r\r\n"
    "     Third    line\r\n"
    "\f              \r\r\n"
    "     Caf\xc3\xa9 Report   Sorted by: Title   Page 2   12-20-2026  10:00:00\r\n"
    "        x\r\n"
    "\f              \r\r\n";

// The text goes through the helper and comes back through pdftotext, so page division, columns and
// characters are checked together.
TEST_F(PdfWriterTest, EveryPageAndLineOfTheReportInDejaVuSansMono) {
  const fs::path pdf = Write(kTwoPages, {.title = "ZevavOdor Report 12-20-2026"});
  // The comparison answers with a text that is empty when the PDF shows the report; comparing it
  // with "" prints the difference on failure.
  EXPECT_EQ(testing::PdfShowsReport(pdf, kTwoPages), "");
  EXPECT_EQ(testing::PdfInfo(pdf, "Title"), "ZevavOdor Report 12-20-2026");
  EXPECT_EQ(testing::PdfInfo(pdf, "Creator"), "Tallyhold");

  // If pdffonts can't be run this stays empty, and the search for DejaVuSansMono below fails
  // instead of passing unnoticed.
  std::string fonts;
  if (FILE* p = popen(("pdffonts '" + pdf.string() + "'").c_str(), "r")) {
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p) != nullptr) fonts += buffer;
    pclose(p);
  }
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  // The blank after "DejaVuSans" matters: without it the name would also be found inside
  // "DejaVuSansMono".
  for (const char* other : {"DejaVuSans ", "Serif", "Liberation", "Noto"})
    EXPECT_EQ(fonts.find(other), std::string::npos) << "a fallback font: " << fonts;
}

TEST_F(PdfWriterTest, PaperFromTheLocale) {
  // Written before the Letter locale below is set up, so this half is checked even where that
  // locale can't be built and the rest is skipped.
  const fs::path a4 = Write(kTwoPages, {.title = "A4"}, "a4.pdf");
  EXPECT_EQ(testing::PdfInfo(a4, "Page size"), "595.276 x 841.89 pts (A4)");

  // Must stay in scope until the second PDF is written, since the paper is chosen during that
  // call.
  testing::LetterPaperLocale letter;
  if (!letter.available()) GTEST_SKIP() << "no locale sources to build en_US from";
  const fs::path pdf = Write(kTwoPages, {.title = "Letter"}, "letter.pdf");
  EXPECT_EQ(testing::PdfInfo(pdf, "Page size"), "612 x 792 pts (letter)");
  // 80 columns and every line still fit.
  EXPECT_EQ(testing::PdfShowsReport(pdf, kTwoPages), "");
}

TEST_F(PdfWriterTest, LongPagesAndManyPagesKeepEveryLine) {
  // A page longer than a printer's 66 lines is set smaller, not cut.
  std::string text;
  // Only page 2 is overlong, with 90 lines between two pages of 60, so a page set smaller must not
  // disturb its neighbours.
  for (int page = 1; page <= 3; ++page) {
    for (int line = 1; line <= (page == 2 ? 90 : 60); ++line)
      text += "   page " + std::to_string(page) + " line " + std::to_string(line) + "\r\n";
    // The short page end: its line break becomes the empty first line of the page that follows.
    text += "\f\r\n";
  }
  EXPECT_EQ(testing::PdfShowsReport(Write(text, {.title = "long"}), text), "");
}

// A text of nothing but the closing page end is one page without lines, and the PDF must have that
// page too.
TEST_F(PdfWriterTest, AReportOfNoRecordsIsOneEmptyPage) {
  const std::string text = "\f              \r\r\n";
  EXPECT_EQ(testing::PdfShowsReport(Write(text, {.title = "empty"}), text), "");
}

// The longest run of dark pixels in each band of rows, on page 1 at 144 dpi.
std::vector<int> DarkRuns(const fs::path& pdf, int bands) {
  // pdftoppm adds "-1.pgm" to this prefix. The number has a single digit only while the PDF has
  // fewer than ten pages.
  const std::string prefix = (pdf.parent_path() / "page").string();
  EXPECT_EQ(std::system(("pdftoppm -r 144 -gray -f 1 -l 1 '" + pdf.string() + "' '" + prefix + "'").c_str()), 0);
  // A binary PGM is a text header of magic, width, height and greatest value, followed by one byte
  // per pixel, row by row.
  std::ifstream in(prefix + "-1.pgm", std::ios::binary);
  std::string magic;
  int width = 0;
  int height = 0;
  int most = 0;
  in >> magic >> width >> height >> most;
  // Exactly one whitespace byte parts the header from the pixels. Skipping more could swallow
  // pixels whose value happens to be a whitespace code.
  in.get();
  // Stream buffer iterators take the raw bytes; formatted reading would drop those that look like
  // whitespace.
  const std::string pixels{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(magic, "P5");
  EXPECT_EQ(pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<int> runs(static_cast<std::size_t>(bands), 0);
  for (int y = 0; y < height; ++y) {
    // Starts again in each row, so a run can't continue from the right edge into the next row.
    int run = 0;
    for (int x = 0; x < width; ++x) {
      // Without the cast a signed char would make white, 255, into -1 and count it as dark.
      run = static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]) < 200 ? run + 1 : 0;
      // Integer division shares out the rows: with 2 bands and 1000 rows, row 499 gives 998 / 1000
      // = 0 and row 500 gives 1. As y stays below height, the index stays below bands.
      int& band = runs[static_cast<std::size_t>(y * bands / height)];
      band = std::max(band, run);
    }
  }
  return runs;
}

TEST_F(PdfWriterTest, BlockRunsDrawnAsBarsOfTheirExactLength) {
  // One bar at the top of the page, one near the bottom, each in its band.
  std::string text = "Kitchen   " + std::string() ;
  for (int i = 0; i < 40; ++i) text += "\xe2\x96\x88";  // full block
  text += "\r\n";
  for (int i = 0; i < 58; ++i) text += "\r\n";
  // Padded to ten columns like "Kitchen   ", so both bars start in the same column.
  text += "Hall      ";
  for (int i = 0; i < 20; ++i) text += "\xe2\x96\x88";
  text += "\xe2\x96\x8c\r\n";  // and a half
  const fs::path pdf = Write(text, {.title = "bars", .drawnBars = true});

  // Drawn bars are shapes and not characters, so pdftotext finds only the names in front of them.
  const testing::PageLines lines = testing::PdfTextPages(pdf);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].front().substr(lines[0].front().find_first_not_of(' ')), "Kitchen");
  EXPECT_EQ(lines[0].back().substr(lines[0].back().find_first_not_of(' ')), "Hall");

  const std::vector<int> runs = DarkRuns(pdf, 2);
  // An assertion, because the next line divides by this value.
  ASSERT_GT(runs[1], 0);
  // 40 / 20.5 is 1.951. Losing the half block would give 2.0 and drawing it whole 1.905, both
  // outside the tolerance of 0.02.
  EXPECT_NEAR(static_cast<double>(runs[0]) / runs[1], 40.0 / 20.5, 0.02);
  // 40 columns of the page's 80 take about half the text's width.
  EXPECT_GT(runs[0], 400);
}

// Each row runs a different helper and expects both a code and a reason. The script shows how the
// reason is made: the "tally-pdf: " in front of its error line goes and "No PDF: " takes its
// place.
TEST_F(PdfWriterTest, FailuresOfTheHelperAreFailuresThatSayWhy) {
  // The handler's dialog shows only the number: the reason goes beside it.
  dir_.write("no-font", "#!/bin/sh\necho 'tally-pdf: no usable font DejaVu Sans Mono' >&2\nexit 1\n");
  // The script is written as a plain file and needs the execute permission before it can be run as
  // the helper.
  fs::permissions(dir_.path() / "no-font", fs::perms::owner_all);
  const struct {
    std::string helper;  // empty: none beside the test program nor in an installation around it
    int code;
    std::string reason;
  } cases[] = {
      {"/bin/false", code::DeviceIoError, "No PDF: no reason given"},
      {(dir_.path() / "no-font").string(), code::DeviceIoError, "No PDF: no usable font DejaVu Sans Mono"},
      {(dir_.path() / "missing" / "tally-pdf").string(), code::FileNotFound,
       "tally-pdf (the PDF writer) is not installed"},
      {"", code::FileNotFound, "tally-pdf (the PDF writer) is not installed"},
  };
  for (const auto& c : cases) {
    PdfWriter().helperPath = c.helper;
    try {
      PdfOfReportText("x\r\n", {.title = "t"});
      // Reached only if the call above returns instead of throwing.
      ADD_FAILURE() << c.helper << ": no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.code(), c.code) << c.helper;
      EXPECT_EQ(f.reason(), c.reason) << c.helper;
      // The reason has to fit the width kept for it, whatever the helper wrote.
      EXPECT_LE(f.reason().size(), kReasonWidth);
    }
  }
}

// ldd follows dependencies of dependencies, so a library brought in by another one is listed too.
// If ldd can't be started the result is empty.
std::string SharedLibraries(const fs::path& program) {
  std::string out;
  if (FILE* p = popen(("ldd '" + program.string() + "'").c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    pclose(p);
  }
  return out;
}

TEST(PdfLibrariesTest, OnlyTheHelperLoadsThem) {
  const std::string program = SharedLibraries(testing::StageDir() / "tally");
  // Proves that ldd gave a real list; with an empty one the searches for absent libraries below
  // would all succeed.
  ASSERT_NE(program.find("libc.so"), std::string::npos) << program;
  for (const char* library : {"libcairo", "libpango", "libfontconfig", "libfreetype", "libglib"})
    EXPECT_EQ(program.find(library), std::string::npos) << library << " in tally:\n" << program;
  // The other half of the proof: the same kind of search does find these names where they are
  // linked.
  const std::string helper = SharedLibraries(testing::StageDir() / "tally-pdf");
  for (const char* library : {"libcairo", "libpango"})
    EXPECT_NE(helper.find(library), std::string::npos) << library << " not in tally-pdf:\n" << helper;
}

// The dot is part of the ending, so "pdf" and "apdf" fail while ".pdf" alone passes; a trailing
// blank or letter spoils it.
TEST(PdfNameTest, EndsInPdfInAnyCase) {
  for (const char* name : {"A.PDF", "a.pdf", "x.Pdf", ".pdf", "dir/r.pDf"}) EXPECT_TRUE(IsPdfName(name)) << name;
  for (const char* name : {"", "pdf", "A.PDF ", "a.pdfx", "a.txt", "apdf"}) EXPECT_FALSE(IsPdfName(name)) << name;
}

}  // namespace
}  // namespace tally
