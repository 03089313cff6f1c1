// CSV export and import of the four data files: the RFC 4180 text, every
// field kind, code page 437 and UTF-8, refused files that write nothing,
// and the round trip.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_record.h"
#include "audio/song_record.h"
#include "collection/csv_text.h"
#include "inventory/inventory_record.h"
#include "shell/command_line.h"
#include "shell/csv_transfer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_field.h"
#include "video/video_record.h"

namespace tally {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Takes CSV from single rows of text up to whole collections and the command line, working on real
// data files in a temporary directory. Tests build records in memory, write their bytes under the
// data file names, then export or import and compare the CSV, the error text or the stored bytes.
// The collection calls take no path: relative names resolve in the TempDir, so one must exist
// before they run. Albums and songs are tied by album number, so tests that store both must put
// the albums in first.
const std::string kVideoHeader =
    "title,star1,star2,star3,star4,star5,star6,producer,director,company,year,minutes,category,"
    "industryRating,colorMode,soundMode,closedCaption,noiseReduction,surroundSound,format,"
    "myRating,tapeNumber,recordingSpeed,counterStartA,counterStartB\r\n";
const std::string kAudioHeader =
    "title,artist,producer,year,memo,discs,condition,rating,format,category,albumNumber\r\n";
// The last column ties a song to the album with that albumNumber; an import refuses a number that
// no stored album has.
const std::string kSongHeader = "side,track,songTitle,time,albumNumber\r\n";
const std::string kInventoryHeader =
    "location,quantity,item,model,serialNumber,purchaseYear,purchasedFrom,cost,comments\r\n";

using testing::Put;

// A data file is its records back to back, with no header or separator, so its size is a multiple
// of sizeof(Record). The bytes are copied straight from memory, which works for plain fixed-size
// structs and not for one that holds pointers or strings. No records give an empty file.
template <class Record>
std::string Bytes(const std::vector<Record>& records) {
  return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

// Fields left at zero still show in an export: numbers and flags as 0, texts and list choices as
// empty. A row for a bare title therefore ends in 0,0,,,,,0,0,0,,,0,,0,0 after its empty texts.
VideoRecord Video(const std::string& title) {
  VideoRecord v{};  // the other texts zero bytes, as never written
  Put(v.title, title);
  return v;
}

// The number is narrowed to 16 bits, so callers keep it within 0 to 32767.
AudioRecord Album(const std::string& title, int number) {
  AudioRecord a{};
  Put(a.title, title);
  a.albumNumber = static_cast<std::int16_t>(number);
  return a;
}

// Arguments run album, side, track, while the CSV puts side and track first and the album last.
// The time is fixed at 03:25, so in expected rows an empty time marks a song that came from an
// import.
SongRecord Song(int album, int side, int track, const std::string& title) {
  SongRecord s{};
  s.albumNumber = static_cast<std::int16_t>(album);
  s.side = static_cast<std::int16_t>(side);
  s.track = static_cast<std::int16_t>(track);
  Put(s.songTitle, title);
  Put(s.time, "03:25");
  return s;
}

// A comma, a quote or a line break makes a field quoted, and a quote inside is doubled: say "hi"
// becomes "say ""hi""". Blanks and empty fields stay bare. Each row is also parsed back and must
// give the same fields.
TEST(CsvText, QuotesOnlyWhatNeedsIt) {
  struct Case {
    std::vector<std::string> fields;
    std::string row;
  } cases[] = {
      {{"plain", "", "two words"}, "plain,,two words\r\n"},
      {{"a,b"}, "\"a,b\"\r\n"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
      {{"two\nlines", "x"}, "\"two\nlines\",x\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendCsvRow(out, c.fields);
    EXPECT_EQ(out, c.row);
    const CsvParse back = ParseCsv(out);
    ASSERT_EQ(back.error, "") << c.row;
    ASSERT_EQ(back.rows.size(), 1u) << c.row;
    EXPECT_EQ(back.rows[0], c.fields) << c.row;
  }
}

TEST(CsvText, ReadsLineEndsQuotesAndAMarkAndRefusesBrokenQuoting) {
  // The byte order mark is a literal of its own because a hex escape runs on over hex digits, and
  // the a after it would be taken in. The text mixes LF and CRLF row ends, holds a CRLF inside
  // quotes that must be kept, and ends its last row without a line end.
  const CsvParse ok = ParseCsv("\xEF\xBB\xBF" "a,b\nc,\"d\r\ne\"\r\n\"\",\"x\"\"y\"");
  ASSERT_EQ(ok.error, "");
  ASSERT_EQ(ok.rows.size(), 3u);
  EXPECT_EQ(ok.rows[0], (CsvRow{"a", "b"}));
  EXPECT_EQ(ok.rows[1], (CsvRow{"c", "d\r\ne"}));
  EXPECT_EQ(ok.rows[2], (CsvRow{"", "x\"y"}));

  // Rows count from 1. A quote that never closes is reported at the row where it opened, here 2,
  // although the text runs on past it.
  struct Case {
    const char* text;
    int row;
    const char* error;
  } bad[] = {
      {"a\n\"open,b\n", 2, "a quoted field is not closed"},
      {"a\n\"x\"y,b\n", 2, "text after the closing quote of field 1"},
      {"a,b\"c\n", 1, "a quote inside field 2"},
  };
  for (const Case& c : bad) {
    const CsvParse p = ParseCsv(c.text);
    EXPECT_EQ(p.errorRow, c.row) << c.text;
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
  }
}

// The scanner must carry its state across calls: a cut may fall inside the mark, between CR and
// LF, between two doubled quotes or inside a character. The blank line counts as a row with one
// empty field here; skipping it is left to the import.
TEST(CsvText, RowsAreTheSameInWhateverPiecesTheTextArrives) {
  const std::string text = "\xEF\xBB\xBF" "a,b\nc,\"d\r\ne\"\r\n\"\",\"x\"\"y\"\r\n\r\n\xEF\xBC\x81,z";
  const std::vector<CsvRow> expected = {
      {"a", "b"}, {"c", "d\r\ne"}, {"", "x\"y"}, {""}, {"\xEF\xBC\x81", "z"}};
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    // The first cut visits each offset, the second moves on from it in steps of seven. Where both
    // are equal, or sit at an end of the text, some pieces are empty, and those must change
    // nothing.
    for (std::size_t second = cut; second <= text.size(); second += 7) {
      CsvScanner scan;
      CsvRow row;
      std::vector<CsvRow> rows;
      // One piece can finish several rows, so the scanner is called until it returns false, and
      // then the next piece goes in with the same scan and row.
      for (std::string_view piece : {std::string_view(text).substr(0, cut),
                                     std::string_view(text).substr(cut, second - cut),
                                     std::string_view(text).substr(second)}) {
        while (ScanCsvRow(scan, piece, row)) rows.push_back(row);
      }
      // The last row has no line end, so no piece completes it; EndCsv hands it over once the text
      // is known to be finished.
      if (EndCsv(scan, row)) rows.push_back(row);
      EXPECT_EQ(scan.error, "") << cut << ' ' << second;
      EXPECT_EQ(rows, expected) << cut << ' ' << second;
    }
  }
  // A mark only begun is text: the first byte of a character that is not one.
  EXPECT_EQ(ParseCsv("\xEF\xBC\x81").rows, (std::vector<CsvRow>{{"\xEF\xBC\x81"}}));
}

// gtest makes a new fixture object for each test, so each starts with an empty directory of its
// own and no data files from the test before.
class CsvTransfer : public ::testing::Test {
 protected:
  std::string Export(CsvCollection which) { return ExportCollection(which); }
  TempDir dir;
};

// List fields hold a position counted from 1, with 0 for no choice: industryRating 3 goes out as
// PG, format 2 as VHS and myRating 4 as 1 Star. Flags such as closedCaption go out as plain 0 or
// 1.
TEST_F(CsvTransfer, EveryFieldKindOfEveryCollection) {
  VideoRecord v = Video("Caf\x82 \"Noir\", Reel 1");  // code page 437 e acute
  Put(v.star1, "  Ann \xAB");                         // leading blanks kept, one half
  v.year = 1984;
  v.minutes = -3;
  v.industryRating = 3;
  v.colorMode = 2;
  v.soundMode = 9;  // no such position: nothing chosen
  v.closedCaption = 1;
  v.format = 2;
  v.myRating = 4;
  // This and counterStartB below are the two ends of a signed 16-bit number; an export writes them
  // as they stand.
  v.tapeNumber = 32767;
  Put(v.recordingSpeed, "SP");
  v.counterStartA = 12;
  v.counterStartB = -32768;
  // Four records go in and two rows come out: the empty title and the one that starts with 0x01
  // are passed over.
  dir.write("VIDEOFLE.TLD", Bytes(std::vector<VideoRecord>{v, Video(""), Video("\x01gone"), Video("Smile \x01")}));
  EXPECT_EQ(Export(CsvCollection::Video),
            kVideoHeader +
                "\"Caf\xC3\xA9 \"\"Noir\"\", Reel 1\",  Ann \xC2\xBD,,,,,,,,,1984,-3,,PG,B/W,,1,0,0,"
                "VHS,1 Star,32767,SP,12,-32768\r\n"
                // A title that is blank or starts below blank is no record the
                // screen keeps; further in, such a byte goes out as a blank.
                "Smile,,,,,,,,,,0,0,,,,,0,0,0,,,0,,0,0\r\n");

  // Positions mean different words here than in the video lists: rating 1 is 4 Star, condition 5
  // is Poor and format 2 is Compact Disc.
  AudioRecord a = Album("Blue", 3);
  Put(a.artist, "M\x81ller");  // u umlaut
  Put(a.year, "1959");
  a.discs = 2;
  a.condition = 5;
  a.rating = 1;
  a.format = 2;
  a.category = 12;
  a.formStatus = -1;  // carries nothing and is not exported
  dir.write("AUDIOFLE.TLD", Bytes(std::vector<AudioRecord>{a}));
  EXPECT_EQ(Export(CsvCollection::Audio),
            kAudioHeader + "Blue,M\xC3\xBCller,,1959,,Double,Poor,4 Star,Compact Disc,Other,3\r\n");

  // The song with album number 0 stays out of the export, so one row comes out of two records.
  dir.write("AUDIOSNG.TLD",
            Bytes(std::vector<SongRecord>{Song(3, 1, 1, "So What"), Song(0, 1, 1, "orphan")}));
  EXPECT_EQ(Export(CsvCollection::Songs), kSongHeader + "1,1,So What,03:25,3\r\n");

  InventoryRecord item{};
  Put(item.location, "Den");
  item.quantity = 2;
  Put(item.item, "Lamp");
  item.purchaseYear = 1990;
  // Too large for 16 bits: cost has a wider range than quantity and the year, and goes out as a
  // whole number without grouping or decimals.
  item.cost = 100000;
  InventoryRecord refund{};
  refund.quantity = 1;  // kept for its quantity alone
  refund.cost = -5;
  dir.write("INVENTRY.TLD", Bytes(std::vector<InventoryRecord>{item, refund}));
  EXPECT_EQ(Export(CsvCollection::Inventory),
            kInventoryHeader + "Den,2,Lamp,,,1990,,100000,\r\n,1,,,,0,,-5,\r\n");
}

// A data file that does not exist reads as an empty collection, with no error. Importing a header
// alone adds nothing and must not leave an empty data file behind either.
TEST_F(CsvTransfer, AnEmptyCollectionIsItsHeaderAndCreatesNothing) {
  EXPECT_EQ(Export(CsvCollection::Video), kVideoHeader);
  EXPECT_EQ(Export(CsvCollection::Songs), kSongHeader);
  const CsvImport none = ImportCollection(CsvCollection::Inventory, kInventoryHeader);
  EXPECT_EQ(none.error, "");
  EXPECT_EQ(none.added, 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Runs one row the other way, from UTF-8 text to record bytes. The row ends in a bare LF, and the
// list texts come in lower case or as words that must turn into positions: stereo to 2, Disc to 3.
TEST_F(CsvTransfer, ImportStoresRecordsAsTheFormsDo) {
  const CsvImport r = ImportCollection(
      CsvCollection::Video,
      kVideoHeader + "\"Caf\xC3\xA9, \"\"Noir\"\"\",,,,,,,,,,1984,95,,nc-17,,stereo,0,1,0,Disc,,5,,0,0\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.added, 1);
  const std::string file = dir.read("VIDEOFLE.TLD");
  // One record and nothing else: the new data file gets no header or trailing bytes.
  ASSERT_EQ(file.size(), sizeof(VideoRecord));
  VideoRecord v;
  std::memcpy(&v, file.data(), sizeof v);
  // The e acute takes two bytes in the CSV but one in the record, so the title is 12 characters
  // and 13 blanks fill it up to 25.
  EXPECT_EQ(std::string(v.title, 25), "Caf\x82, \"Noir\"" + std::string(13, ' '));
  // An empty text is stored as blanks, unlike the zero bytes of the records this test file builds
  // itself.
  EXPECT_EQ(std::string(v.star6, 20), std::string(20, ' '));
  // Copies of the packed fields: a reference to one would be misaligned.
  EXPECT_EQ(int{v.year}, 1984);
  EXPECT_EQ(int{v.industryRating}, 5);  // list texts match ignoring case
  EXPECT_EQ(int{v.soundMode}, 2);
  EXPECT_EQ(int{v.colorMode}, 0);
  EXPECT_EQ(int{v.noiseReduction}, 1);
  EXPECT_EQ(int{v.format}, 3);
  // Nothing of the save's temporary file is left.
  EXPECT_FALSE(fs::exists(dir.path() / "TEMP.VID"));
}

// New songs are merged in order of album, side and track, whatever their order in the CSV: side 2
// track 1 is given before side 1 track 3 and ends up after it. Where all three are equal, as for c
// and f, the stored song stays first.
TEST_F(CsvTransfer, SongsJoinTheirAlbumsInSideAndTrackOrder) {
  dir.write("AUDIOFLE.TLD", Bytes(std::vector<AudioRecord>{Album("One", 1), Album("Two", 2)}));
  dir.write("AUDIOSNG.TLD",
            Bytes(std::vector<SongRecord>{Song(1, 1, 1, "a"), Song(1, 1, 2, "b"), Song(2, 1, 1, "c")}));
  const CsvImport r =
      ImportCollection(CsvCollection::Songs, kSongHeader + "2,1,d,,1\r\n1,3,e,,1\r\n1,1,f,,2\r\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.added, 3);
  EXPECT_EQ(Export(CsvCollection::Songs),
            kSongHeader + "1,1,a,03:25,1\r\n1,2,b,03:25,1\r\n1,3,e,,1\r\n2,1,d,,1\r\n"
                          "1,1,c,03:25,2\r\n1,1,f,,2\r\n");
}

// An import is all or nothing: a good row before the bad one must not be stored. Row numbers count
// the header as row 1, so the first record is row 2. The cases cover the header, the quoting, the
// character set, ranges, list words, and album numbers already stored or used twice in the same
// CSV.
TEST_F(CsvTransfer, ABadRowRefusesTheWholeFileAndWritesNothing) {
  const std::string video = Bytes(std::vector<VideoRecord>{Video("Kept")});
  const std::string albums = Bytes(std::vector<AudioRecord>{Album("Blue", 3)});
  // All of a video row after its title, so a title put in front makes a row that passes, and the
  // text alone is a row with an empty title.
  const std::string good = ",,,,,,,,,,1984,95,,,,,0,0,0,,,0,,0,0\r\n";
  struct Case {
    CsvCollection which;
    std::string csv;
    std::string error;
  } cases[] = {
      {CsvCollection::Video, kVideoHeader + "Fine" + good + std::string(26, 'x') + good,
       "row 3, field title: 26 characters, at most 25 fit"},
      {CsvCollection::Video, kVideoHeader + "A,,,,,,,,,,19x4,95,,,,,0,0,0,,,0,,0,0\r\n",
       "row 2, field year: \"19x4\" is not a whole number"},
      {CsvCollection::Video, kVideoHeader + "A,,,,,,,,,,40000,95,,,,,0,0,0,,,0,,0,0\r\n",
       "row 2, field year: 40000 is out of range (0 to 9999)"},
      {CsvCollection::Video, kVideoHeader + "A,,,,,,,,,,-1,95,,,,,0,0,0,,,0,,0,0\r\n",
       "row 2, field year: -1 is out of range (0 to 9999)"},
      {CsvCollection::Video, kVideoHeader + "Smile \xE2\x98\xBA" + good,
       "row 2, field title: \xE2\x98\xBA is the control character 0x01, which a field cannot hold"},
      {CsvCollection::Inventory, kInventoryHeader + "Den,1,Lamp,,,-1990,,5,\r\n",
       "row 2, field purchaseYear: -1990 is out of range (0 to 9999)"},
      {CsvCollection::Audio, kAudioHeader + "New,,,-1984,,,,,,,4\r\n",
       "row 2, field year: \"-1984\" is not a year (digits only)"},
      {CsvCollection::Songs, kSongHeader + "1,1,So What,abcde,3\r\n",
       "row 2, field time: \"abcde\" is not a time as mm:ss"},
      {CsvCollection::Songs, kSongHeader + "1,1,So What,99:99,3\r\n",
       "row 2, field time: \"99:99\" is not a time as mm:ss"},
      {CsvCollection::Video, kVideoHeader + "\"" + std::string(70000, 'x') + "\"" + good,
       "row 2, longer than 65536 bytes"},
      {CsvCollection::Video, kVideoHeader + "A,,,,,,,,,,1,95,,,,,2,0,0,,,0,,0,0\r\n",
       "row 2, field closedCaption: 2 is out of range (0 to 1)"},
      {CsvCollection::Video, kVideoHeader + "A,,,,,,,,,,1,95,,,,,0,0,0,Laserdisc,,0,,0,0\r\n",
       "row 2, field format: \"Laserdisc\" is not one of Beta, VHS, Disc"},
      {CsvCollection::Video, kVideoHeader + "Euro \xE2\x82\xAC" + good,
       "row 2, field title: U+20AC is not a character of code page 437"},
      {CsvCollection::Video, kVideoHeader + "Tab\there" + good,
       "row 2, field title: U+0009 is not a character of code page 437"},
      {CsvCollection::Video, kVideoHeader + "Bad \xC3" + good,
       "row 2, field title: the text is not UTF-8"},
      {CsvCollection::Video, kVideoHeader + good, "row 2, field title: empty"},
      {CsvCollection::Video, kVideoHeader + "A,B\r\n", "row 2, 2 fields where the header has 25"},
      {CsvCollection::Video, kVideoHeader + "\"A" + good, "row 2, a quoted field is not closed"},
      {CsvCollection::Video, "title,star1\r\n", "row 1, field star2 is missing"},
      {CsvCollection::Video, "title,title\r\n", "row 1, field title is named twice"},
      {CsvCollection::Video, "", "row 1, the file has no header"},
      {CsvCollection::Inventory, "location,rating\r\n", "row 1, \"rating\" is not a field"},
      {CsvCollection::Inventory, kInventoryHeader + "Den,1,Lamp,,,0,,2147483648,\r\n",
       "row 2, field cost: 2147483648 is out of range"},
      {CsvCollection::Songs, kSongHeader + "1,1,So What,,3\r\n1,2,Lost,,9\r\n",
       "row 3, field albumNumber: no album has number 9"},
      {CsvCollection::Songs, kSongHeader + "1,1,Orphan,,0\r\n",
       "row 2, field albumNumber: 0 is out of range (1 to 32767)"},
      {CsvCollection::Audio, kAudioHeader + "New,,,,,,,,,,4\r\nAgain,,,,,,,,,,3\r\n",
       "row 3, field albumNumber: album number 3 is already used"},
      {CsvCollection::Audio, kAudioHeader + "New,,,,,,,,,,4\r\nTwin,,,,,,,,,,4\r\n",
       "row 3, field albumNumber: album number 4 is already used"},
  };
  // Both files are written anew for each case, so no case depends on what the one before left. The
  // stored album has number 3, which the song and duplicate cases use.
  for (const Case& c : cases) {
    dir.write("VIDEOFLE.TLD", video);
    dir.write("AUDIOFLE.TLD", albums);
    const CsvImport r = ImportCollection(c.which, c.csv);
    // Just the start of the message is compared, since some messages go on after the part given
    // here.
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
    EXPECT_EQ(r.added, 0) << c.error;
    EXPECT_EQ(dir.read("VIDEOFLE.TLD"), video) << c.error;
    EXPECT_EQ(dir.read("AUDIOFLE.TLD"), albums) << c.error;
    // The two files written above must be the only names in the directory, which also catches a
    // temporary file or a new songs or inventory file.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    EXPECT_EQ(names.size(), 2u) << c.error;  // no data file made, no temporary left
  }
}

// 5:37 gains its leading zero, the blanks around 09:46 go, and an empty time stays empty. The
// blank lines would be rows with one field where the header has five, so they have to be dropped
// before the field count is checked.
TEST_F(CsvTransfer, BlankLinesAreSkippedAndTimesStoredAsTheFormShowsThem) {
  dir.write("AUDIOFLE.TLD", Bytes(std::vector<AudioRecord>{Album("Blue", 3)}));
  const CsvImport r = ImportCollection(
      CsvCollection::Songs, kSongHeader + "1,1,So What,5:37,3\r\n\r\n1,2,Freddie, 09:46 ,3\r\n"
                                          "1,3,Blue,,3\r\n\r\n\r\n");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.added, 3);
  EXPECT_EQ(Export(CsvCollection::Songs),
            kSongHeader + "1,1,So What,05:37,3\r\n1,2,Freddie,09:46,3\r\n1,3,Blue,,3\r\n");
}

// In this mode the records of the CSV are stored instead of the old ones, where a plain import
// would make four out of two. The result counts both sides: two added and two replaced.
TEST_F(CsvTransfer, ReplaceTakesThePlaceOfTheRecordsSoARoundTripDoublesNothing) {
  dir.write("VIDEOFLE.TLD", Bytes(std::vector<VideoRecord>{Video("One"), Video("Two")}));
  const std::string csv = Export(CsvCollection::Video);
  const CsvImport r = ImportCollection(CsvCollection::Video, csv, CsvImportMode::Replace);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.added, 2);
  EXPECT_EQ(r.replaced, 2);
  EXPECT_EQ(Export(CsvCollection::Video), csv);
  // The checks are the same: a bad row replaces nothing.
  EXPECT_NE(ImportCollection(CsvCollection::Video, kVideoHeader + "A,B\r\n", CsvImportMode::Replace)
                .error,
            "");
  EXPECT_EQ(Export(CsvCollection::Video), csv);
  std::ostringstream out, err;
  dir.write("films.csv", csv);
  // The same import through the command line, where --replace stands between --import and the
  // collection name. The summary on out carries both counts.
  EXPECT_EQ(RunCommandLine({"--import", "--replace", "video", "films.csv"}, out, err), 0)
      << err.str();
  EXPECT_EQ(out.str(), "2 records imported; the 2 there before were replaced\n");
  EXPECT_EQ(Export(CsvCollection::Video), csv);
  // A header alone leaves the collection empty.
  EXPECT_EQ(ImportCollection(CsvCollection::Video, kVideoHeader, CsvImportMode::Replace).error, "");
  EXPECT_EQ(Export(CsvCollection::Video), kVideoHeader);
}

// Every song belongs to a stored album: albums put in place of the old ones
// may not leave songs behind, which the next new album would take for its
// own. Replacing the songs first lets the album go.
TEST_F(CsvTransfer, ReplacingTheAlbumsLeavesNoSongWithoutItsAlbum) {
  dir.write("AUDIOFLE.TLD", Bytes(std::vector<AudioRecord>{Album("One", 1), Album("Two", 2)}));
  dir.write("AUDIOSNG.TLD", Bytes(std::vector<SongRecord>{Song(1, 1, 1, "a"), Song(2, 1, 1, "c")}));
  // Both texts are taken before anything is replaced, so they describe the same state and can be
  // compared with it later.
  const std::string albums = Export(CsvCollection::Audio), songs = Export(CsvCollection::Songs);
  // The round trip as it was exported replaces both.
  ASSERT_EQ(ImportCollection(CsvCollection::Audio, albums, CsvImportMode::Replace).error, "");
  ASSERT_EQ(ImportCollection(CsvCollection::Songs, songs, CsvImportMode::Replace).error, "");
  EXPECT_EQ(Export(CsvCollection::Audio), albums);
  EXPECT_EQ(Export(CsvCollection::Songs), songs);

  // Cuts the export off where the row of album Two begins, leaving the header and album One. This
  // relies on Two being the last row.
  const std::string withoutTwo = albums.substr(0, albums.find("Two,"));
  const CsvImport refused = ImportCollection(CsvCollection::Audio, withoutTwo, CsvImportMode::Replace);
  // Album 2 still has a song, so the import is refused. The message must name the album and the
  // command that clears the way, and the albums must stay as they were.
  EXPECT_NE(refused.error.find("album number 2"), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find("--import --replace songs"), std::string::npos) << refused.error;
  EXPECT_EQ(Export(CsvCollection::Audio), albums);

  // With the songs replaced by the one of album 1, nothing refers to album 2 any more, and the
  // very text refused above is accepted.
  ASSERT_EQ(ImportCollection(CsvCollection::Songs, kSongHeader + "1,1,a,03:25,1\r\n", CsvImportMode::Replace)
                .error,
            "");
  EXPECT_EQ(ImportCollection(CsvCollection::Audio, withoutTwo, CsvImportMode::Replace).error, "");
  EXPECT_EQ(Export(CsvCollection::Audio), withoutTwo);
}

TEST_F(CsvTransfer, AnExportGoesToAnyWritableTarget) {
  dir.write("VIDEOFLE.TLD", Bytes(std::vector<VideoRecord>{Video("Kept")}));
  const std::string csv = Export(CsvCollection::Video);
  // Runs one command and returns its status with what went to out; the error text comes back
  // through the second argument, overwritten on each call.
  const auto exported = [](const std::vector<std::string>& args, std::string& err) {
    std::ostringstream out, errors;
    const std::optional<int> status = RunCommandLine(args, out, errors);
    err = errors.str();
    return std::make_pair(status, out.str());
  };
  std::string err;
  // A dash as the target sends the CSV to out with nothing added, so it equals the export byte for
  // byte.
  EXPECT_EQ(exported({"--export", "video", "-"}, err), std::make_pair(std::optional<int>(0), csv));
  EXPECT_EQ(exported({"--export", "video", "/dev/null"}, err).first, 0) << err;

  // A FIFO and a pipe: what the reader on the other end gets.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The pipe is reached by a path through /proc/self/fd, so the export has to open and write
  // something that is not a regular file and cannot be renamed over.
  for (const std::string& target :
       {std::string("fifo"), "/proc/self/fd/" + std::to_string(pipeEnds[1])}) {
    std::string got;
    // The reader needs its own thread: opening a FIFO for writing waits until someone opens it for
    // reading, so without one the export would hang. It reads until read returns 0, which happens
    // once no write end is open.
    std::thread reader([&] {
      const int fd = target == "fifo" ? ::open("fifo", O_RDONLY) : pipeEnds[0];
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(n));
      ::close(fd);
    });
    EXPECT_EQ(exported({"--export", "video", target}, err).first, 0) << target << ": " << err;
    // The test holds a write end of the pipe itself. Left open, it would keep the reader waiting
    // for more and the join below would never return. The FIFO has no such extra end.
    if (target != "fifo") ::close(pipeEnds[1]);
    // The thread fills got without a lock, so it may be compared only after the join.
    reader.join();
    EXPECT_EQ(got, csv) << target;
  }

  // A directory can be neither written nor read as a CSV file; both directions give status 1 and
  // name the target with the system's reason.
  fs::create_directory("folder");
  EXPECT_EQ(exported({"--export", "video", "folder"}, err).first, 1);
  EXPECT_NE(err.find("folder: Is a directory"), std::string::npos) << err;
  EXPECT_EQ(exported({"--import", "video", "folder"}, err).first, 1);
  EXPECT_NE(err.find("folder: Is a directory"), std::string::npos) << err;
}

// A child process offers a million rows of 43 bytes, about 43 MB, through a pipe. The import
// should stop at the first record that does not fit, and the child's exit status tells whether it
// was left with rows to write.
TEST_F(CsvTransfer, AHugeFileIsRefusedAtItsFirstRowPastCapacityWithoutReadingTheRest) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  // The child closes its own copy of the read end, or the pipe would still have a reader after the
  // import stopped and its write would block for good. It leaves by _exit, so it does not run the
  // rest of the tests or the fixture's cleanup.
  if (writer == 0) {
    ::close(ends[0]);
    std::string rows = kVideoHeader;
    for (int i = 0; i < 1000000; ++i) {
      rows += "Title,,,,,,,,,,1984,95,,,,,0,0,0,,,0,,0,0\r\n";
      // Rows are gathered into blocks of a little over 60000 bytes, so there is one write for many
      // rows.
      if (rows.size() > 60000) {
        if (::write(ends[1], rows.data(), rows.size()) != static_cast<ssize_t>(rows.size()))
          ::_exit(3);  // the reader is gone
        rows.clear();
      }
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  // The import is given the open descriptor in place of a text and reads from it as it goes.
  const CsvImport r = ImportCollection(CsvCollection::Video, CsvInput{.fd = ends[0]});
  ::close(ends[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  // The header is row 1 and records 1 to 200 are rows 2 to 201, so the record that does not fit is
  // in row 202.
  EXPECT_EQ(r.error, "row 202, the collection is full: it holds at most 200 records");
  // Exit status 0 means that the child got through its loop. With the read end closed its write
  // fails, and it is either ended by SIGPIPE or leaves with 3.
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the whole file was read";
  EXPECT_FALSE(fs::exists(dir.path() / "VIDEOFLE.TLD"));
}

TEST_F(CsvTransfer, AReadOnlyDataFileIsNotReplacedByAnImport) {
  const std::string kept = Bytes(std::vector<VideoRecord>{Video("Kept")});
  dir.write("VIDEOFLE.TLD", kept);
  dir.write("more.csv", kVideoHeader + "More,,,,,,,,,,1984,95,,,,,0,0,0,,,0,,0,0\r\n");
  // The file may be read but not written. The directory is opened to all below, so that the file's
  // own mode is what stands against the import.
  ASSERT_EQ(::chmod("VIDEOFLE.TLD", 0444), 0);
  // As a user the file's mode binds (root's writes ignore it, as the screen's do).
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  // The user is changed in a child process because giving up root cannot be undone, and the tests
  // after this one share the parent. A failed expectation in the child would not reach the
  // parent's results, so the outcome travels as an exit status.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit status 9 marks a failed change of user, apart from 1 for an import that did not behave
    // as expected. A run that is not root skips the change.
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(9);
    std::ostringstream out, err;
    const std::optional<int> status = RunCommandLine({"--import", "video", "more.csv"}, out, err);
    const bool said = err.str().find("Permission denied; nothing was imported") != std::string::npos;
    ::_exit(status == 1 && said ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), kept);
}

// The state is that of a save stopped midway: temp.dat holds the new albums, tempdone.dat is there
// as its mark, and the old album file is still in place. The exports must show album 4 from
// temp.dat and not album 3, and the mark must be gone afterwards.
TEST_F(CsvTransfer, AnInterruptedAudioFileSaveIsCompletedBeforeTheExport) {
  dir.write("AUDIOFLE.TLD", Bytes(std::vector<AudioRecord>{Album("Old", 3)}));
  dir.write("AUDIOSNG.TLD", Bytes(std::vector<SongRecord>{Song(4, 1, 1, "New song")}));
  dir.write("temp.dat", Bytes(std::vector<AudioRecord>{Album("New", 4)}));
  dir.write("tempdone.dat", "1");
  EXPECT_EQ(Export(CsvCollection::Songs), kSongHeader + "1,1,New song,03:25,4\r\n");
  EXPECT_EQ(Export(CsvCollection::Audio), kAudioHeader + "New,,,,,,,,,,4\r\n");
  EXPECT_FALSE(fs::exists(dir.path() / "tempdone.dat"));
}

// With 199 records stored, row 2 would be the 200th and fit, but row 3 would be the 201st. The
// whole file is refused, so the size stays at 199 records; the same row sent alone then fills the
// last place.
TEST_F(CsvTransfer, TheRowPastCapacityIsRefused) {
  dir.write("VIDEOFLE.TLD", Bytes(std::vector<VideoRecord>(199, Video("Old"))));
  const std::string row = "New,,,,,,,,,,0,0,,,,,0,0,0,,,0,,0,0\r\n";
  const CsvImport r = ImportCollection(CsvCollection::Video, kVideoHeader + row + row);
  EXPECT_EQ(r.error, "row 3, the collection is full: it holds at most 200 records");
  EXPECT_EQ(dir.read("VIDEOFLE.TLD").size(), 199 * sizeof(VideoRecord));
  EXPECT_EQ(ImportCollection(CsvCollection::Video, kVideoHeader + row).added, 1);
  EXPECT_EQ(dir.read("VIDEOFLE.TLD").size(), 200 * sizeof(VideoRecord));
}

// Compares CSV with CSV and not the stored bytes, which may differ: texts left as zero bytes here
// come back from an import as blanks. The values include quotes, commas, a negative cost and
// characters outside ASCII.
TEST_F(CsvTransfer, RoundTripIntoAnEmptyDirectoryGivesTheSameCsv) {
  VideoRecord v = Video("Les Mis\x82rables, \"live\"");
  Put(v.star1, "\x9B\x9C\x9D \xE1");  // cent, pound, yen, sharp s
  v.year = 2012;
  v.myRating = 1;
  v.surroundSound = 1;
  dir.write("VIDEOFLE.TLD", Bytes(std::vector<VideoRecord>{v, Video("Second")}));
  AudioRecord a = Album("K\x94nig", 7);  // o umlaut
  a.format = 4;
  // The second album has number 0, which an album may have although a song may not refer to it.
  dir.write("AUDIOFLE.TLD", Bytes(std::vector<AudioRecord>{a, Album("No songs", 0)}));
  dir.write("AUDIOSNG.TLD",
            Bytes(std::vector<SongRecord>{Song(7, 1, 1, "Eins, zwei"), Song(7, 2, 1, "Drei")}));
  InventoryRecord item{};
  Put(item.item, "Desk \"oak\"");
  item.quantity = 1;
  item.cost = -250;
  dir.write("INVENTRY.TLD", Bytes(std::vector<InventoryRecord>{item}));

  // Audio comes before Songs because the second loop imports in this order, and a song is refused
  // unless its album is already stored.
  const CsvCollection order[] = {CsvCollection::Video, CsvCollection::Audio, CsvCollection::Songs,
                                 CsvCollection::Inventory};
  std::vector<std::string> first;
  for (CsvCollection c : order) first.push_back(Export(c));

  // From here on this directory is the one the imports and exports work in, so the first set of
  // files plays no further part.
  TempDir empty;
  for (std::size_t i = 0; i < 4; ++i) {
    const CsvImport r = ImportCollection(order[i], first[i]);
    EXPECT_EQ(r.error, "") << first[i];
    EXPECT_GT(r.added, 0) << first[i];
  }
  // A loop of its own, so the exports are compared after all four imports, and one that disturbed
  // another collection's file would show.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Export(order[i]), first[i]);
}

// The cases run in order and build on each other: the second writes a:out.csv, which a later one
// imports. Status 2 stands for a wrong command line, 1 for a command that could not be carried
// out, and nullopt for an argument left to the screen program.
TEST_F(CsvTransfer, CommandLineWritesTheFileOrSaysWhatIsWrong) {
  dir.write("VIDEOFLE.TLD", Bytes(std::vector<VideoRecord>{Video("Kept")}));
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    std::string out, err;
  } cases[] = {
      {{"--export", "video"}, 0, "Kept", ""},
      {{"--export", "video", "a:out.csv"}, 0, "", ""},  // a file of that name, not drive A:
      {{"--export", "films"}, 2, "", "--export needs video, audio, songs or inventory"},
      {{"--export", "video", "VIDEOFLE.TLD"}, 1, "", "VIDEOFLE.TLD: That is a data file. Nothing was exported."},
      {{"--import", "video"}, 2, "", "--import needs"},
      {{"--import", "video", "missing.csv"}, 1, "", "missing.csv: No such file or directory"},
      {{"--import", "video", "a:out.csv"}, 1, "",
       "a:out.csv: row 2, field title: empty, and video records without it are not kept"
       "; nothing was imported"},
      {{"/M"}, std::nullopt, "", ""},  // the screen program's argument, as always
      {{"--exprot"}, 2, "", "tally: --exprot is not an option"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(c.args, out, err), c.status) << c.args[0];
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    // After the export case the file is compared with a direct export and then overwritten, so the
    // later import of the same name has a row to refuse.
    if (c.args.size() == 3 && c.args[2] == "a:out.csv" && c.args[0] == "--export") {
      EXPECT_EQ(dir.read("a:out.csv"), Export(CsvCollection::Video));
      // Make the file unimportable for the next case: a row without its title.
      dir.write("a:out.csv", kVideoHeader + ",,,,,,,,,,0,0,,,,,0,0,0,,,0,,0,0\r\n");
    }
  }
  // Neither the export aimed at the data file nor the refused imports may have changed the stored
  // record.
  EXPECT_EQ(dir.read("VIDEOFLE.TLD"), Bytes(std::vector<VideoRecord>{Video("Kept")}));
}

}  // namespace
}  // namespace tally
