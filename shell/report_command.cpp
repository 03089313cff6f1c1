/*
 * Produces a report from the command line without a screen. The arguments are parsed, the
 * collection's name is looked up in a table of kinds, its lock is taken, and the kind's write
 * function reads, sorts and prints into a string through the report channel. Output is handed on
 * only once that string is complete, so a failure while reading or printing leaves no partial
 * report. What differs between collections sits in their table rows; the rest of the path is
 * shared.
 */
#include "shell/report_command.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "audio/audio_choices.h"
#include "audio/audio_files.h"
#include "audio/audio_layouts.h"
#include "audio/audio_tables.h"
#include "collection/exchange_sort.h"
#include "collection/report_text.h"
#include "inventory/inventory_layouts.h"
#include "inventory/inventory_tables.h"
#include "output/pdf/pdf_writer.h"
#include "output/report_channel.h"
#include "platform/executable.h"
#include "platform/failure.h"
#include "shell/collection_reading.h"
#include "shell/command_output.h"
#include "shell/services/settings_trailer.h"
#include "shell/services/shell_state.h"
#include "video/video_choices.h"
#include "video/video_layouts.h"
#include "video/video_tables.h"

namespace tally {
namespace {

constexpr const char* kUsage =
    "tally: --report needs video, audio, songs or inventory, then at most --list, --sort KEY and a FILE\n";

struct ReportKind {
  std::string_view name;       // on the command line
  const char* dataFile;        // names the collection's lock
  const char* collectionName;  // as its menu names it
  // Left empty for a kind with keyCount 0, where SavedKey returns before looking at it.
  TrailerSpan key;             // where the settings keep its sort key
  // Keys run from 1 to this number.
  int keyCount;                // 0: it has none
  std::string (*keyName)(int key);  // as the sort dialog shows it
  const char* reportTitle;
  const char* listTitle;
  // Reads the collection, sorts it by `key` and writes the output through
  // the open channel.
  void (*write)(int key, bool list);
};

std::string VideoKeyName(int key) { return Trimmed(ChoiceText(VideoSortKeys(), key)); }
std::string AudioKeyName(int key) { return Trimmed(ChoiceText(AudioSortKeys(), key)); }
std::string InventoryKey(int key) { return std::string(InventoryKeyName(key)); }
std::string NoKeyName(int) { return ""; }

// The key is used twice: to order the table, and again by the writer, so both must get the same
// one.
void WriteVideo(int key, bool list) {
  RecordTable table = ReadVideoTable();
  SortRecordTable(table, VideoSortKeyFor(key));
  if (list) WriteVideoList(table, key, 1);
  else WriteVideoReport(table, key, 1);
}

void WriteInventory(int key, bool list) {
  RecordTable table = ReadInventoryTable();
  SortRecordTable(table, InventorySortKeyFor(key));
  // The key comes last here, but second in the video calls.
  if (list) WriteInventoryList(table, 1, key);
  else WriteInventoryReport(table, 1, key);
}

// No table is passed along: SortAlbums and the writers work on the lists ReadAudioLists has
// filled, so reading must come first.
void WriteAudio(int key, bool list) {
  ReadAudioLists();
  SortAlbums(key);
  Shell().audioSortKey = key;  // the headings name it
  // The full report as "List Song Titles?" answered Yes: all there is.
  if (list) WriteAudioTitleList(1);
  else WriteAudioFullReport(1, true);
}

// Both arguments are ignored: with --list or without it the output is the same, which is why this
// kind's two titles are equal.
void WriteSongs(int, bool) {
  ReadAudioLists();
  WriteAudioSongList(1);
}

// The match is exact, so "Video" is unknown although sort keys ignore case. The table is static
// because callers keep the returned pointer.
const ReportKind* KindNamed(std::string_view name) {
  static const ReportKind kKinds[] = {
      {.name = "video",
       .dataFile = kVideoFile.dataFile,
       .collectionName = kVideoName,
       .key = trailer_field::VideoSortKey,
       .keyCount = kVideoSortKeyCount,
       .keyName = VideoKeyName,
       .reportTitle = kVideoReportRules.title,
       .listTitle = kVideoListRules.title,
       .write = WriteVideo},
      {.name = "audio",
       .dataFile = kAlbumFileName,
       .collectionName = kAudioName,
       .key = trailer_field::AudioSortKey,
       .keyCount = kAudioSortKeys,
       .keyName = AudioKeyName,
       .reportTitle = kFullReportRules.title,
       .listTitle = kTitleListRules.title,
       .write = WriteAudio},
      {.name = "songs",
       .dataFile = kAlbumFileName,
       .collectionName = kAudioName,
       .key = {},
       .keyCount = 0,
       .keyName = NoKeyName,
       .reportTitle = kSongListRules.title,
       .listTitle = kSongListRules.title,
       .write = WriteSongs},
      {.name = "inventory",
       .dataFile = kInventoryFile.dataFile,
       .collectionName = kInventoryName,
       .key = trailer_field::InventorySortKey,
       .keyCount = kInventoryKeyCount,
       .keyName = InventoryKey,
       .reportTitle = kInventoryReportRules.title,
       .listTitle = kInventoryListRules.title,
       .write = WriteInventory},
  };
  for (const ReportKind& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters of b as
  // a has. The casts matter too: tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The key the screens would sort by: the saved one, key 1 while none is saved.
int SavedKey(const ReportKind& kind) {
  if (kind.keyCount == 0) return 0;
  const std::string exe = Shell().executablePath.empty() ? ExecutablePath() : Shell().executablePath;
  const int key = TrailerNumber(ReadSettingsTrailer(exe, SettingsFileFor(exe)), kind.key);
  // With four keys, a saved 3 is kept, while a saved 0 or 9 becomes 1, so the key name and sort
  // functions get a number in their range.
  return key >= 1 && key <= kind.keyCount ? key : 1;
}

std::string KeyList(const ReportKind& kind) {
  std::string names;
  // Two keys named "Title" and "Year" would give "Title, Year": the comma goes before each name
  // but the first.
  for (int key = 1; key <= kind.keyCount; ++key) names += (key > 1 ? ", " : "") + kind.keyName(key);
  return names;
}

struct ReportArguments {
  const ReportKind* kind = nullptr;
  bool list = false;
  std::optional<std::string> sortName;
  std::optional<std::string> file;
};

// False for a usage fault.
bool Parse(const std::vector<std::string>& args, ReportArguments& a, std::string& kindName) {
  // args[0] is "--report" itself, so the collection's name needs a second element.
  if (args.size() < 2) return false;
  kindName = args[1];
  // An unknown name leaves null here and is no usage fault. Parsing goes on, so a bad option after
  // an unknown name still gives status 2; the name alone gives status 1.
  a.kind = KindNamed(kindName);
  // Kept apart from a.file so that a second file is refused whatever OutputFileArgument made of
  // the first.
  bool fileGiven = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--list") {
      a.list = true;
    } else if (arg == "--sort") {
      // The increment comes before the test, so args[i] below is in range. The next word is taken
      // as the key whatever it looks like: "--sort --list" asks for a key named "--list". A second
      // --sort is a usage fault.
      if (++i == args.size() || a.sortName) return false;
      a.sortName = args[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return false;  // an option it does not know, not a file
    } else {
      // A lone "-" also arrives here, since the option test above needs more than one character.
      if (fileGiven) return false;
      fileGiven = true;
      a.file = OutputFileArgument(arg);
    }
  }
  return true;
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ReportArguments a;
  std::string kindName;
  if (!Parse(args, a, kindName)) {
    err << kUsage;
    return 2;
  }
  if (a.kind == nullptr) {
    err << "tally: --report knows video, audio, songs and inventory, not \"" << kindName << "\"\n";
    return 1;
  }
  const ReportKind& kind = *a.kind;

  CollectionLock lock;
  // Taken before the collection is read. LockForOutput is given err, so nothing is added here when
  // it refuses.
  if (!LockForOutput(lock, kind.dataFile, kind.collectionName, err)) return 1;
  std::string bytes;
  try {
    int key = SavedKey(kind);
    if (a.sortName) {
      // 0 stands for "no match", as real keys start at 1. A kind without keys never enters the
      // loop, so --sort with it ends in the error below.
      key = 0;
      for (int k = 1; k <= kind.keyCount; ++k)
        if (SameIgnoringCase(kind.keyName(k), *a.sortName)) key = k;
      if (key == 0) {
        if (kind.keyCount == 0) err << "tally: the song list has no sort key: it is always in song-title order\n";
        else err << "tally: " << kind.collectionName << " has no sort key \"" << *a.sortName
                 << "\"; its keys are " << KeyList(kind) << "\n";
        return 1;
      }
    }
    // From here until the close, what the writers send to the report channel collects in bytes.
    OpenReportCapture(bytes);
    try {
      kind.write(key, a.list);
    } catch (...) {
      // The channel must not stay open on a failure. Every exception passes through here and is
      // thrown again: a Failure becomes a message and status 1 below, others leave this function.
      AbandonReportOutput();
      throw;
    }
    CloseReportOutput();
    // Only a named file can become a PDF; without one the plain text goes out. The conversion
    // needs the finished text, so it follows the close.
    if (a.file && IsPdfName(*a.file))
      bytes = PdfOfReportText(bytes, {.title = std::string(a.list ? kind.listTitle : kind.reportTitle) + " " +
                                               ReportDateText()});
  } catch (const Failure& f) {
    err << "tally: " << f.what() << "\n";
    return 1;
  }
  return WriteCommandOutput(a.file, bytes, out, err) ? 0 : 1;
}

}  // namespace tally
