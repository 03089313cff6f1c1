#include "shell/csv_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "audio/audio_columns.h"
#include "audio/audio_files.h"
#include "audio/audio_lists.h"
#include "audio/audio_tables.h"
#include "collection/record_csv.h"
#include "collection/record_file.h"
#include "collection/record_table.h"
#include "inventory/inventory_columns.h"
#include "inventory/inventory_tables.h"
#include "platform/collection_lock.h"
#include "platform/dos_files.h"
#include "platform/failure.h"
#include "platform/paired_save.h"
#include "platform/program_files.h"
#include "platform/replacing_file.h"
#include "shell/command_output.h"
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
                                    .screenName = kVideoName,
                                    .lockName = kVideoFile.dataFile,
                                    .file = kVideoFile,
                                    .capacity = kVideoCapacity,
                                    .layout = VideoColumns(),
                                    .stored = StoredBytes<VideoRecord, IsStoredVideo>,
                                    .keyField = "title"};
  static const CollectionCsv kAudio{.name = "audio",
                                    .screenName = kAudioName,
                                    .lockName = kAlbumFileName,
                                    .file = kAlbumFile,
                                    .capacity = kAlbumCapacity,
                                    .layout = AlbumColumns(),
                                    .stored = StoredBytes<AudioRecord, IsStoredAlbum>,
                                    .keyField = "title"};
  static const CollectionCsv kSongs{.name = "songs",
                                    .screenName = kAudioName,
                                    .lockName = kAlbumFileName,
                                    .file = {.dataFile = kSongFileName, .tempFile = kSongTempName, .fullMessage = ""},
                                    .capacity = kSongCapacity,
                                    .layout = SongColumns(),
                                    .stored = StoredBytes<SongRecord, IsStoredSong>,
                                    .keyField = "albumNumber"};
  static const CollectionCsv kInventory{
      .name = "inventory",
      .screenName = kInventoryName,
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

// Blocks of a data file's records as the collection's load counts them
// (length rounded to whole records, a partial last one filled with zero
// bytes), handed to `each` until it says stop; a missing file holds none
// and is not created. False when `each` stopped.
template <class Each>
bool ForEachRecord(const CollectionCsv& c, Each&& each) {
  if (!FileExists(c.file.dataFile)) return true;
  DosFile file(c.file.dataFile, DosFile::Mode::Read);
  const auto size = static_cast<std::size_t>(c.layout.recordSize);
  const int count = RecordsInLength(file.length(), c.layout.recordSize);
  constexpr int kBlock = 256;
  std::vector<unsigned char> block(size * kBlock);
  for (int first = 0; first < count; first += kBlock) {
    const int n = std::min(kBlock, count - first);
    std::fill(block.begin(), block.end(), 0);
    file.readAt(static_cast<std::uint64_t>(first) * size, block.data(),
                static_cast<std::size_t>(n) * size);
    for (int i = 0; i < n; ++i)
      if (!each(block.data() + static_cast<std::size_t>(i) * size)) return false;
  }
  return true;
}

std::string RowFault(int row, const std::string& fault) {
  return "row " + std::to_string(row) + ", " + fault;
}

// The album numbers given in AUDIOFLE.TLD (0 is none).
std::set<int> AlbumNumbers() {
  std::set<int> numbers;
  ForEachRecord(Describe(CsvCollection::Audio), [&](const unsigned char* r) {
    numbers.insert(As<AudioRecord>(r).albumNumber);
    return true;
  });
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

// The album number of a stored song that none of `albums` has; 0 when none.
int SongsLeftWithoutAlbum(const std::vector<Bytes>& albums) {
  std::set<int> numbers;
  for (const auto& a : albums) numbers.insert(As<AudioRecord>(a.data()).albumNumber);
  const CollectionCsv& songs = Describe(CsvCollection::Songs);
  int missing = 0;
  ForEachRecord(songs, [&](const unsigned char* s) {
    if (!songs.stored(s) || numbers.count(As<SongRecord>(s).albumNumber) != 0) return true;
    missing = As<SongRecord>(s).albumNumber;
    return false;
  });
  return missing;
}

bool IsAudioFile(CsvCollection which) {
  return which == CsvCollection::Audio || which == CsvCollection::Songs;
}

// Where an export's text goes, in blocks: a text in memory, a stream, a file
// replaced in one step, or any other writable target (a FIFO, a device).
class CsvOutput {
 public:
  static constexpr std::size_t kBlock = 64 * 1024;
  explicit CsvOutput(std::string* text) : text_(text) {}
  explicit CsvOutput(std::ostream* stream) : stream_(stream) {}
  explicit CsvOutput(const std::string& path);
  CsvOutput(const CsvOutput&) = delete;
  CsvOutput& operator=(const CsvOutput&) = delete;
  ~CsvOutput() {
    if (fd_ >= 0) ::close(fd_);
  }
  void row(const CsvRow& fields) {
    AppendCsvRow(pending_, fields);
    if (pending_.size() >= kBlock) deliver();
  }
  void finish();

 private:
  void deliver();
  std::string pending_;
  std::string* text_ = nullptr;
  std::ostream* stream_ = nullptr;
  ReplacingFile file_;
  int fd_ = -1;
  std::string name_;
};

// A path as the user gave it: the file services read "A:NAME" as a drive.
std::string LiteralPath(const std::string& path) {
  return path.empty() || path[0] == '/' ? path : "./" + path;
}

CsvOutput::CsvOutput(const std::string& path) : name_(path) {
  // CSV in place of a data file would lose the collection.
  if (const std::string fault = OwnOutputFileFault(path); !fault.empty())
    throw Failure(code::PermissionDenied, fault + " Nothing was exported.");
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ThrowErrno(EISDIR, "write", path);
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // Not a file that can be replaced: written as it is (a FIFO, /dev/null ...).
    do {
      fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) ThrowErrno(errno, "open", path);
    return;
  }
  // An existing file is replaced only once the whole export is on disk.
  file_ = ReplacingFile(LiteralPath(path), false);
}

void CsvOutput::deliver() {
  if (text_ != nullptr) {
    *text_ += pending_;
  } else if (stream_ != nullptr) {
    if (!stream_->write(pending_.data(), static_cast<std::streamsize>(pending_.size())))
      throw Failure(code::DeviceIoError, "the export could not be written to standard output");
  } else if (fd_ >= 0) {
    for (std::size_t done = 0; done < pending_.size();) {
      const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ThrowErrno(n < 0 ? errno : ENOSPC, "write", name_);
      done += static_cast<std::size_t>(n);
    }
  } else {
    file_.write(pending_);
  }
  pending_.clear();
}

void CsvOutput::finish() {
  deliver();
  if (stream_ != nullptr && !stream_->flush())
    throw Failure(code::DeviceIoError, "the export could not be written to standard output");
  if (fd_ >= 0) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) ThrowErrno(errno, "close", name_);
  }
  if (file_.isOpen()) file_.commit();
}

