#include "shell/csv_transfer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <fstream>
#include <iterator>

#include "audio/audio_columns.h"
#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "collection/record_csv.h"
#include "collection/record_file.h"
#include "collection/record_table.h"
#include "inventory/inventory_columns.h"
#include "inventory/inventory_keys.h"
#include "platform/collection_lock.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/replacing_file.h"
#include "video/video_columns.h"
#include "video/video_tables.h"

namespace tally {
namespace {

using Bytes = std::vector<unsigned char>;

struct CollectionCsv {
  const char* name;
  const char* screenName;  // the collection as its menu names it
  const char* lockName;    // the data file that names the collection's lock
  RecordFile file;
  int capacity;
  const RecordCsvLayout& layout;
  // A record the collection's screen would keep; one that is not is neither
  // exported nor imported.
  bool (*stored)(const unsigned char* record);
  const char* keyField;  // named when a row is not such a record
};

template <class Record>
const Record& As(const unsigned char* bytes) {
  return *reinterpret_cast<const Record*>(bytes);
}

template <class Record, bool (*Stored)(const Record&)>
bool StoredBytes(const unsigned char* record) {
  return Stored(As<Record>(record));
}

const CollectionCsv& Describe(CsvCollection which) {
  static const CollectionCsv kVideo{.name = "video",
                                    .screenName = "ZevavOdor",
                                    .lockName = kVideoFile.dataFile,
                                    .file = kVideoFile,
                                    .capacity = kVideoCapacity,
                                    .layout = VideoColumns(),
                                    .stored = StoredBytes<VideoRecord, IsStoredVideo>,
                                    .keyField = "title"};
  static const CollectionCsv kAudio{.name = "audio",
                                    .screenName = "AudioFile",
                                    .lockName = kAlbumFileName,
                                    .file = {kAlbumFileName, kAlbumTempName, ""},
                                    .capacity = kAlbumCapacity,
                                    .layout = AlbumColumns(),
                                    .stored = StoredBytes<AudioRecord, IsStoredAlbum>,
                                    .keyField = "title"};
  static const CollectionCsv kSongs{.name = "songs",
                                    .screenName = "AudioFile",
                                    .lockName = kAlbumFileName,
                                    .file = {kSongFileName, kSongTempName, ""},
                                    .capacity = kSongCapacity,
                                    .layout = SongColumns(),
                                    .stored = StoredBytes<SongRecord, IsStoredSong>,
                                    .keyField = "albumNumber"};
  static const CollectionCsv kInventory{.name = "inventory",
                                        .screenName = "Home Inventory",
                                        .lockName = kInventoryFile.dataFile,
                                        .file = kInventoryFile,
                                        .capacity = kInventoryCapacity,
                                        .layout = InventoryColumns(),
                                        .stored = StoredBytes<InventoryRecord, IsStoredInventoryItem>,
                                        .keyField = "item"};
  switch (which) {
    case CsvCollection::Video: return kVideo;
    case CsvCollection::Audio: return kAudio;
    case CsvCollection::Songs: return kSongs;
    case CsvCollection::Inventory: break;
  }
  return kInventory;
}

// The records of a data file as the collection's load counts them (length
// rounded to whole records, a partial last one filled with zero bytes); a
// missing file holds none and is not created.
std::vector<Bytes> ReadRecords(const CollectionCsv& c) {
  std::vector<Bytes> records;
  if (!FileExists(c.file.dataFile)) return records;
  const std::vector<std::uint8_t> bytes = ReadWholeFile(c.file.dataFile);
  const auto size = static_cast<std::size_t>(c.layout.recordSize);
  const int n = RecordsInLength(bytes.size(), c.layout.recordSize);
  for (int i = 0; i < n; ++i) {
    Bytes record(size, 0);
    const std::size_t at = static_cast<std::size_t>(i) * size;
    if (at < bytes.size())
      std::memcpy(record.data(), bytes.data() + at, std::min(size, bytes.size() - at));
    records.push_back(std::move(record));
  }
  return records;
}

std::string RowFault(std::size_t row, const std::string& fault) {
  return "row " + std::to_string(row) + ", " + fault;
}

// The album numbers given in AUDIOFLE.TLD (0 is none).
std::set<int> AlbumNumbers() {
  std::set<int> numbers;
  for (const Bytes& r : ReadRecords(Describe(CsvCollection::Audio)))
    numbers.insert(As<AudioRecord>(r.data()).albumNumber);
  numbers.erase(0);
  return numbers;
}

// The collection's rule for one row beyond its fields: a new album number
// is not one already given; a song belongs to an album that exists.
std::string CheckLinks(CsvCollection which, const unsigned char* record, std::set<int>& numbers) {
  if (which == CsvCollection::Audio) {
    const int number = As<AudioRecord>(record).albumNumber;
    if (number != 0 && !numbers.insert(number).second)
      return "field albumNumber: album number " + std::to_string(number) + " is already used";
  }
  if (which == CsvCollection::Songs) {
    const int number = As<SongRecord>(record).albumNumber;
    if (numbers.count(number) == 0)
      return "field albumNumber: no album has number " + std::to_string(number);
  }
  return "";
}

}  // namespace

std::optional<CsvCollection> CsvCollectionNamed(std::string_view name) {
  for (CsvCollection c : {CsvCollection::Video, CsvCollection::Audio, CsvCollection::Songs,
                          CsvCollection::Inventory})
    if (name == Describe(c).name) return c;
  return std::nullopt;
}

std::string ExportCollection(CsvCollection which) {
  const CollectionCsv& c = Describe(which);
  std::string out;
  AppendCsvRow(out, CsvHeader(c.layout));
  for (const Bytes& record : ReadRecords(c))
    if (c.stored(record.data())) AppendCsvRow(out, RecordToCsv(c.layout, record.data()));
  return out;
}

CsvImport ImportCollection(CsvCollection which, std::string_view csv) {
  const CollectionCsv& c = Describe(which);
  CsvImport result;
  const CsvParse parsed = ParseCsv(csv);
  if (!parsed.error.empty()) {
    result.error = RowFault(static_cast<std::size_t>(parsed.errorRow), parsed.error);
    return result;
  }
  if (parsed.rows.empty()) {
    result.error = RowFault(1, "the file has no header");
    return result;
  }
  const CsvColumnOrder order = MatchCsvHeader(c.layout, parsed.rows[0]);
  if (!order.error.empty()) {
    result.error = RowFault(1, order.error);
    return result;
  }
  // An AudioFile save that stopped half-way is completed by the screen's
  // next load; a file written now would be overtaken by it.
  if ((which == CsvCollection::Audio || which == CsvCollection::Songs) &&
      FileExists(kSaveMarkerName)) {
    result.error = "AudioFile's last save was interrupted: open AudioFile once, then import";
    return result;
  }

  std::vector<Bytes> records = ReadRecords(c);
  const std::size_t existing = records.size();
  std::set<int> numbers;
  if (which == CsvCollection::Audio || which == CsvCollection::Songs) numbers = AlbumNumbers();

  for (std::size_t row = 1; row < parsed.rows.size(); ++row) {
    Bytes record(static_cast<std::size_t>(c.layout.recordSize), 0);
    std::string fault = CsvToRecord(c.layout, order, parsed.rows[row], record.data());
    if (fault.empty() && !c.stored(record.data()))
      fault = std::string("field ") + c.keyField + ": empty, and " + c.name +
              " records without it are not kept";
    if (fault.empty()) fault = CheckLinks(which, record.data(), numbers);
    if (fault.empty() && records.size() >= static_cast<std::size_t>(c.capacity))
      fault = "the collection is full: it holds at most " + std::to_string(c.capacity) + " records";
    if (!fault.empty()) {
      result.error = RowFault(row + 1, fault);
      return result;
    }
    records.push_back(std::move(record));
  }

  // The screens rely on the songs of an album lying together, by side and track.
  if (which == CsvCollection::Songs) {
    std::stable_sort(records.begin(), records.end(), [](const Bytes& a, const Bytes& b) {
      const SongRecord& x = As<SongRecord>(a.data());
      const SongRecord& y = As<SongRecord>(b.data());
      if (x.albumNumber != y.albumNumber) return x.albumNumber < y.albumNumber;
      if (x.side != y.side) return x.side < y.side;
      return x.track < y.track;
    });
  }

  if (records.size() == existing) return result;  // a header alone changes nothing
  RecordTable table = CreateRecordTable(c.layout.recordSize, c.capacity);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::memcpy(SlotBytes(table, static_cast<int>(i) + 1), records[i].data(), records[i].size());
  table.count = static_cast<int>(records.size());
  WriteRecordTable(table, c.file);
  result.added = static_cast<int>(records.size() - existing);
  return result;
}

namespace {

constexpr const char* kCollections = "video, audio, songs or inventory";

// A path as the user gave it: the file services read "A:NAME" as a drive.
std::string LiteralPath(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : "./" + path;
}

// The collection's lock for the length of one command: a screen of another
// program holding it would save over what the command writes, or has edits
// the command would not see.
bool LockFor(CsvCollection which, CollectionLock& lock, std::ostream& err, const char* what) {
  const CollectionCsv& c = Describe(which);
  if (lock.take(c.lockName)) return true;
  err << "tally: " << c.screenName << " is open in another Tallyhold; leave it there first. "
      << "Nothing was " << what << "\n";
  return false;
}

}  // namespace

int RunCsvExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::optional<CsvCollection> which =
      args.size() >= 2 ? CsvCollectionNamed(args[1]) : std::nullopt;
  if (!which || args.size() > 3) {
    err << "tally: --export needs " << kCollections << ", and at most a FILE\n";
    return 2;
  }
  CollectionLock lock;
  if (!LockFor(*which, lock, err, "exported.")) return 1;
  try {
    const std::string csv = ExportCollection(*which);
    if (args.size() == 3) {
      // An existing file is replaced only once the whole export is on disk.
      ReplacingFile file(LiteralPath(args[2]), false);
      file.write(csv);
      file.commit();
    } else {
      out << csv;
      if (!out.flush()) {
        err << "tally: the export could not be written to standard output\n";
        return 1;
      }
    }
  } catch (const Failure& f) {
    err << "tally: " << f.what() << "\n";
    return 1;
  }
  return 0;
}

int RunCsvImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::optional<CsvCollection> which =
      args.size() >= 2 ? CsvCollectionNamed(args[1]) : std::nullopt;
  if (!which || args.size() != 3) {
    err << "tally: --import needs " << kCollections << " and a FILE\n";
    return 2;
  }
  const std::string& name = args[2];
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    err << "tally: " << name << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const std::string csv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    err << "tally: " << name << ": cannot be read\n";
    return 1;
  }
  CollectionLock lock;
  if (!LockFor(*which, lock, err, "imported.")) return 1;
  try {
    const CsvImport result = ImportCollection(*which, csv);
    if (!result.error.empty()) {
      err << "tally: " << name << ": " << result.error << "; nothing was imported\n";
      return 1;
    }
    out << result.added << (result.added == 1 ? " record" : " records") << " added\n";
  } catch (const Failure& f) {
    err << "tally: " << f.what() << "; nothing was imported\n";
    return 1;
  }
  return 0;
}

}  // namespace tally
