/*
 * Checks a PDF against a text report by running poppler's tools and comparing the lines they
 * print. PdfShowsReport compares page counts first, then brings both sides into the same PageLines
 * form through ReportTextPages and takes off the left margin. PdfTextPages needs two runs of
 * pdftotext, one to measure the character width and one to lay out the text with it. A failing
 * tool ends in an exception, while a difference comes back as text. Separately, a Letter-paper
 * locale is built once per process and the environment pointed at it.
 */
#include "tests/support/pdf_text.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <stdexcept>

namespace tally::testing {
namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string CommandOutput(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  // The exit status is known only here, after all output is read; a non-zero one throws, so
  // partial output is not taken for a result.
  if (pclose(p) != 0) throw std::runtime_error("failed: " + command);
  return out;
}

// Empty parts are kept and the result has at least one part, which ReportTextPages relies on when
// it looks at the last: "a\n\nb" gives "a", "", "b".
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> PageOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string line : Split(text, '\n')) {
    // CR goes first, because Trimmed stops at anything but a blank and would leave the blanks
    // before a CR.
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    lines.push_back(Trimmed(line));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

// The advance of the PDF's monospace text: the widest word over its length.
double Pitch(const fs::path& pdf) {
  const std::string boxes = CommandOutput("pdftotext -bbox " + Quoted(pdf.string()) + " -");
  static const std::regex kWord(R"re(xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>([!-~]+)</word>)re");
  double pitch = 0;
  std::size_t longest = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), kWord); it != std::sregex_iterator(); ++it) {
    const std::string word = (*it)[3];
    // The output is markup, where a character such as < is spelt as an entity, so a word with &
    // has more letters here than on paper.
    if (word.find('&') != std::string::npos || word.size() <= longest) continue;
    longest = word.size();
    // A 10-character word from xMin 72 to xMax 132 gives 6.0; a longer word spreads the rounding
    // of the coordinates over more characters.
    pitch = (std::stod((*it)[2]) - std::stod((*it)[1])) / static_cast<double>(word.size());
  }
  if (longest == 0) throw std::runtime_error("no text in " + pdf.string());
  return pitch;
}

std::size_t Indent(const PageLines& pages) {
  std::size_t least = std::string::npos;
  for (const auto& page : pages)
    for (const std::string& line : page)
      if (!line.empty()) least = std::min(least, line.find_first_not_of(' '));
  return least;
}

}  // namespace

PageLines ReportTextPages(const std::string& text) {
  std::vector<std::string> parts = Split(text, '\f');
  // A closing form feed leaves one blank part: "A\fB\f" splits into "A", "B" and "", and gives two
  // pages. Only one part is dropped, so "A\f\f" keeps its empty second page.
  if (parts.back().find_first_not_of(" \r\n") == std::string::npos) parts.pop_back();
  PageLines pages;
  for (const std::string& part : parts) pages.push_back(PageOf(part));
  return pages;
}

PageLines PdfTextPages(const fs::path& pdf) {
  char pitch[32];
  std::snprintf(pitch, sizeof pitch, "%.4f", Pitch(pdf));
  const std::string text =
      CommandOutput(std::string("pdftotext -layout -fixed ") + pitch + " " + Quoted(pdf.string()) + " -");
  return ReportTextPages(text);
}

std::string PdfInfo(const fs::path& pdf, const std::string& field) {
  for (const std::string& line : Split(CommandOutput("pdfinfo " + Quoted(pdf.string())), '\n')) {
    // Comparing the colon too keeps "Page" from matching the line "Pages:".
    if (line.compare(0, field.size() + 1, field + ":") != 0) continue;
    const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
    return value == std::string::npos ? "" : Trimmed(line.substr(value));
  }
  return "";
}

