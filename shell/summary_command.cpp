/*
 * Runs the summary option from its arguments to the written output. The collection's name picks a
 * table entry, which supplies the lock to take and the function that reads the data and makes the
 * text; that text is turned into a PDF if the file name asks for one. The result is built
 * completely in memory before anything is written, so a failure while reading or converting leaves
 * the output alone.
 */
#include "shell/summary_command.h"

#include <optional>
#include <span>
#include <string_view>

#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_tables.h"
#include "collection/report_text.h"
#include "inventory/inventory_tables.h"
#include "output/pdf/pdf_writer.h"
#include "platform/failure.h"
#include "platform/user_locale.h"
#include "shell/collection_reading.h"
#include "shell/command_output.h"
#include "shell/value_summary.h"
#include "video/video_tables.h"

namespace tally {
namespace {

struct SummaryKind {
  std::string_view name;       // on the command line
  const char* dataFile;        // names the collection's lock
  const char* collectionName;  // as its menu names it
  std::string (*make)(const SummaryStyle& style);
};

// Views the table's records in place, from slot 1 because slots count from 1. The span owns
// nothing, so it must not outlive the table.
template <class Record>
std::span<const Record> Records(const RecordTable& table) {
  return {&SlotAs<Record>(table, 1), static_cast<std::size_t>(table.count)};
}

std::string MakeInventorySummary(const SummaryStyle& style) {
  return InventorySummary(Records<InventoryRecord>(ReadInventoryTable()), style);
}

std::string MakeVideoSummary(const SummaryStyle& style) {
  return VideoSummary(Records<VideoRecord>(ReadVideoTable()), style);
}

std::string MakeAudioSummary(const SummaryStyle& style) {
  // Fills the shared lists that the next line refers to, so it has to run first.
  ReadAudioLists();
  const AudioListsState& a = AudioLists();
  return AudioSummary(Records<AudioRecord>(a.albums), Records<SongRecord>(a.songs), style);
}

// The name must match exactly, capitals included. The table is static, so the returned pointer
// stays valid; an unknown name gives null.
const SummaryKind* KindNamed(std::string_view name) {
  static const SummaryKind kKinds[] = {
      {.name = "inventory",
       .dataFile = kInventoryFile.dataFile,
       .collectionName = kInventoryName,
       .make = MakeInventorySummary},
      {.name = "video", .dataFile = kVideoFile.dataFile, .collectionName = kVideoName, .make = MakeVideoSummary},
      {.name = "audio", .dataFile = kAlbumFileName, .collectionName = kAudioName, .make = MakeAudioSummary},
  };
  for (const SummaryKind& k : kKinds)
    if (name == k.name) return &k;
  return nullptr;
}

}  // namespace

int RunSummaryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 2 || args.size() > 3) {
    err << "tally: --summary needs inventory, video or audio, and at most a FILE\n";
    return 2;
  }
  const SummaryKind* kind = KindNamed(args[1]);
  if (kind == nullptr) {
    err << "tally: --summary knows inventory, video and audio, not \"" << args[1] << "\"\n";
    return 1;
  }
  const std::optional<std::string> file = args.size() == 3 ? OutputFileArgument(args[2]) : std::nullopt;
  const bool pdf = file && IsPdfName(*file);

  // Declared outside the try block, so it lasts until the function returns, past the writing of
  // the output.
  CollectionLock lock;
  if (!LockForOutput(lock, kind->dataFile, kind->collectionName, err)) return 1;
  std::string bytes;
  try {
    // A PDF gets UTF-8 whatever the user's locale. The date is taken once, so the PDF title and
    // the heading in the text agree.
    const SummaryStyle style{.utf8 = pdf || UserLocaleIsUtf8(), .date = ReportDateText()};
    bytes = kind->make(style);
    if (pdf)
      bytes = PdfOfReportText(bytes, {.title = std::string(kind->collectionName) + " Summary " + style.date,
                                      .drawnBars = true});
  } catch (const Failure& f) {
    err << "tally: " << f.what() << "\n";
    return 1;
  }
  return WriteCommandOutput(file, bytes, out, err) ? 0 : 1;
}

}  // namespace tally
