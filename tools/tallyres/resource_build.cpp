/*
 * Turns a folder of sources into the compiled libraries, the manuals and the header of resource
 * numbers. CompileSources does the reading and checking and gathers everything in a BuildResult
 * without touching the disk's outputs; WriteOutputs and WriteIdsHeader then work from that result
 * alone. Screens must come before forms and menus, since those refer to help topics by name and
 * the topics get their numbers only after all screens are read.
 */
#include "tools/tallyres/resource_build.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/tallyres/build_error.h"
#include "tools/tallyres/resource_sources.h"
#include "tools/tallyres/source_lines.h"

namespace tally::res {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kManualWidth = 80;

// The files of a folder with the extension, in name order so that a build
// never depends on the order the file system lists them.
std::vector<std::string> FilesOf(const fs::path& dir, const std::string& extension) {
  std::vector<std::string> files;
  // A folder that does not exist counts as empty, so a source tree may leave out the kinds it does
  // not use.
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps line ends as they are, which the exact comparison in WriteIdsHeader relies on.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bytes go to a neighbouring file, such as TALLY.API.new, which then takes the target's place.
// A failure noticed while opening or writing leaves the previous file as it was.
void WriteBytes(const fs::path& path, const void* data, std::size_t size) {
  const fs::path temporary = path.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) Fail(path.string(), "cannot be written");
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Fail(path.string(), "cannot be written");
  }
  // Must stay outside the block above, whose end closes the stream and flushes its last bytes.
  fs::rename(temporary, path);
}

}  // namespace

Manual ConvertManual(const std::string& path, const std::string& text) {
  Manual manual;
  // guide.txt becomes GUIDE.DOC, within the 8.3 limit of DOS file names.
  std::string stem = fs::path(path).stem().string();
  if (stem.empty() || stem.size() > 8) Fail(path, "a manual's name is 1 to 8 characters (it becomes NAME.DOC)");
  for (char& c : stem) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      Fail(path, "a manual's name is letters, digits, '-' and '_'");
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  manual.name = stem + ".DOC";
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Removed so that sources with either kind of line end give a single CR LF below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(number);
    // A form feed alone on its line is written without a line end, so the new page starts directly
    // with the next line's text.
    if (line == "\f") {
      manual.bytes += "\f";
      continue;
    }
    const std::string converted = ToCp437Text(where, line);
    // Measured after conversion, when each character is one byte and takes one column.
    if (converted.size() > kManualWidth) Fail(where, "the line is wider than 80 columns");
    manual.bytes += converted + "\r\n";
  }
  return manual;
}

BuildResult CompileSources(const std::string& sourceDir) {
  const fs::path root(sourceDir);
  if (!fs::is_directory(root)) Fail(sourceDir, "is not a folder");
  BuildResult result;

  // Screens first: forms are placed on them and name help pages.
  std::vector<ScreenSource> screens;
  for (const char* folder : {"screens", "help"})
    for (const std::string& file : FilesOf(root / folder, ".screen"))
      for (ScreenSource& s : ParseScreens(ReadSourceLines(file))) screens.push_back(std::move(s));
  std::map<std::string, std::string> pageWhere;
  for (const ScreenSource& s : screens) {
    // A negative number marks a help page, which is known by its topic and numbered below.
    if (s.number >= 0) {
      if (result.hlp.screens.count(s.number)) Fail(s.where, "screen " + std::to_string(s.number) + " is defined twice");
      result.hlp.screens[s.number] = s.screen;
      AddName(result.names.screens, s.where, s.name, s.number);
    } else if (!pageWhere.emplace(s.screen.topic, s.where).second) {
      Fail(s.where, "help page " + s.screen.topic + " is defined twice (also " + pageWhere[s.screen.topic] + ")");
    }
  }
  // Pages in topic order from 21 on: a stable numbering, whatever the files.
  int next = kFirstHelpPage;
  // The map is sorted by topic, so "add", "edit" and "sort" get 21, 22 and 23. A new topic between
  // them shifts the later numbers, and the header of numbers must then be generated again.
  for (const auto& [topic, where] : pageWhere) result.topics[topic] = next++;
  for (const ScreenSource& s : screens) {
    if (s.number >= 0) continue;
    const int number = result.topics.at(s.screen.topic);
    result.hlp.screens[number] = s.screen;
    if (!s.name.empty()) AddName(result.names.helpPages, s.where, s.name, number);
  }
  if (!result.hlp.screens.count(0)) Fail(sourceDir, "screen 0 (\"no help for this item\") is missing");

  // Topics are copied, but the other members point into result, which must therefore outlive the
  // parsing.
  SourceContext context;
  context.topics = result.topics;
  context.screens = &result.hlp;
  context.warnings = &result.warnings;
  context.references = &result.references;
  context.names = &result.names;
  for (const std::string& file : FilesOf(root / "forms", ".form")) ParseForms(ReadSourceLines(file), context, result.api);
  for (const std::string& file : FilesOf(root / "menus", ".menu")) ParseMenus(ReadSourceLines(file), context, result.api);

  for (const std::string& file : FilesOf(root / "manuals", ".txt"))
    result.manuals.push_back(ConvertManual(file, ReadText(file)));
  return result;
}

void WriteOutputs(const BuildResult& result, const std::string& outDir) {
  const fs::path out(outDir);
  fs::create_directories(out);
  // Both libraries are encoded before either is written, so a screen that cannot be encoded leaves
  // the old pair in place.
  const std::vector<std::uint8_t> api = EncodeApi(result.api);
  const std::vector<std::uint8_t> hlp = EncodeHlp(result.hlp);
  WriteBytes(out / "TALLY.API", api.data(), api.size());
  WriteBytes(out / "TALLY.HLP", hlp.data(), hlp.size());
  for (const Manual& m : result.manuals) WriteBytes(out / m.name, m.bytes.data(), m.bytes.size());
}

void WriteIdsHeader(const BuildResult& result, const std::string& path) {
  const std::string header = ResourceIdsHeader(result.names);
  // An unchanged header keeps its time stamp, so build tools do not recompile everything that
  // includes it.
  if (fs::exists(path) && ReadText(path) == header) return;
  // A bare file name has no parent folder, and there is then nothing to create.
  if (const fs::path dir = fs::path(path).parent_path(); !dir.empty()) fs::create_directories(dir);
  WriteBytes(path, header.data(), header.size());
}

}  // namespace tally::res