std::string PdfShowsReport(const fs::path& pdf, const std::string& reportText) {
  const PageLines want = ReportTextPages(reportText);
  const std::string pages = PdfInfo(pdf, "Pages");
  // A report of no page still makes a PDF of one empty page.
  if (pages != std::to_string(std::max<std::size_t>(want.size(), 1)))
    return "pdfinfo says " + pages + " pages, the report has " + std::to_string(want.size());
  // Without any text Pitch has no word to measure and throws, so empty pages are checked here
  // without a fixed pitch.
  if (std::all_of(want.begin(), want.end(), [](const auto& page) { return page.empty(); })) {
    const std::string text = CommandOutput("pdftotext -layout " + Quoted(pdf.string()) + " -");
    return text.find_first_not_of(" \n\f") == std::string::npos ? "" : "text on empty pages: " + text;
  }
  const PageLines got = PdfTextPages(pdf);
  if (got.size() != want.size())
    return "pdftotext finds " + std::to_string(got.size()) + " pages, the report has " +
           std::to_string(want.size());
  // One margin serves the whole document: with least indents of 9 in the PDF and 2 in the report,
  // 7 columns come off each PDF line, and a line shifted differently from the rest shows up as a
  // difference.
  const std::size_t margin = Indent(got) - Indent(want);
  for (std::size_t p = 0; p < want.size(); ++p) {
    for (std::size_t i = 0; i < std::max(want[p].size(), got[p].size()); ++i) {
      const std::string w = i < want[p].size() ? want[p][i] : "<none>";
      std::string g = i < got[p].size() ? got[p][i] : "<none>";
      if (!g.empty() && g != "<none>") {
        if (g.find_first_not_of(' ') < margin) return "page " + std::to_string(p + 1) + " line " +
                                                       std::to_string(i + 1) + " left of the margin: " + g;
        g.erase(0, margin);
      }
      if (g != w)
        return "page " + std::to_string(p + 1) + " line " + std::to_string(i + 1) + ":\n  report [" + w +
               "]\n  pdf    [" + g + "]";
    }
  }
  return "";
}

std::string WithTimeOfPdf(const fs::path& pdf, const std::string& text) {
  static const std::regex kTime("[0-9]{2}:[0-9]{2}:[0-9]{2}");
  const PageLines pages = PdfTextPages(pdf);
  std::smatch shown;
  // The match holds iterators into pages, so pages has to outlive shown.
  if (pages.empty() || pages[0].empty() || !std::regex_search(pages[0][0], shown, kTime)) return text;
  return std::regex_replace(text, kTime, shown.str());
}

namespace {

// The built locale's directory, removed when the test run ends.
struct BuiltLocales {
  fs::path dir;
  BuiltLocales() {
    // The process id keeps test processes running side by side out of each other's directory.
    dir = fs::temp_directory_path() / ("tally-locales-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string command =
        "localedef -i en_US -f UTF-8 " + Quoted((dir / "en_US.UTF-8").string()) + " >/dev/null 2>&1";
    // On failure Remove also empties dir, which is how LetterPaperLocale learns that there is no
    // locale.
    if (std::system(command.c_str()) != 0 || !fs::exists(dir / "en_US.UTF-8")) Remove();
  }
  ~BuiltLocales() { Remove(); }
  void Remove() {
    std::error_code ec;
    // The error_code form reports failure without throwing, as this also runs from the destructor.
    if (!dir.empty()) fs::remove_all(dir, ec);
    dir.clear();
  }
};

}  // namespace

LetterPaperLocale::LetterPaperLocale() {
  // Built by the first LetterPaperLocale and shared by later ones; a failed build is not tried
  // again.
  static BuiltLocales locales;
  if (locales.dir.empty()) return;
  available_ = true;
  settings_.push_back(std::make_unique<ScopedEnv>("LOCPATH", locales.dir.string()));
  settings_.push_back(std::make_unique<ScopedEnv>("LC_PAPER", "en_US.UTF-8"));
  // LC_ALL outranks LC_PAPER, so a value left in it would hide the one set above.
  settings_.push_back(std::make_unique<ScopedEnv>("LC_ALL", std::nullopt));
}

}  // namespace tally::testing
