/*
 * Turns stored records into plain-text summaries with right-aligned figures and bars. Each summary
 * first keeps only the records its stored-record test accepts, then groups and counts them, and
 * lays the groups out under a dated heading. Texts stay in code page 437 while they are grouped
 * and sorted and are converted only when a line is printed, so that one byte still means one
 * column when widths are worked out. Bars are scaled to the largest value of their own table.
 */
#include "shell/value_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "audio/audio_choices.h"
#include "audio/audio_columns.h"
#include "audio/play_time.h"
#include "inventory/inventory_columns.h"
#include "ui/terminal/cp437.h"
#include "video/video_choices.h"
#include "video/video_columns.h"

namespace tally {
namespace {

constexpr std::size_t kNameWidth = 20;
constexpr const char* kNone = "(none)";

// A stored text without its trailing blanks, zero bytes as blanks.
std::string FieldKey(const char* field, std::size_t width) {
  // The field is read by its width, since it need not end in a zero byte. Zeros become blanks
  // before the trimming, so "Attic" filled up with zeros and "Attic" filled up with blanks give
  // the same key.
  std::string text(field, width);
  std::replace(text.begin(), text.end(), '\0', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Code page 437 as the style writes text, padded to `width` columns (never
// cut); a control byte a field holds is a blank, as the reports print it.
std::string Shown(const std::string& cp437, std::size_t width, const SummaryStyle& style) {
  std::string text;
  for (const char c : cp437) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x20) text += ' ';
    else if (style.utf8) AppendUtf8(text, Cp437ToUnicode(b));
    else text += Cp437ToAscii(b);
  }
  // The padding is counted from the code page 437 text, one byte to a column; the converted text
  // can be longer in bytes, as an accented letter takes two in UTF-8.
  if (cp437.size() < width) text.append(width - cp437.size(), ' ');
  return text;
}

// Counts bytes as columns, so it suits only ASCII such as figures and headings. A longer text is
// kept whole and pushes the rest of its line to the right.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// As the reports write an amount: a dollar sign directly before the first
// digit, a minus sign before the dollar sign.
std::string Money(long long value) {
  // Negating as unsigned also works for the smallest long long, whose positive counterpart does
  // not fit the signed type. -250 gives "-$250".
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return (value < 0 ? "-$" : "$") + std::to_string(magnitude);
}

}  // namespace

// The bar's length is value / largest of kSummaryBarColumns, counted in eighths of a column for
// UTF-8 and in whole columns for ASCII. A positive value gets at least one step, so a tiny share
// still shows; zero, a negative value or no positive largest gives no bar.
std::string SummaryBar(long long value, long long largest, bool utf8) {
  if (value <= 0 || largest <= 0) return "";
  const int steps = utf8 ? 8 : 1;
  const auto length = std::max<long long>(
      1, std::llround(static_cast<double>(value) / static_cast<double>(largest) * kSummaryBarColumns * steps));
  if (!utf8) return std::string(static_cast<std::size_t>(length), '#');
  std::string bar;
  // A length of 19 eighths gives 19 / 8 = 2 full blocks, and the remaining 3 add U+2588 + 5 =
  // U+258D, three eighths of a column.
  for (long long i = 0; i < length / 8; ++i) AppendUtf8(bar, U'\u2588');
  // U+2589 is seven eighths of a column, U+258F one.
  if (length % 8 != 0) AppendUtf8(bar, static_cast<char32_t>(U'\u2588' + (8 - length % 8)));
  return bar;
}

namespace {

std::string Bar(long long value, long long largest, const SummaryStyle& style) {
  return SummaryBar(value, largest, style.utf8);
}

// The title at the left, the date at the right of 78 columns.
std::string Heading(const std::string& title, const SummaryStyle& style) {
  const std::size_t used = title.size() + style.date.size();
  // A 22-character title with an 8-character date gets 78 - 30 = 48 blanks between them. At least
  // one blank stays when the two are too long for the line.
  return title + std::string(used < 78 ? 78 - used : 1, ' ') + style.date + "\n\n";
}

// One table of counts: a name, a count and its bar, in the order given.
struct Count {
  std::string name;  // code page 437
  long long count;
};

// The largest count is sought first, as each bar needs it. Name, gap and count take 20 + 2 + 6 =
// 28 columns, so bars start at column 31 unless a name or count is too wide. An empty row list
// still prints the heading and the rule, and the table ends with an empty line that callers remove
// after their last one.
std::string CountTable(const std::string& title, const std::vector<Count>& rows, const SummaryStyle& style) {
  long long largest = 0;
  for (const Count& r : rows) largest = std::max(largest, r.count);
  std::string out = Shown(title, kNameWidth, style) + "  " + Right("Count", 6) + "\n" +
                    std::string(kNameWidth, '-') + "  " + std::string(6, '-') + "\n";
  for (const Count& r : rows) {
    std::string line = Shown(r.name, kNameWidth, style) + "  " + Right(std::to_string(r.count), 6);
    const std::string bar = Bar(r.count, largest, style);
    if (!bar.empty()) line += "  " + bar;
    out += line + "\n";
  }
  return out + "\n";
}

// The counts of a choice field in the list's order, nothing chosen last;
// only what occurs.
// (A field of a packed record is read by a function: a member pointer
// would read it as if it were aligned.)
template <class Record, class Field>
std::vector<Count> ByChoice(std::span<const Record> records, Field field, const ChoiceList& list) {
  // Keyed by the stored position, so values outside the list are counted too instead of being
  // lost. With a list of 3 choices, stored values 2, 2, 0 and 7 give 2 for the second choice and 2
  // for "(none)".
  std::map<int, long long> counts;
  for (const Record& r : records) ++counts[field(r)];
  std::vector<Count> rows;
  for (int position = 1; position <= ChoiceCount(list); ++position)
    if (counts.count(position) != 0) {
      const std::string& text = ChoiceText(list, position);
      rows.push_back({FieldKey(text.data(), text.size()), counts[position]});
    }
  long long other = 0;
  for (const auto& [position, n] : counts)
    if (position < 1 || position > ChoiceCount(list)) other += n;
  if (other > 0) rows.push_back({kNone, other});
  return rows;
}

// The counts of a text field, the most frequent first, then by name; the
// empty text last, as "(none)".
std::vector<Count> ByText(const std::vector<std::string>& keys) {
  std::map<std::string, long long> counts;
  long long none = 0;
  for (const std::string& k : keys) {
    if (k.empty()) ++none;
    else ++counts[k];
  }
  std::vector<Count> rows;
  for (const auto& [name, n] : counts) rows.push_back({name, n});
  // The map delivers the names in byte order and the stable sort keeps that order among equal
  // counts: Drama 3, Action 5 and Comedy 3 come out as Action, Comedy, Drama. The empty texts are
  // added after the sort, so they stay last however many they are.
  std::stable_sort(rows.begin(), rows.end(), [](const Count& a, const Count& b) { return a.count > b.count; });
  if (none > 0) rows.push_back({kNone, none});
  return rows;
}

// Copies the accepted records, in their order, into a vector of its own. The caller must keep that
// vector while a span refers to it.
template <class Record>
std::vector<Record> Stored(std::span<const Record> records, bool (*stored)(const Record&)) {
  std::vector<Record> kept;
  for (const Record& r : records)
    if (stored(r)) kept.push_back(r);
  return kept;
}

}  // namespace

// Groups the stored items by location and prints the locations with the highest cost first,
// followed by a total. Both the total and the scale of the bars come from a pass over the finished
// groups, before the first row is printed.
std::string InventorySummary(std::span<const InventoryRecord> records, const SummaryStyle& style) {
  struct Location {
    std::string name;
    long long items = 0;
    long long quantity = 0;
    long long cost = 0;
  };
  const std::vector<InventoryRecord> items = Stored(records, IsStoredInventoryItem);
  std::map<std::string, Location> byName;
  long long withoutCost = 0;
  for (const InventoryRecord& item : items) {
    const std::string key = FieldKey(item.location, sizeof item.location);
    Location& l = byName[key];
    // Only the shown name is replaced; the group keeps its empty key, so a location really typed
    // as "(no location)" has a row of its own.
    l.name = key.empty() ? "(no location)" : key;
    ++l.items;
    l.quantity += item.quantity;
    // The cost is added as stored, not multiplied by the quantity: an item with quantity 3 and
    // cost 20 adds 20.
    l.cost += item.cost;
    if (item.cost == 0) ++withoutCost;
  }
  std::vector<Location> locations;
  for (const auto& [key, l] : byName) locations.push_back(l);
  // Equal costs keep the map's order by name. The group without a location is sorted by its cost
  // like the others, not moved to the end.
  std::stable_sort(locations.begin(), locations.end(),
                   [](const Location& a, const Location& b) { return a.cost > b.cost; });

  Location total;
  long long largest = 0;
  for (const Location& l : locations) {
    total.items += l.items;
    total.quantity += l.quantity;
    total.cost += l.cost;
    largest = std::max(largest, l.cost);
  }
  // The name is passed separately because the total has none of its own. The widths must match
  // those of the rule and the column headings below.
  auto row = [&](const Location& l, const std::string& name) {
    return Shown(name, kNameWidth, style) + "  " + Right(std::to_string(l.items), 5) + "  " +
           Right(std::to_string(l.quantity), 8) + "  " + Right(Money(l.cost), 10);
  };
  const std::string rule = std::string(kNameWidth, '-') + "  " + std::string(5, '-') + "  " +
                           std::string(8, '-') + "  " + std::string(10, '-') + "\n";

  std::string out = Heading("Home Inventory Summary", style);
  out += Shown("Location", kNameWidth, style) + "  " + Right("Items", 5) + "  " + Right("Quantity", 8) + "  " +
         Right("Cost", 10) + "\n" + rule;
  for (const Location& l : locations) {
    std::string line = row(l, l.name);
    const std::string bar = Bar(l.cost, largest, style);
    if (!bar.empty()) line += "  " + bar;
    out += line + "\n";
  }
  out += rule + row(total, "Total") + "\n\n";
  out += "Items without a cost: " + std::to_string(withoutCost) + "\n";
  return out;
}

std::string VideoSummary(std::span<const VideoRecord> records, const SummaryStyle& style) {
  const std::vector<VideoRecord> videos = Stored(records, IsStoredVideo);
  std::vector<std::string> categories;
  for (const VideoRecord& v : videos) categories.push_back(FieldKey(v.category, sizeof v.category));
  // ByChoice cannot deduce its record type from a vector, so it is given a span; the vector has to
  // live as long as the span is used.
  const std::span<const VideoRecord> all(videos);
  std::string out = Heading("ZevavOdor Summary", style);
  out += "Recordings: " + std::to_string(videos.size()) + "\n\n";
  // The category is free text here, so its rows are ordered by frequency; the three tables after
  // it follow their choice lists.
  out += CountTable("Category", ByText(categories), style);
  out += CountTable("Format", ByChoice(all, [](const VideoRecord& v) { return v.format; }, VideoTapeFormats()), style);
  out += CountTable("Rated", ByChoice(all, [](const VideoRecord& v) { return v.industryRating; }, VideoIndustryRatings()), style);
  out += CountTable("My rating", ByChoice(all, [](const VideoRecord& v) { return v.myRating; }, VideoOwnerRatings()), style);
  out.pop_back();  // no empty line after the last table
  return out;
}

std::string AudioSummary(std::span<const AudioRecord> albumRecords, std::span<const SongRecord> songRecords,
                         const SummaryStyle& style) {
  const std::vector<AudioRecord> albums = Stored(albumRecords, IsStoredAlbum);
  const std::vector<SongRecord> songs = Stored(songRecords, IsStoredSong);
  PlayTime total;
  // Adds up every stored song, whether or not its album is among those counted.
  for (const SongRecord& s : songs) AddPlayTime(total, SongPlayTime(s));
  char time[32];
  // Minutes and seconds take two digits and hours as many as they need: 12 hours, 5 minutes and 9
  // seconds print as 12:05:09.
  std::snprintf(time, sizeof time, "%d:%02d:%02d", total.hours, total.minutes, total.seconds);

  const std::span<const AudioRecord> all(albums);
  std::string out = Heading("AudioFile Summary", style);
  out += "Albums: " + std::to_string(albums.size()) + "\n";
  out += "Songs: " + std::to_string(songs.size()) + "\n";
  out += std::string("Total playing time: ") + time + "\n\n";
  out += CountTable("Category", ByChoice(all, [](const AudioRecord& a) { return a.category; }, AudioCategories()), style);
  out += CountTable("Format", ByChoice(all, [](const AudioRecord& a) { return a.format; }, AudioFormats()), style);
  out += CountTable("Rating", ByChoice(all, [](const AudioRecord& a) { return a.rating; }, AudioRatings()), style);
  // Drops the empty line that CountTable puts after the last table.
  out.pop_back();
  return out;
}

}  // namespace tally
