/*
 * Draws report pages into a PDF held in a string, with cairo for the surface and Pango for the
 * text. One geometry is worked out from the tallest page and serves the whole document, so a
 * column or line number falls at the same place on each page. A single layout is used first to
 * measure the font and then to draw the lines, so the drawing size has to be set after the
 * measuring. A bad cairo status is thrown as std::runtime_error.
 */
#include "output/pdf/helper/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "ui/terminal/cp437.h"

namespace tally {
namespace {

constexpr int kColumns = 80;
constexpr std::size_t kPageLines = 66;  // 11 inches at 6 lines an inch
constexpr double kLeastMargin = 36.0;   // half an inch
constexpr double kLargestFontSize = 10.0;
constexpr double kLeastPitch = 1.1;  // line pitch over font size, so lines never touch
constexpr const char* kFontFamily = "DejaVu Sans Mono";
// Where a column starts, in advances: a quarter in, so that a reader rounding
// a glyph's position and one cutting it off both find the same column.
constexpr double kColumnOffset = 0.25;

struct Bar {
  std::size_t column;
  int eighths;
};

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Deleter<T, Free>>;
// g_object_unref takes an untyped pointer, so this wrapper gives it the signature Deleter asks
// for.
void UnrefObject(PangoLayout* layout) { g_object_unref(layout); }

struct Geometry {
  double fontSize;
  double advance;
  double pitch;
  double left;
  double top;
};

cairo_status_t AppendTo(void* out, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
}

void SetFont(PangoLayout* layout, double size) {
  Owned<PangoFontDescription, pango_font_description_free> font(
      pango_font_description_from_string(kFontFamily));
  // An absolute size is in the surface's own units, points for a PDF, so no screen resolution
  // scales it.
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font.get());
}

// The advance of one column at a font size of 1 point.
double AdvancePerPoint(PangoLayout* layout) {
  // Ten digits at a large size keep the rounding to Pango's units small. A width of 616448 units
  // is 602 points, or 60.2 a digit, which gives 0.602 for each point of font size.
  constexpr double kSize = 100.0;
  constexpr int kSample = 10;
  SetFont(layout, kSize);
  pango_layout_set_text(layout, std::string(kSample, '0').c_str(), -1);
  PangoRectangle logical{};
  pango_layout_get_extents(layout, nullptr, &logical);
  const double advance = static_cast<double>(logical.width) / PANGO_SCALE / kSample / kSize;
  // Fit divides by the advance, so zero must not get through.
  if (!(advance > 0)) throw std::runtime_error(std::string("no usable font ") + kFontFamily);
  return advance;
}

Geometry Fit(const Paper& paper, std::size_t rows, double advancePerPoint) {
  Geometry g{};
  g.pitch = (paper.height - 2 * kLeastMargin) / static_cast<double>(rows);
  // The tightest of three limits wins. On A4 with 66 rows and an advance of 0.602 the width allows
  // about 10.9 and the pitch about 10.6, so the cap of 10 holds; with 80 rows the pitch falls to
  // 9.62 and the size to 8.75.
  g.fontSize = std::min({kLargestFontSize, (paper.width - 2 * kLeastMargin) / (kColumns * advancePerPoint),
                         g.pitch / kLeastPitch});
  g.advance = g.fontSize * advancePerPoint;
  const double side = (paper.width - kColumns * g.advance) / 2;
  // The centred margin is moved left to the nearest quarter past a whole column. With a side of
  // 56.84 and an advance of 6.02 that is 9.25 columns, or 55.69 points.
  g.left = (std::floor(side / g.advance - kColumnOffset) + kColumnOffset) * g.advance;
  g.top = kLeastMargin;
  return g;
}

// Takes the bars out of the line (blanks in their place): a run of block
// elements is one bar, as long as their eighths add up to.
std::vector<Bar> TakeBars(std::u32string& line) {
  std::vector<Bar> bars;
  std::size_t runEnd = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] < U'\u2588' || line[i] > U'\u258F') continue;
    // U+2588 gives 8 eighths and U+258C gives 4, so two full blocks and a half block in a row make
    // one bar of 20 eighths, 2.5 columns.
    const int eighths = 8 - static_cast<int>(line[i] - U'\u2588');
    if (!bars.empty() && runEnd == i) bars.back().eighths += eighths;
    else bars.push_back({i, eighths});
    runEnd = i + 1;
    line[i] = U' ';
  }
  while (!line.empty() && line.back() == U' ') line.pop_back();
  return bars;
}

