// tally-pdf [--title TITLE] [--bars]
// Reads a report's text (UTF-8, with its line feeds and form feeds) from
// standard input and writes it as a PDF to standard output: one PDF page for
// each page of the report, on the locale's paper. Tallyhold starts it (never
// through a shell) whenever a PDF is asked for, so that the program itself
// never loads the font and PDF libraries. Exit status 0, 1 when the PDF
// could not be made (the reason on standard error), 2 for a bad argument.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>

#include "output/pdf/helper/paper.h"
#include "output/pdf/helper/pdf_pages.h"
#include "output/pdf/helper/report_pages.h"

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot read the report: ") + std::strerror(errno));
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot write the PDF: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// fontconfig's caches stay referenced from cairo's font faces until the
// process ends; the leak checker of a sanitized build is told so. A weak
// hook of that checker, unused in any other build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  tally::PdfLook look;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--title" && i + 1 < argc) {
      look.title = argv[++i];
    } else if (arg == "--bars") {
      look.drawnBars = true;
    } else {
      std::cerr << "usage: tally-pdf [--title TITLE] [--bars] < REPORT > PDF\n";
      return 2;
    }
  }
  int status = 0;
  try {
    look.paper = tally::LocalePaper();
    WriteAll(STDOUT_FILENO, tally::PdfOfPages(tally::ReportPages(ReadAll(STDIN_FILENO)), look));
  } catch (const std::exception& e) {
    std::cerr << "tally-pdf: " << e.what() << "\n";
    status = 1;
  }
  tally::ReleasePdfLibraries();
  return status;
}
