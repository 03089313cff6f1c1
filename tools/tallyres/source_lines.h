#pragma once
// Resource sources as lines of words: blanks separate words, "..." is one
// word, # starts a comment. Image rows (|...|) are kept whole.
#include <string>
#include <vector>

namespace tally::res {

struct SourceLine {
  std::string file;
  int number = 0;
  std::vector<std::string> words;  // quoted words keep their quotes
  std::string raw;                 // the line without its line end
  std::string where() const { return file + ":" + std::to_string(number); }
};

std::vector<SourceLine> ReadSourceLines(const std::string& path);
std::vector<SourceLine> SplitSourceText(const std::string& file, const std::string& text);

// True when the word was written in quotes; Unquote gives its text.
bool IsQuoted(const std::string& word);
std::string Unquote(const SourceLine& line, const std::string& word);

// A number in decimal or 0x hexadecimal; fails with the line's position.
long ParseNumber(const SourceLine& line, const std::string& word);
long ParseNumberIn(const SourceLine& line, const std::string& word, long low, long high);

// The text between the first and the last | of an image row, or false.
bool ImageRowText(const std::string& raw, std::string& out);

// UTF-8 to code page 437; a character code page 437 cannot hold, or a
// control character, fails with the line's position.
std::string ToCp437(const SourceLine& line, const std::string& utf8);
std::string ToCp437Text(const std::string& where, const std::string& utf8);
std::string FromCp437(const std::string& cp437);

}  // namespace tally::res
