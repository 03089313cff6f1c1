#include "shell/csv_transfer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_record.h"
#include "audio/song_record.h"
#include "collection/fields/field_text.h"
#include "collection/record_csv.h"
#include "collection/record_file.h"
#include "collection/record_table.h"
#include "inventory/inventory_keys.h"
#include "inventory/inventory_record.h"
#include "platform/dos_files.h"
#include "shell/services/choice_lists.h"
#include "video/video_record.h"
#include "video/video_tables.h"

namespace tally {
namespace {

using Bytes = std::vector<unsigned char>;

struct CollectionCsv {
  const char* name;
  RecordFile file;
  int capacity;
  RecordCsvLayout layout;
  // A record the collection's screen would keep; one that is not is neither
  // exported nor imported.
  bool (*stored)(const unsigned char* record);
  const char* keyField;  // named when a row is not such a record
  void (*loadLists)();
};

#define TEXT(type, name) CsvColumn{#name, TALLY_FIELD_REF(type, name)}
#define NUMBER(type, name, least, most) \
  CsvColumn{#name, TALLY_FIELD_REF(type, name), nullptr, least, most}
#define CHOICE(type, name, list) CsvColumn{#name, TALLY_FIELD_REF(type, name), list}

template <class Record>
const Record& As(const unsigned char* bytes) {
  return *reinterpret_cast<const Record*>(bytes);
}

void NoLists() {}

const CollectionCsv& Describe(CsvCollection which) {
  static const CollectionCsv kVideo{
      "video",
      kVideoFile,
      kVideoCapacity,
      {sizeof(VideoRecord),
       {TEXT(VideoRecord, title), TEXT(VideoRecord, star1), TEXT(VideoRecord, star2),
        TEXT(VideoRecord, star3), TEXT(VideoRecord, star4), TEXT(VideoRecord, star5),
        TEXT(VideoRecord, star6), TEXT(VideoRecord, producer), TEXT(VideoRecord, director),
        TEXT(VideoRecord, company), NUMBER(VideoRecord, year, -32768, 32767),
        NUMBER(VideoRecord, minutes, -32768, 32767), TEXT(VideoRecord, category),
        CHOICE(VideoRecord, industryRating, VideoIndustryRatings),
        CHOICE(VideoRecord, colorMode, VideoColours), CHOICE(VideoRecord, soundMode, VideoSounds),
        NUMBER(VideoRecord, closedCaption, 0, 1), NUMBER(VideoRecord, noiseReduction, 0, 1),
        NUMBER(VideoRecord, surroundSound, 0, 1), CHOICE(VideoRecord, format, VideoTapeFormats),
        CHOICE(VideoRecord, myRating, VideoOwnerRatings),
        NUMBER(VideoRecord, tapeNumber, -32768, 32767), TEXT(VideoRecord, recordingSpeed),
        NUMBER(VideoRecord, counterStartA, -32768, 32767),
        NUMBER(VideoRecord, counterStartB, -32768, 32767)}},
      [](const unsigned char* r) { return FieldIsFilled(As<VideoRecord>(r).title, sizeof VideoRecord::title); },
      "title",
      LoadVideoLists};
  static const CollectionCsv kAudio{
      "audio",
      {kAlbumFileName, kAlbumTempName, ""},
      kAlbumCapacity,
      {sizeof(AudioRecord),
       {TEXT(AudioRecord, title), TEXT(AudioRecord, artist), TEXT(AudioRecord, producer),
        TEXT(AudioRecord, year), TEXT(AudioRecord, memo), CHOICE(AudioRecord, discs, AudioDiscs),
        CHOICE(AudioRecord, condition, AudioConditions), CHOICE(AudioRecord, rating, AudioRatings),
        CHOICE(AudioRecord, format, AudioFormats), CHOICE(AudioRecord, category, AudioCategories),
        NUMBER(AudioRecord, albumNumber, 0, 32767)}},
      [](const unsigned char* r) { return FieldIsFilled(As<AudioRecord>(r).title, sizeof AudioRecord::title); },
      "title",
      LoadAudioLists};
  static const CollectionCsv kSongs{
      "songs",
      {kSongFileName, kSongTempName, ""},
      kSongCapacity,
      {sizeof(SongRecord),
       {NUMBER(SongRecord, side, -32768, 32767), NUMBER(SongRecord, track, -32768, 32767),
        TEXT(SongRecord, songTitle), TEXT(SongRecord, time),
        NUMBER(SongRecord, albumNumber, 1, 32767)}},
      // The save keeps only the songs that belong to an album.
      [](const unsigned char* r) { return As<SongRecord>(r).albumNumber != 0; },
      "albumNumber",
      NoLists};
  static const CollectionCsv kInventory{
      "inventory",
      kInventoryFile,
      kInventoryCapacity,
      {sizeof(InventoryRecord),
       {TEXT(InventoryRecord, location), NUMBER(InventoryRecord, quantity, -32768, 32767),
        TEXT(InventoryRecord, item), TEXT(InventoryRecord, model),
        TEXT(InventoryRecord, serialNumber), NUMBER(InventoryRecord, purchaseYear, -32768, 32767),
        TEXT(InventoryRecord, purchasedFrom), NUMBER(InventoryRecord, cost, INT32_MIN, INT32_MAX),
        TEXT(InventoryRecord, comments)}},
      // The screen keeps an item with a description, or with a quantity.
      [](const unsigned char* r) {
        const InventoryRecord& item = As<InventoryRecord>(r);
        return FieldIsFilled(item.item, sizeof item.item) || item.quantity > 0;
      },
      "item",
      NoLists};
  switch (which) {
    case CsvCollection::Video: return kVideo;
    case CsvCollection::Audio: return kAudio;
    case CsvCollection::Songs: return kSongs;
    case CsvCollection::Inventory: break;
  }
  return kInventory;
}

#undef TEXT
#undef NUMBER
#undef CHOICE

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
  c.loadLists();
  std::string out;
  AppendCsvRow(out, CsvHeader(c.layout));
  for (const Bytes& record : ReadRecords(c))
    if (c.stored(record.data())) AppendCsvRow(out, RecordToCsv(c.layout, record.data()));
  return out;
}

CsvImport ImportCollection(CsvCollection which, std::string_view csv) {
  const CollectionCsv& c = Describe(which);
  c.loadLists();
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

}  // namespace tally
