/*
 * Turns video records into text lines and feeds them to shared paging code, as a report of several
 * lines a record or a list of one. The Write functions give WritePages their page rules and three
 * callbacks: the header, the lines of a slot and the group break. ShowVideoReportOnScreen reuses
 * the report's builders with their screen flag set. Nothing here sorts, so the table must already
 * be in the order of the key passed in, which only picks the heading and the group breaks.
 */
#include "video/video_layouts.h"

#include "collection/paged_report.h"
#include "collection/report_text.h"
#include "collection/screen_report.h"
#include "fields/field_text.h"
#include "output/report_channel.h"
#include "video/video_choices.h"
#include "video/video_tables.h"

namespace tally {

namespace {

#define VIDEO_TEXT(r, name) FieldText(&(r), TALLY_FIELD_REF(VideoRecord, name))
// The printed report writes these fields as blanks when they are empty
// (their first byte above a blank is none, or a control byte).
#define VIDEO_PRINTED(r, name, screen) PrintedText(&(r), TALLY_FIELD_REF(VideoRecord, name), screen)

constexpr int kReportRecordsPerPage = 8;

// Eight records of seven lines and a two-line header make 58 lines a page, so a line added to
// either builder changes the page length.
constexpr PageRules kVideoReportPages{.entriesPerPage = kReportRecordsPerPage,
                                      .pageEnd = PageEnd::Full,
                                      .escPoll = EscPoll::AfterEntry};
constexpr PageRules kVideoListPages{.pageLines = 58,
                                    .pageEnd = PageEnd::Short,
                                    .groupGap = GroupGap::GapLine,
                                    .gapAfterPageEnd = false,
                                    .escPoll = EscPoll::AfterEntry};

const std::string kReportMargin(5, ' ');
const std::string kListMargin(3, ' ');

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string SortKeyName(int key) { return Padded(ChoiceText(VideoSortKeys(), key), 11); }

// An empty company, 20 wide, prints as 20 blanks; the screen view takes FieldText's answer even
// for an empty field.
std::string PrintedText(const VideoRecord* r, const FieldRef& field, bool screen) {
  if (screen || FieldIsFilled(r, field)) return FieldText(r, field);
  return std::string(static_cast<std::size_t>(field.width), ' ');
}

const VideoRecord& RecordAt(const RecordTable& table, int slot) {
  return SlotAs<VideoRecord>(table, slot);
}

}  // namespace

std::vector<std::string> VideoReportRecordLines(const VideoRecord& r, bool screen) {
  const std::string& m = kReportMargin;
  std::vector<std::string> lines;
  // Choice texts are padded in their lists, so they are trimmed to leave no gaps before the
  // slashes. The owner rating ends the line and is left untrimmed.
  lines.push_back(m + VIDEO_TEXT(r, title) + m + NumberText(r.year) + "/" +
                  Trimmed(ChoiceText(VideoTapeFormats(), r.format)) + "/" +
                  Trimmed(ChoiceText(VideoIndustryRatings(), r.industryRating)) + "/" +
                  Trimmed(ChoiceText(VideoColours(), r.colorMode)) + "/" +
                  Trimmed(ChoiceText(VideoSounds(), r.soundMode)) + "/" +
                  (r.closedCaption == 1 ? "CC/" : "") + ChoiceText(VideoOwnerRatings(), r.myRating));
  const char* prod = screen ? " Prod: " : "  Prod: ";
  const char* dir = screen ? " Dir: " : "  Dir: ";
  lines.push_back(m + VIDEO_PRINTED(r, company, screen) + prod + VIDEO_PRINTED(r, producer, screen) + dir +
                  VIDEO_PRINTED(r, director, screen));
  lines.push_back(m + "Starring: " + VIDEO_TEXT(r, star1) + " " + VIDEO_TEXT(r, star2) + " " +
                  VIDEO_TEXT(r, star3));
  // Three margins make 15 blanks, as wide as one margin plus "Starring: ", so the fourth star
  // stands under the first.
  lines.push_back(m + m + m + VIDEO_TEXT(r, star4) + " " + VIDEO_TEXT(r, star5) + " " +
                  VIDEO_TEXT(r, star6));
  lines.push_back("    " + NumberText(r.minutes) + " Minutes  " + VIDEO_TEXT(r, category) + "  " +
                  (r.surroundSound == 1 ? "Surround Sound" : "") + "  " +
                  (r.noiseReduction == 1 ? "Noise Reduction" : ""));
  lines.push_back(m + "Tape #" + NumberText(r.tapeNumber) + "   Rec Speed: " +
                  VIDEO_PRINTED(r, recordingSpeed, screen) + "   Counter Start:" + NumberText(r.counterStartA) +
                  "   :" + NumberText(r.counterStartB));
  lines.push_back(m + std::string(screen ? 70 : 72, '-'));
  return lines;
}

std::vector<std::string> VideoReportHeader(int sortKey, int page, bool screen) {
  const std::string& m = kReportMargin;
  return {m + "ZevavOdor Report Sorted by: " + SortKeyName(sortKey) + (screen ? "  Page" : "   Page") +
              NumberText(page) + "   " + ReportDateText() + (screen ? "  " : "   ") + ReportTimeText(),
          m + std::string(screen ? 70 : 72, '-')};
}

// The column heads must match VideoListLine's widths: title 25 + 1, star 20 + 1, category 15 + 1,
// rating 5 + 1 and "Tape" 4 give 26 + 21 + 16 + 6 + 4 = 73, the length of both rules.
std::vector<std::string> VideoListHeader(int sortKey, int page) {
  const std::string& m = kListMargin;
  return {m + "ZevavOdor List  Sorted by: " + SortKeyName(sortKey) + "     Page" + NumberText(page) +
              "   " + ReportDateText() + "   " + ReportTimeText(),
          m + std::string(73, '-'),
          m + "Title" + std::string(21, ' ') + "Starring" + std::string(13, ' ') + "Category" +
              std::string(8, ' ') + "Rated " + "Tape",
          m + std::string(73, '=')};
}

std::string VideoListLine(const VideoRecord& r) {
  const bool star = FieldIsFilled(r.star1, sizeof r.star1);
  const bool category = FieldIsFilled(r.category, sizeof r.category);
  // Runs of 21 and 16 blanks stand in for an empty star or category and its separator, so the
  // later columns stay in line. The title gets no such check, as a stored record has one.
  return kListMargin + VIDEO_TEXT(r, title) + " " +
         (star ? VIDEO_TEXT(r, star1) + " " : std::string(21, ' ')) +
         (category ? VIDEO_TEXT(r, category) + " " : std::string(16, ' ')) +
         ChoiceText(VideoIndustryRatings(), r.industryRating) + " " + RightAligned(r.tapeNumber, 3);
}

// A group starts where the key rises from one record to the next, which relies on ascending order.
// Titles group by first letter only: "Alien" and "Amadeus" stay together, "Batman" starts a new
// group. Keys without a case form no groups.
bool VideoListNewGroup(const VideoRecord& r, const VideoRecord& next, int sortKey) {
  switch (sortKey) {
    case video_key::Title:
      // Compared unsigned, so code page 437 letters above 127 rank after the ASCII ones even where
      // char is signed.
      return static_cast<unsigned char>(next.title[0]) > static_cast<unsigned char>(r.title[0]);
    case video_key::Star: return CompareFieldText(next.star1, r.star1, sizeof r.star1) > 0;
    case video_key::Category: return CompareFieldText(next.category, r.category, sizeof r.category) > 0;
    case video_key::IndustryRating: return r.industryRating < next.industryRating;
    case video_key::TapeNumber: return r.tapeNumber < next.tapeNumber;
    default: return false;
  }
}

void WriteVideoReport(const RecordTable& table, int sortKey, int copies) {
  WritePages(
      kVideoReportPages, table.count, copies, [&](int page) { return VideoReportHeader(sortKey, page, false); },
      [&](int slot) { return VideoReportRecordLines(RecordAt(table, slot), false); }, [](int) { return false; });
}

void WriteVideoList(const RecordTable& table, int sortKey, int copies) {
  // The group callback reads slot + 1, so it may be called only for a slot that has a successor.
  WritePages(
      kVideoListPages, table.count, copies, [&](int page) { return VideoListHeader(sortKey, page); },
      [&](int slot) { return std::vector<std::string>{VideoListLine(RecordAt(table, slot))}; },
      [&](int slot) { return VideoListNewGroup(RecordAt(table, slot), RecordAt(table, slot + 1), sortKey); });
}

void ShowVideoReportOnScreen(const RecordTable& table, int sortKey) {
  ShowReportOnScreen(
      table, kReportRecordsPerPage, [&](int page) { return VideoReportHeader(sortKey, page, true); },
      [&](int slot) { return VideoReportRecordLines(RecordAt(table, slot), true); });
}

#undef VIDEO_TEXT
#undef VIDEO_PRINTED

}  // namespace tally
