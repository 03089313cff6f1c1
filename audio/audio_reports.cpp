// The layouts of AudioFile's printed report and lists.
#include "audio/audio_reports.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/album_order.h"
#include "audio/audio_choices.h"
#include "audio/audio_lists.h"
#include "audio/song_items.h"
#include "audio/song_rows.h"
#include "collection/report_text.h"
#include "fields/field_text.h"
#include "output/report_channel.h"
#include "shell/services/shell_state.h"
#include "shell/services/standard_dialog.h"

namespace tally {
namespace {

// Default names "AUDIOn.LST", "SONGn.LST", "AUDIOn.RPT"; a name typed
// without extension gets ".TLY".
const ReportRules kTitleRules{"AUDIO", 98, ".LST", ".TLY", false, true, nullptr};
const ReportRules kSongRules{"SONG", 98, ".LST", ".TLY", false, true, nullptr};
const ReportRules kReportRules{"AUDIO", 98, ".RPT", ".TLY", false, true, nullptr};

// Looked up afresh from the shell's current sort key for each heading, so the printed name follows
// the setting in force at that moment.
std::string KeyName() { return ChoiceText(AudioSortKeys(), Shell().audioSortKey); }

std::string Header(std::string_view margin, std::string_view title, int page, std::string_view gapAfterPage) {
  return std::string(margin) + std::string(title) + NumberText(page) + std::string(gapAfterPage) + ReportDateText() +
         "   " + ReportTimeText();
}

std::string FullReportHeader(int page) {
  return Header(kReportMargin, "AudioFile Report Sorted by: " + KeyName() + "   Page", page, "   ");
}

// A list's page heading: title line, rules and column names; its line count.
int WriteListHeading(std::string_view margin, const std::string& title, int page, const std::string& columns) {
  // A named string is needed because a string_view can't be joined to a string with +.
  const std::string m(margin);
  WriteReportLine(Header(margin, title + "   Page", page, "   "));
  WriteReportLine(m + std::string(77, '='));
  WriteReportLine(m + columns);
  WriteReportLine(m + std::string(77, '-'));
  // Callers start their line count from this value, so it has to match the four lines written
  // above.
  return 4;
}

}  // namespace

// Walks the albums once per copy and keeps its own count of lines to decide where pages end.
// Without songs a page holds 14 albums: the header counts 1 and each album 4, so 13 albums give
// 53, which still passes, and the 14th gives 57.
void WriteAudioFullReport(int copies, bool withSongs) {
  const std::string margin(kReportMargin);
  const std::string rule = margin + std::string(69, '-');
  for (int copy = 1; copy <= copies; ++copy) {
    int page = 1;
    int lines = 0;
    // The header waits for the next album. An empty list therefore prints nothing, and a page that
    // ends on the last album isn't followed by a bare header.
    bool headerDue = true;
    for (int i = 1; i <= AlbumCount(); ++i) {
      const AudioRecord& album = AlbumAt(i);
      if (headerDue) {
        WriteReportLine(FullReportHeader(page));
        lines = 1;
        headerDue = false;
      }
      for (const std::string& line : AlbumReportLines(album)) WriteReportLine(margin + line);
      // A fixed count, not the number of lines the loop wrote; it must change together with what
      // AlbumReportLines returns.
      lines += 4;
      if (withSongs) {
        WriteGroupGap();
        ++lines;
        // Holds the joined song line being built. It reaches the output only through flush, which
        // does nothing while it is empty.
        std::string pending;
        // Starting at 1 means that songs of side 1 follow the album's own gap without a second
        // one.
        int side = 1;
        auto flush = [&] {
          if (pending.empty()) return;
          WriteReportLine(pending);
          pending.clear();
          ++lines;
        };
        const SongRange songs = SongsOfAlbum(album.albumNumber);
        for (int s = songs.first; s < songs.first + songs.count; ++s) {
          const SongRecord& song = SongAt(s);
          const std::string item = SongItem(song);
          // Only a rising side number opens a new group. The line in progress goes out first, or
          // songs of the old side would land below the gap.
          if (song.side > side) {
            flush();
            side = song.side;
            WriteGroupGap();
            ++lines;
          }
          // The limit is tested against the pending text and the new item alone; the " *" joint is
          // not part of the sum.
          if (!pending.empty() && pending.size() + item.size() > kSongLineWidth) {
            flush();
            // Within an album a page can break only here, where a full line has just gone out. The
            // count is then 55 or more.
            if (lines > 54) {
              WriteShortPageEnd();
              ++page;
              WriteReportLine("");
              WriteReportLine(FullReportHeader(page));
              WriteReportLine(rule);
              // The blank line, the header and the rule just written.
              lines = 3;
            }
            pending = "    " + item;
          } else if (pending.empty() || song.track == 1) {
            // A track 1 starts its own line even when the previous one has room; with nothing
            // pending the flush has no effect.
            flush();
            pending = "    " + item;
          } else {
            pending += " *" + item;
          }
        }
        // The last line is still pending when the loop ends and would be lost without this.
        flush();
      }
      // Asked once per album, so an album's songs are finished first; the return drops the
      // remaining copies too.
      if (ReportEscPressed()) return;
      if (lines > 53) {
        WriteShortPageEnd();
        ++page;
        headerDue = true;
      }
    }
  }
}

void WriteAudioTitleList(int copies) {
  const std::string margin = "  ";
  const int key = Shell().audioSortKey;
  for (int copy = 1; copy <= copies; ++copy) {
    int page = 1;
    int lines = 0;
    bool headerDue = true;
    for (int i = 1; i <= AlbumCount(); ++i) {
      if (headerDue) {
        // The heading counts 4 lines, so a page without group gaps takes 53 albums before the
        // count reaches 57. Each caption is padded to 26 characters, the 25 of a column plus one
        // blank.
        lines = WriteListHeading(margin, "AudioFile Title List   Sorted by: " + KeyName(), page,
                                 "Title" + std::string(21, ' ') + "Artist" + std::string(20, ' ') + "Category    Format");
        headerDue = false;
      }
      const AudioRecord& a = AlbumAt(i);
      WriteReportLine(margin + StoredText(a.title, sizeof a.title, 25) + " " + StoredText(a.artist, sizeof a.artist, 25) +
                      " " + ChoiceText(AudioCategories(), a.category) + " " +
                      ChoiceText(AudioFormats(), a.format));
      if (ReportEscPressed()) return;
      // The test also counts the line just written. It uses >= because a gap can bring the count
      // to 57 by itself, and the next album then makes it 58.
      if (++lines >= 57) {
        WriteShortPageEnd();
        ++page;
        headerDue = true;
      } else if (i < AlbumCount() && StartsNewGroup(a, AlbumAt(i + 1), key)) {
        // Skipped at a page end, where the new heading already separates the groups, and after the
        // last album, which has no successor to compare.
        WriteReportLine("");
        ++lines;
      }
    }
  }
}

void WriteAudioSongList(int copies) {
  const std::string margin = "   ";
  // Built once for all copies. The span below only views these slots, so the table has to stay
  // alive until the function ends.
  const RecordTable rows = SongRowsByTitle();
  const std::span<const SongRow> entries = StoredSlots<SongRow>(rows);
  for (int copy = 1; copy <= copies; ++copy) {
    int page = 1;
    int lines = 0;
    bool headerDue = true;
    for (std::size_t e = 0; e < entries.size(); ++e) {
      if (headerDue) {
        lines = WriteListHeading(margin, "AudioFile Song List   Sorted by: Title", page,
                                 "Song Title" + std::string(16, ' ') + "Artist" + std::string(20, ' ') + "Title");
        headerDue = false;
      }
      const SongRow& entry = entries[e];
      WriteReportLine(margin + StoredText(entry.songTitle, sizeof entry.songTitle) + " " +
                      StoredText(entry.artist, sizeof entry.artist) + " " +
                      StoredText(entry.title, sizeof entry.title));
      if (++lines >= 57) {
        WriteShortPageEnd();
        ++page;
        headerDue = true;
      } else if (e + 1 < entries.size() &&
                 static_cast<unsigned char>(entries[e + 1].songTitle[0]) >
                     static_cast<unsigned char>(entry.songTitle[0])) {
        // Titles are grouped by their first byte, compared unsigned so that characters above 127
        // rank after the letters. Case counts: going from "A" (65) to "a" (97) also leaves a gap.
        WriteReportLine("");
        ++lines;
      }
      if (ReportEscPressed()) return;
    }
  }
}

void PrintAudioTitleList() {
  RunReport(kTitleRules, [](int copies) { WriteAudioTitleList(copies); });
}

void PrintAudioSongList() {
  RunReport(kSongRules, [](int copies) { WriteAudioSongList(copies); });
}

// Does its own dialog, open and close instead of using RunReport, because the question about songs
// has to come between the choice of output and its opening.
void PrintAudioFullReport() {
  ReportChoice choice;
  if (!RunReportOptionsDialog(kReportRules, choice)) return;
  // Destination 1 is the only one that needs the printer to be ready.
  if (choice.options.destination == 1 && !CheckPrinter()) return;
  // Asked before the output opens, so Cancel leaves an existing file and the
  // printer untouched.
  const int answer = StandardDialog("List Song Titles?", "Yes", "Y", "No", "N", "Cancel", "C");
  // 1 lists the songs and 2 leaves them out; any other answer ends here with nothing opened.
  if (answer != 1 && answer != 2) return;
  OpenReportOutput(choice);
  try {
    WriteAudioFullReport(choice.options.copies, answer == 1);
  } catch (...) {
    // A failure while writing gives up the output before the exception travels on to the caller.
    AbandonReportOutput();
    throw;
  }
  // Closes only an output that is still open when the writer returns, whether it finished or
  // stopped on Esc.
  if (ReportOutputOpen()) CloseReportOutput();
}

}  // namespace tally