void Export(CsvCollection which, CsvOutput& out) {
  const CollectionCsv& c = Describe(which);
  // A save stopped between its renames is completed first, as entering
  // AudioFile would: never old albums beside new songs.
  if (IsAudioFile(which)) FinishInterruptedPairSave(kAudioFilePair);
  out.row(CsvHeader(c.layout));
  ForEachRecord(c, [&](const unsigned char* record) {
    if (c.stored(record)) out.row(RecordToCsv(c.layout, record));
    return true;
  });
  out.finish();
}

// The pieces of an import's text, as they are read.
class CsvPieces {
 public:
  explicit CsvPieces(const CsvInput& input) : input_(input), buffer_(input.fd >= 0 ? 1 << 16 : 0) {}
  // The next piece; empty at the end.
  std::string_view next() {
    if (input_.fd < 0) return std::exchange(input_.text, std::string_view());
    for (;;) {
      const ssize_t n = ::read(input_.fd, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowErrno(errno, "read", "the import");
      return std::string_view(buffer_.data(), static_cast<std::size_t>(n));
    }
  }

 private:
  CsvInput input_;
  std::vector<char> buffer_;
};

// A row that is nothing but its line end (a blank line, a trailing one).
bool IsBlankRow(const CsvRow& row) { return row.size() == 1 && row[0].empty(); }

}  // namespace

std::optional<CsvCollection> CsvCollectionNamed(std::string_view name) {
  for (CsvCollection c : {CsvCollection::Video, CsvCollection::Audio, CsvCollection::Songs,
                          CsvCollection::Inventory})
    if (name == Describe(c).name) return c;
  return std::nullopt;
}

std::string ExportCollection(CsvCollection which) {
  std::string text;
  CsvOutput out(&text);
  Export(which, out);
  return text;
}

