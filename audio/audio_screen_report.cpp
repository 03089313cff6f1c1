// The full report on the screen, a screen at a time: the albums' lines, and
// their songs joined on lines as the printed report joins them.
#include <optional>
#include <string>

#include "audio/audio_choices.h"
#include "audio/audio_layouts.h"
#include "audio/audio_lists.h"
#include "audio/song_items.h"
#include "collection/report_text.h"
#include "collection/screen_report.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr int kScreenRuleWidth = 70;
// A song line starting below this row, or an album ending on it, waits for
// the next screen.
constexpr int kLastSongRow = 21;
// Songs are joined on a line until one would end past this column.
constexpr int kSongLineEnd = 75;
// A printed page's lines: past them the next screen starts a new page.
constexpr int kPageLines = 55;

// The shared view's row, and where on it the next song goes.
struct SongCursor {
  ScreenReportView view;
  int col = 1;
  bool fresh = true;  // nothing written since the screen was cleared
};

void Write(SongCursor& r, const std::string& text) {
  if (r.view.row <= 24) PrintAtDefault(r.view.row, r.col, text);
  r.col += static_cast<int>(text.size());
  r.fresh = false;
}

void EndLine(SongCursor& r) {
  if (r.col > 1) ++r.view.row;
  r.col = 1;
}

void Line(SongCursor& r, const std::string& text) {
  Write(r, text);
  EndLine(r);
}

// Enter clears the screen for more; false for Esc.
bool NextScreen(SongCursor& r) {
  if (!NextScreenReportScreen(r.view)) return false;
  r.col = 1;
  r.fresh = true;
  return true;
}

// False when the user pressed Esc.
bool ShowAlbums(SongCursor& r, bool withSongs) {
  const std::string margin(kReportMargin);
  int page = 1, pageLines = 0;
  bool newPage = true;
  for (int i = 1; i <= AlbumCount(); ++i) {
    const AudioRecord& album = AlbumAt(i);
    if (newPage) {
      Line(r, margin + "AudioFile Report Sorted by: " + ChoiceText(AudioSortKeys(), Shell().audioSortKey) +
                  "  Page" + NumberText(page) + "   " + ReportDateText() + "  " + ReportTimeText());
      pageLines = 1;
      newPage = false;
    }
    const auto lines = AlbumReportLines(album, true);
    Line(r, margin + std::string(kScreenRuleWidth, '-'));
    for (int l = 1; l < 4; ++l) Line(r, margin + lines[static_cast<std::size_t>(l)]);
    pageLines += 4;
    if (withSongs) {
      int side = 1;
      const SongRange songs = SongsOfAlbum(album.albumNumber);
      for (int s = songs.first; s < songs.first + songs.count; ++s) {
        const SongRecord& song = SongAt(s);
        if (song.side > side) {
          EndLine(r);
          side = song.side;
        }
        if (r.view.row > kLastSongRow) {
          pageLines += r.view.row;
          if (!NextScreen(r)) return false;
        }
        const std::string item = SongItem(song);
        if (r.col + static_cast<int>(item.size()) > kSongLineEnd || song.track == 1 || r.fresh || r.col == 1) {
          EndLine(r);
          Write(r, "    " + item);
        } else {
          Write(r, " *" + item);
        }
      }
      EndLine(r);
    }
    if (r.view.row >= kLastSongRow || pageLines > kPageLines) {
      pageLines += r.view.row;
      if (pageLines > kPageLines) {
        ++page;
        newPage = true;
      }
      if (!NextScreen(r)) return false;
    }
  }
  return true;
}

}  // namespace

void ShowAudioReportOnScreen() {
  const std::optional<bool> withSongs = AskListSongTitles();
  if (!withSongs) return;
  SongCursor r;
  if (!OpenScreenReport(r.view)) return;
  if (ShowAlbums(r, *withSongs)) WaitForEnterOrEsc();
  CloseScreenReport(r.view);
}

}  // namespace tally
