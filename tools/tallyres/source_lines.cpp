/*
 * Turns source text into lines of words and offers the conversions the parsers apply to them:
 * quoted texts, numbers, image rows and code page 437. SplitSourceText drops lines without words,
 * so a parser may read words[0] of any line it returns. Errors go through Fail with the file and
 * line of the source.
 */
#include "tools/tallyres/source_lines.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "tools/tallyres/build_error.h"
#include "ui/terminal/cp437.h"

namespace tally::res {

// Does not return; functions such as ParseNumber end in this call instead of a return value.
void Fail(const std::string& where, const std::string& message) {
  throw BuildError{where + ": " + message};
}

namespace {

// Splits one line into words; false when a quote is not closed.
bool SplitWords(const std::string& text, std::vector<std::string>& words) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A # starts a comment only where a word would begin; in "a#b" it is part of the word.
    if (c == '#') return true;
    std::string word;
    if (c == '"') {
      word += c;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        // An escaped character is copied with its backslash, so \" does not close the text;
        // Unquote removes the backslash later.
        if (text[i] == '\\' && i + 1 < text.size()) {
          word += text[i];
          word += text[i + 1];
          i += 2;
          continue;
        }
        word += text[i];
        if (text[i++] == '"') {
          closed = true;
          break;
        }
      }
      if (!closed) return false;
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') word += text[i++];
    }
    words.push_back(word);
  }
  return true;
}

}  // namespace

std::vector<SourceLine> SplitSourceText(const std::string& file, const std::string& text) {
  std::vector<SourceLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // Files are read in binary mode, so the CR of a CR LF line end is still here.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    SourceLine line;
    line.file = file;
    line.number = number;
    line.raw = raw;
    const std::size_t first = raw.find_first_not_of(" \t");
    // An image row is not split, as it may hold # or an unpaired quote; its text is taken from raw
    // later.
    if (first != std::string::npos && raw[first] == '|') {
      line.words.push_back("|");
    } else if (!SplitWords(raw, line.words)) {
      Fail(line.where(), "a quoted text is not closed");
    }
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<SourceLine> ReadSourceLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return SplitSourceText(path, text.str());
}

bool IsQuoted(const std::string& word) { return word.size() >= 2 && word.front() == '"'; }

std::string Unquote(const SourceLine& line, const std::string& word) {
  if (!IsQuoted(word)) Fail(line.where(), "expected a quoted text, found " + word);
  std::string out;
  // Runs between the outer quotes and drops the backslash of each escape: "say \"hi\"" gives say
  // "hi".
  for (std::size_t i = 1; i + 1 < word.size(); ++i) {
    if (word[i] == '\\' && i + 2 < word.size()) ++i;
    out += word[i];
  }
  return out;
}

long ParseNumber(const SourceLine& line, const std::string& word) {
  try {
    std::size_t used = 0;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const long value = hex ? std::stol(word.substr(2), &used, 16) : std::stol(word, &used, 10);
    // The whole word must be used up: "12x" converts to 12 but uses two of three characters and
    // fails. "0x1E" gives 30.
    if (used == (hex ? word.size() - 2 : word.size())) return value;
  } catch (const std::exception&) {
  }
  Fail(line.where(), "expected a number, found " + word);
}

long ParseNumberIn(const SourceLine& line, const std::string& word, long low, long high) {
  const long value = ParseNumber(line, word);
  // Both limits are allowed values.
  if (value < low || value > high)
    Fail(line.where(), word + " is outside " + std::to_string(low) + ".." + std::to_string(high));
  return value;
}

bool ImageRowText(const std::string& raw, std::string& out) {
  // Searching from both ends lets the row itself contain bars: ||a|| gives |a|. A lone bar is
  // refused, as first and last are then the same.
  const std::size_t first = raw.find('|');
  const std::size_t last = raw.rfind('|');
  if (first == std::string::npos || last == first) return false;
  if (raw.find_first_not_of(" \t\r", last + 1) != std::string::npos) return false;
  out = raw.substr(first + 1, last - first - 1);
  return true;
}

std::string ToCp437Text(const std::string& where, const std::string& utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long cp = NextUtf8CodePoint(utf8, i);
    if (cp < 0) Fail(where, "the text is not valid UTF-8");
    if (cp < 0x20 || cp == 0x7F) Fail(where, "control character " + std::to_string(cp) + " in a text (tabs are not allowed)");
    // The house glyph stands for 127, which the kit's table leaves to ASCII delete.
    const auto byte = cp == 0x2302 ? std::optional<std::uint8_t>(0x7F) : UnicodeToCp437(static_cast<char32_t>(cp));
    if (!byte) {
      std::string shown;
      AppendUtf8(shown, static_cast<char32_t>(cp));
      Fail(where, "character " + shown + " has no place in code page 437");
    }
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string ToCp437(const SourceLine& line, const std::string& utf8) {
  return ToCp437Text(line.where(), utf8);
}

std::string FromCp437(const std::string& cp437) {
  std::string out;
  for (const char c : cp437) {
    const auto b = static_cast<std::uint8_t>(c);
    // Blanks and the ASCII range as themselves; the rest as their glyphs.
    if (b >= 0x20 && b < 0x7F)
      out += c;
    else if (b == 0)
      out += ' ';
    else
      AppendUtf8(out, Cp437ToUnicode(b));
  }
  return out;
}

}  // namespace tally::res