CsvImport ImportCollection(CsvCollection which, const CsvInput& input, CsvImportMode mode) {
  const CollectionCsv& c = Describe(which);
  CsvImport result;
  const auto capacity = static_cast<std::size_t>(c.capacity);
  if (IsAudioFile(which)) FinishInterruptedPairSave(kAudioFilePair);
  // A data file the screen could not save is not replaced behind its back.
  RefuseReadOnlyFile(c.file.dataFile);

  std::vector<Bytes> records;
  bool full = false;
  ForEachRecord(c, [&](const unsigned char* r) {
    ++result.replaced;
    if (mode == CsvImportMode::Replace) return true;
    if (records.size() >= capacity) {
      full = true;
      return false;
    }
    records.emplace_back(r, r + c.layout.recordSize);
    return true;
  });
  if (mode == CsvImportMode::Append) result.replaced = 0;
  const std::size_t existing = records.size();
  std::set<int> numbers;
  if (which == CsvCollection::Songs ||
      (which == CsvCollection::Audio && mode == CsvImportMode::Append))
    numbers = AlbumNumbers();

  CsvScanner scan;
  CsvPieces pieces(input);
  bool headerRead = false;
  CsvColumnOrder order;
  CsvRow row;
  // One row as it is read; false with result.error at the first fault.
  const auto take = [&](int number) {
    if (IsBlankRow(row)) return true;
    if (!headerRead) {
      headerRead = true;
      order = MatchCsvHeader(c.layout, row);
      if (!order.error.empty()) result.error = RowFault(number, order.error);
      return order.error.empty();
    }
    Bytes record(static_cast<std::size_t>(c.layout.recordSize), 0);
    std::string fault = CsvToRecord(c.layout, order, row, record.data());
    if (fault.empty() && !c.stored(record.data()))
      fault = std::string("field ") + c.keyField + ": empty, and " + c.name +
              " records without it are not kept";
    if (fault.empty()) fault = CheckLinks(which, record.data(), numbers);
    if (fault.empty() && (full || records.size() >= capacity))
      fault = "the collection is full: it holds at most " + std::to_string(c.capacity) + " records";
    if (!fault.empty()) {
      result.error = RowFault(number, fault);
      return false;
    }
    records.push_back(std::move(record));
    return true;
  };
  for (std::string_view piece = pieces.next(); !piece.empty(); piece = pieces.next()) {
    while (ScanCsvRow(scan, piece, row))
      if (!take(scan.rowNumber - 1)) return result;
    if (!scan.error.empty()) break;
  }
  if (EndCsv(scan, row) && !take(scan.rowNumber - 1)) return result;
  if (!scan.error.empty()) {
    result.error = RowFault(scan.errorRow, scan.error);
    return result;
  }
  if (!headerRead) {
    result.error = RowFault(1, "the file has no header");
    return result;
  }
  // Albums in place of the old ones leave no song without its album: the
  // next new album would be given that number and take the songs.
  if (which == CsvCollection::Audio && mode == CsvImportMode::Replace) {
    if (const int number = SongsLeftWithoutAlbum(records); number != 0) {
      result.error = "album number " + std::to_string(number) + " has songs in " + kSongFileName +
                     " and is not in the file; replace the songs first (--import --replace songs)";
      return result;
    }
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

  result.added = static_cast<int>(records.size() - existing);
  // A header alone adds nothing; in Replace mode it leaves the collection empty.
  if (mode == CsvImportMode::Append && result.added == 0) return result;
  RecordTable table = CreateRecordTable(c.layout.recordSize, c.capacity);
  for (std::size_t i = 0; i < records.size(); ++i)
    std::memcpy(SlotBytes(table, static_cast<int>(i) + 1), records[i].data(), records[i].size());
  table.count = static_cast<int>(records.size());
  WriteRecordTable(table, c.file);
  return result;
}

namespace {

constexpr const char* kCollections = "video, audio, songs or inventory";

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

// Every failure a command meets, as its message; the exit status 1.
template <class Work>
int Refusing(std::ostream& err, const std::string& prefix, const char* nothing, Work&& work) {
  try {
    return work();
  } catch (const Failure& f) {
    err << "tally: " << prefix << f.what() << nothing << "\n";
  } catch (const std::bad_alloc&) {
    err << "tally: " << prefix << "out of memory" << nothing << "\n";
  } catch (const std::exception& e) {
    err << "tally: " << prefix << e.what() << nothing << "\n";
  }
  return 1;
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
  return Refusing(err, "", "", [&] {
    if (args.size() == 3 && args[2] != "-") {
      CsvOutput target(args[2]);
      Export(*which, target);
    } else {
      CsvOutput target(&out);
      Export(*which, target);
    }
    return 0;
  });
}

int RunCsvImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> rest;
  CsvImportMode mode = CsvImportMode::Append;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--replace") {
      mode = CsvImportMode::Replace;
    } else {
      rest.push_back(args[i]);
    }
  }
  const std::optional<CsvCollection> which =
      !rest.empty() ? CsvCollectionNamed(rest[0]) : std::nullopt;
  if (!which || rest.size() != 2) {
    err << "tally: --import needs " << kCollections << " and a FILE (--replace to replace)\n";
    return 2;
  }
  const std::string& name = rest[1];
  int fd = 0;
  if (name != "-") {
    do {
      fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      err << "tally: " << name << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      err << "tally: " << name << ": " << std::strerror(EISDIR) << "\n";
      return 1;
    }
  }
  struct Closed {
    int fd;
    ~Closed() {
      if (fd > 0) ::close(fd);
    }
  } closed{fd};
  CollectionLock lock;
  if (!LockFor(*which, lock, err, "imported.")) return 1;
  return Refusing(err, name + ": ", "; nothing was imported", [&] {
    const CsvImport result = ImportCollection(*which, CsvInput{.fd = fd}, mode);
    if (!result.error.empty()) {
      err << "tally: " << name << ": " << result.error << "; nothing was imported\n";
      return 1;
    }
    out << result.added << (result.added == 1 ? " record" : " records")
        << (mode == CsvImportMode::Replace ? " imported" : " added");
    if (mode == CsvImportMode::Replace)
      out << "; the " << result.replaced << " there before were replaced";
    out << "\n";
    return 0;
  });
}

}  // namespace tally
