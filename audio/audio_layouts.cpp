// The layouts of AudioFile's printed report and lists.
#include "audio/audio_layouts.h"

#include <optional>
#include <string_view>
#include <vector>

#include "audio/audio_choices.h"
#include "audio/audio_lists.h"
#include "audio/audio_tables.h"
#include "audio/song_items.h"
#include "audio/song_rows.h"
#include "collection/paged_report.h"
#include "collection/report_text.h"
#include "fields/field_text.h"
#include "output/report_channel.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"

namespace tally {
namespace {

// One title list row: title 25, artist 25, category 11 and format 13, with three single blanks
// between them, make 77.
constexpr int kListRuleWidth = 77;
constexpr int kAlbumRuleWidth = 69;
// The full report ends a page after an album once it holds more than this
// many lines, and before a song line that would start past the next one.
constexpr int kAlbumPageLines = 53;
constexpr int kSongPageLines = 54;

// The lists' group gaps are empty lines, the next page's heading follows
// its page end at once; the song list polls Esc after the gap.
constexpr PageRules kTitleListPages{.pageLines = 57,
                                    .pageEnd = PageEnd::Short,
                                    .groupGap = GroupGap::EmptyLine,
                                    .gapAfterPageEnd = false,
                                    .headingAtPageEnd = true,
                                    .escPoll = EscPoll::AfterEntry};
constexpr PageRules kSongListPages{.pageLines = 57,
                                   .pageEnd = PageEnd::Short,
                                   .groupGap = GroupGap::EmptyLine,
                                   .gapAfterPageEnd = false,
                                   .headingAtPageEnd = true,
                                   .escPoll = EscPoll::AfterPageEnd};

std::string KeyName() { return ChoiceText(AudioSortKeys(), Shell().audioSortKey); }

std::string Header(std::string_view margin, std::string_view title, int page, std::string_view gapAfterPage) {
  return std::string(margin) + std::string(title) + NumberText(page) + std::string(gapAfterPage) + ReportDateText() +
         "   " + ReportTimeText();
}

std::string FullReportHeader(int page) {
  return Header(kReportMargin, "AudioFile Report Sorted by: " + KeyName() + "   Page", page, "   ");
}

// A list's page heading: title line, rules and column names.
std::vector<std::string> ListHeading(std::string_view margin, const std::string& title, int page,
                                     const std::string& columns) {
  const std::string m(margin);
  return {Header(margin, title + "   Page", page, "   "), m + std::string(kListRuleWidth, '='), m + columns,
          m + std::string(kListRuleWidth, '-')};
}

}  // namespace

// Pages are counted by hand here, not by WritePages: `lines` must go up with each line written,
// since both page tests go by it. Page number and count start afresh for each copy.
void WriteAudioFullReport(int copies, bool withSongs) {
  const std::string margin(kReportMargin);
  const std::string rule = margin + std::string(kAlbumRuleWidth, '-');
  for (int copy = 1; copy <= copies; ++copy) {
    int page = 1;
    int lines = 0;
    bool headerDue = true;
    for (int i = 1; i <= AlbumCount(); ++i) {
      const AudioRecord& album = AlbumAt(i);
      if (headerDue) {
        WriteReportLine(FullReportHeader(page));
        lines = 1;
        headerDue = false;
      }
      for (const std::string& line : AlbumReportLines(album)) WriteReportLine(margin + line);
      // Must equal the number of lines AlbumReportLines returns, or the page ends drift.
      lines += 4;
      if (withSongs) {
        WriteGroupGap();
        ++lines;
        // The song line being filled. Items gather here until one does not fit, a track 1 comes or
        // the side changes; the flush after the loop writes what is left.
        std::string pending;
        int side = 1;
        auto flush = [&] {
          if (pending.empty()) return;
          WriteReportLine(pending);
          pending.clear();
          ++lines;
        };
        // Relies on the song list being sorted by album, side and track. An album with number 0
        // gets an empty range, so the loop and the last flush write nothing.
        const SongRange songs = SongsOfAlbum(album.albumNumber);
        for (int s = songs.first; s < songs.first + songs.count; ++s) {
          const SongRecord& song = SongAt(s);
          const std::string item = SongItem(song);
          // Sides only rise within an album, so a larger one marks the change. With songs on sides
          // 1, 1 and 2, the third writes the line holding the first two, then a gap, before its
          // own line is begun.
          if (song.side > side) {
            // Written even when empty: an album's songs may start past side 1.
            WriteReportLine(pending);
            pending.clear();
            ++lines;
            side = song.side;
            WriteGroupGap();
            ++lines;
          }
          // The width test comes first, as it is the one place where a page can end inside an
          // album. After that, track 1 starts a line of its own even when there is room, and other
          // songs are joined with " *".
          if (!pending.empty() && pending.size() + item.size() > kSongLineWidth) {
            flush();
            // Tested after the flush, so the full line still belongs to the old page: at 54 lines
            // the next song line stays on it, at 55 a new page starts.
            if (lines > kSongPageLines) {
              WriteShortPageEnd();
              ++page;
              WriteReportLine("");
              WriteReportLine(FullReportHeader(page));
              WriteReportLine(rule);
              // The empty line, the heading and the rule just written.
              lines = 3;
            }
            // The item that did not fit opens the next line, whether or not the page changed.
            pending = "    " + item;
          } else if (pending.empty() || song.track == 1) {
            flush();
            pending = "    " + item;
          } else {
            pending += " *" + item;
          }
        }
        flush();
      }
      // Polled once per album, after its songs are flushed; Esc drops the remaining copies too.
      if (ReportEscPressed()) return;
      // The heading is only marked as due and is written when another album follows, so a page end
      // after the last album leaves no heading on an empty page.
      if (lines > kAlbumPageLines) {
        WriteShortPageEnd();
        ++page;
        headerDue = true;
      }
    }
  }
}

// WritePages does the paging and calls back for the heading, the lines of an entry and the group
// test. That test compares an album with the next one under the current sort key, so it may be
// called only for an album that has a follower.
void WriteAudioTitleList(int copies) {
  const std::string margin = "  ";
  const int key = Shell().audioSortKey;
  WritePages(
      kTitleListPages, AlbumCount(), copies,
      [&](int page) {
        return ListHeading(margin, "AudioFile Title List   Sorted by: " + KeyName(), page,
                           "Title" + std::string(21, ' ') + "Artist" + std::string(20, ' ') + "Category    Format");
      },
      [&](int i) {
        const AudioRecord& a = AlbumAt(i);
        return std::vector<std::string>{margin + StoredText(a.title, sizeof a.title, 25) + " " +
                                        StoredText(a.artist, sizeof a.artist, 25) + " " +
                                        ChoiceText(AudioCategories(), a.category) + " " +
                                        ChoiceText(AudioFormats(), a.format)};
      },
      [&](int i) { return StartsNewGroup(AlbumAt(i), AlbumAt(i + 1), key); });
}

void WriteAudioSongList(int copies) {
  const std::string margin = "   ";
  // Built once, before the first page, and used for all copies; the callbacks reach it by
  // reference, with rows counted from 1.
  const RecordTable rows = SongRowsByTitle();
  const auto row = [&](int i) -> const SongRow& { return SlotAs<SongRow>(rows, i); };
  WritePages(
      kSongListPages, rows.count, copies,
      [&](int page) {
        return ListHeading(margin, "AudioFile Song List   Sorted by: Title", page,
                           "Song Title" + std::string(16, ' ') + "Artist" + std::string(20, ' ') + "Title");
      },
      [&](int i) {
        const SongRow& r = row(i);
        return std::vector<std::string>{margin + StoredText(r.songTitle, sizeof r.songTitle) + " " +
                                        StoredText(r.artist, sizeof r.artist) + " " +
                                        StoredText(r.title, sizeof r.title)};
      },
      [&](int i) {
        // A gap comes where the first character rises, as from "A" to "B". The bytes are compared
        // unsigned because code page 437 has letters above 127: as signed values these would be
        // negative and sort below "Z", and their group would get no gap.
        return static_cast<unsigned char>(row(i + 1).songTitle[0]) > static_cast<unsigned char>(row(i).songTitle[0]);
      });
}

void PrintAudioTitleList() {
  RunReport(kTitleListRules, [](int copies) { WriteAudioTitleList(copies); });
}

void PrintAudioSongList() {
  RunReport(kSongListRules, [](int copies) { WriteAudioSongList(copies); });
}

// Cancel and Esc need a result of their own, as No still prints the report, only without songs.
std::optional<bool> AskListSongTitles() {
  switch (StandardDialog("List Song Titles?", "Yes", "Y", "No", "N", "Cancel", "C")) {
    case 1: return true;
    case 2: return false;
    default: return std::nullopt;
  }
}

// The two lists leave everything to RunReport; here choosing the output and writing to it are
// separate calls, so that the question about songs can come between them.
void PrintAudioFullReport() {
  ReportChoice choice;
  if (!ChooseReportOutput(kFullReportRules, choice)) return;
  // Asked before the output opens, so Cancel leaves an existing file and the
  // printer untouched.
  const std::optional<bool> withSongs = AskListSongTitles();
  // Tests whether there was an answer, not which one: No is a present false and goes on to the
  // report.
  if (!withSongs) return;
  WriteChosenReport(choice, [&](int copies) { WriteAudioFullReport(copies, *withSongs); });
}

}  // namespace tally