void DrawLine(cairo_t* cr, PangoLayout* layout, const Geometry& g, std::u32string line, double y,
              bool drawnBars) {
  const std::vector<Bar> bars = drawnBars ? TakeBars(line) : std::vector<Bar>{};
  if (!line.empty()) {
    std::string text;
    for (const char32_t c : line) AppendUtf8(text, c);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  } else {
    // A line that held only bars is empty by now, but its baseline is still needed to place them,
    // so the layout must not keep the previous line's text.
    pango_layout_set_text(layout, "", 0);
  }
  const double baseline = y + static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  if (!bars.empty()) {
    // Bars hang on the text's baseline: at size 10 they reach from 7.2 points above it to 1.4
    // below.
    cairo_set_source_rgb(cr, 0.23, 0.40, 0.62);
    for (const Bar& bar : bars)
      cairo_rectangle(cr, g.left + static_cast<double>(bar.column) * g.advance, baseline - 0.72 * g.fontSize,
                      bar.eighths / 8.0 * g.advance, 0.86 * g.fontSize);
    cairo_fill(cr);
    // The colour stays with the context, so without this the text after a bar would take the
    // bar's.
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  if (line.empty()) return;
  cairo_move_to(cr, g.left, y);
  pango_cairo_show_layout(cr, layout);
}

}  // namespace

std::string PdfOfPages(const std::vector<ReportPage>& pages, const PdfLook& look) {
  // Cairo appends to this string through AppendTo, so it is declared before the surface and
  // outlives it.
  std::string pdf;
  Owned<cairo_surface_t, cairo_surface_destroy> surface(
      cairo_pdf_surface_create_for_stream(AppendTo, &pdf, look.paper.width, look.paper.height));
  Check(cairo_surface_status(surface.get()));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, look.title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tallyhold");
  {
    Owned<cairo_t, cairo_destroy> cr(cairo_create(surface.get()));
    Owned<PangoLayout, UnrefObject> layout(pango_cairo_create_layout(cr.get()));
    // Positions as the font gives them, not rounded to a screen's pixels.
    Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options.get());
    // The layout has to be told that its context's options changed, or it may go on using what it
    // worked out before.
    pango_layout_context_changed(layout.get());

    std::size_t rows = kPageLines;
    for (const ReportPage& page : pages) rows = std::max(rows, page.size());
    const Geometry g = Fit(look.paper, rows, AdvancePerPoint(layout.get()));
    // Measuring left the layout at size 100.
    SetFont(layout.get(), g.fontSize);
    cairo_set_source_rgb(cr.get(), 0, 0, 0);

    for (const ReportPage& page : pages) {
      for (std::size_t i = 0; i < page.size(); ++i)
        DrawLine(cr.get(), layout.get(), g, page[i], g.top + static_cast<double>(i) * g.pitch, look.drawnBars);
      cairo_show_page(cr.get());
    }
    if (pages.empty()) cairo_show_page(cr.get());  // a PDF has at least one page
    Check(cairo_status(cr.get()));
  }
  // Finishing writes out the rest of the document, so the string is complete, and a late error
  // known, only after this call.
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()));
  return pdf;
}

void ReleasePdfLibraries() { pango_cairo_font_map_set_default(nullptr); }

}  // namespace tally
