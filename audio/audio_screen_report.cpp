// The full report on the screen, a page at a time.
#include <string>

#include "audio/audio_lists.h"
#include "audio/audio_reports.h"
#include "audio/song_items.h"
#include "collection/collection_dialog.h"
#include "collection/report_text.h"
#include "shell/services/choice_lists.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {
namespace {

struct ScreenReport {
  int window = 0;
  int row = 1, col = 1;
  bool fresh = true;  // nothing written since the screen was cleared
};

void Footer() {
  PrintAt(25, 1, BarAttr(), std::string(80, ' '));
  PrintAt(25, 2, BarAttr(), "Esc=Cancel  Enter=Continue");
}

// Enter clears the screen for more; false for Esc.
bool WaitForMore(ScreenReport& r) {
  for (;;) {
    const int ev = GetEvent(0);
    if (ev == event::Esc) return false;
    if (ev == event::Enter) break;
  }
  ClearWindow(r.window);
  Footer();
  r.row = r.col = 1;
  r.fresh = true;
  return true;
}

void Write(ScreenReport& r, const std::string& text) {
  const ColourScheme& c = Shell().colours;
  PrintAt(r.row, r.col, MakeAttr(c.barBackground, c.barForeground), text);
  r.col += static_cast<int>(text.size());
  r.fresh = false;
}

void EndLine(ScreenReport& r) {
  if (r.col > 1) ++r.row;
  r.col = 1;
}

void Line(ScreenReport& r, const std::string& text) {
  Write(r, text);
  EndLine(r);
}

// False when the user pressed Esc.
bool ShowAlbums(ScreenReport& r, bool withSongs) {
  const std::string margin(kReportMargin);
  int page = 1, pageLines = 0;
  bool newPage = true;
  for (int i = 1; i <= AlbumCount(); ++i) {
    const AudioRecord& album = AlbumAt(i);
    if (newPage) {
      Line(r, margin + "AudioFile Report Sorted by: " + ChoiceText(AudioSortKeys(), Shell().audioSortKey) +
                  "  Page" + NumberText(page) + "   " + ReportDate() + "  " + ReportTime());
      pageLines = 1;
      newPage = false;
    }
    const auto lines = AlbumReportLines(album, true);
    Line(r, margin + std::string(70, '-'));
    for (int l = 1; l < 4; ++l) Line(r, margin + lines[static_cast<std::size_t>(l)]);
    pageLines += 4;
    if (withSongs) {
      int side = 1;
      const SongRange songs = SongsOfAlbum(album.albumNumber);
      for (int s = songs.first; s < songs.first + songs.count; ++s) {
        const SongRecord& song = Audio().songs[s];
        if (song.side > side) {
          EndLine(r);
          side = song.side;
        }
        if (r.row > 21) {
          pageLines += r.row;
          if (!WaitForMore(r)) return false;
        }
        const std::string item = SongItem(song);
        if (r.col + static_cast<int>(item.size()) > 75 || song.track == 1 || r.fresh || r.col == 1) {
          EndLine(r);
          Write(r, "    " + item);
        } else {
          Write(r, " *" + item);
        }
      }
      EndLine(r);
    }
    if (r.row >= 21 || pageLines > 55) {
      pageLines += r.row;
      if (pageLines > 55) {
        ++page;
        newPage = true;
      }
      if (!WaitForMore(r)) return false;
    }
  }
  return true;
}

}  // namespace

void ShowAudioReportOnScreen() {
  const int answer = CollectionDialog("List Song Titles?", "Yes", "Y", "No", "N", "Cancel", "C");
  if (answer != 1 && answer != 2) return;
  HideMouse();
  ScreenReport r;
  r.window = NextFreeWindow();
  if (r.window == 0) {
    ShowMouse();
    return;
  }
  const ColourScheme& c = Shell().colours;
  CreateWindow(r.window, 25, 80, MakeAttr(c.barBackground, c.barForeground), 0, 0, 0, 0);
  ClearWindow(r.window);
  ShowWindow(r.window, 1, 1, 25, 80);
  Footer();
  if (ShowAlbums(r, answer == 1)) {
    for (;;) {
      const int ev = GetEvent(0);
      if (ev == event::Esc || ev == event::Enter) break;
    }
  }
  CloseWindow(r.window);
  ShowMouse();
}

}  // namespace tally
