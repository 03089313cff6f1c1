/*
 * Shows one album's details in a panel and its songs in a scrolling window beside it.
 * SongListLines turns the album's songs into coloured pieces of text, line by line, with side
 * headings and playing times; ShowAlbumPanel keeps those lines in a SongListView and DrawSongLines
 * prints the part that starts at its top line. ShowSongList runs the event loop: arrows and scroll
 * events move the top line, while PgUp, PgDn, Home and End change the current album in the shared
 * audio lists, from which ShowAlbumPanel then reads it.
 */
#include "audio/song_list_display.h"

#include <algorithm>

#include "audio/audio_choices.h"
#include "audio/audio_lists.h"
#include "audio/play_time.h"
#include "audio/song_entry.h"
#include "collection/report_text.h"
#include "resources/resource_ids.h"
#include "shell/services/help_display.h"
#include "shell/services/shell_state.h"
#include "shell/services/status_line.h"
#include "ui/kit.h"

namespace tally {
namespace {

constexpr int kShownLines = 20;  // inside the 22-row window

// Hours appear only when there are some; minutes and seconds are printed even at zero.
void TimeLine(std::vector<DisplayLine>& lines, const char* label, int labelCol, const PlayTime& t) {
  DisplayLine line{{.col = labelCol, .accent = false, .text = label}};
  if (t.hours != 0) line.push_back({.col = 19, .accent = true, .text = BlankNumber(t.hours) + " Hr"});
  line.push_back({.col = 25, .accent = true, .text = BlankNumber(t.minutes) + " Min"});
  line.push_back({.col = 33, .accent = true, .text = BlankNumber(t.seconds) + " Sec"});
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<DisplayLine> SongListLines(const AudioRecord& album) {
  std::vector<DisplayLine> lines;
  const std::string word = DivisionWord(album);
  const SongRange range = SongsOfAlbum(album.albumNumber);
  int side = 1;
  PlayTime sideTime, total;
  // Ends a side: a blank line, the side's time if it has any, and a fresh sum for the next side.
  auto closeSide = [&] {
    lines.push_back({});
    if (!IsZero(sideTime)) TimeLine(lines, "Time:", 13, sideTime);
    sideTime = PlayTime{};
  };
  lines.push_back({{.col = 18, .accent = false, .text = word + " " + std::to_string(side)}});
  for (int i = range.first; i < range.first + range.count; ++i) {
    const SongRecord& song = SongAt(i);
    // Songs of a lower side (side 0 among them) never appear.
    while (song.side > side) {
      // Runs once for each side passed, so songs on sides 1 and 3 alone still give a heading for
      // side 2, with no time under it.
      closeSide();
      lines.push_back({});
      lines.push_back({});
      ++side;
      lines.push_back({{.col = 18, .accent = false, .text = word + " " + std::to_string(side)}});
    }
    // Skipped before the sums, so such a song does not count in the times either. A song out of
    // side order would be dropped here too.
    if (song.side < side) continue;
    const PlayTime t = SongPlayTime(song);
    AddPlayTime(sideTime, t);
    AddPlayTime(total, t);
    lines.push_back({{.col = 2, .accent = false, .text = RightAligned(song.track, 2)},
                     {.col = 5, .accent = true, .text = StoredText(song.songTitle, sizeof song.songTitle)},
                     {.col = 35, .accent = true, .text = StoredText(song.time, sizeof song.time)}});
  }
  closeSide();
  // With one side the total would only repeat the side's time.
  if (side > 1 && !IsZero(total)) {
    lines.push_back({});
    TimeLine(lines, "Total Time:", 7, total);
  }
  return lines;
}

namespace {

// The panel and songs members are window numbers, 0 while there is none; top counts lines from 1.
struct SongListView {
  int panel = 0;
  int songs = 0;
  int top = 1;
  std::vector<DisplayLine> lines;
};

void DrawSongLines(SongListView& v) {
  const ColourScheme& c = Shell().colours;
  const int list = MakeAttr(c.barBackground, c.barForeground);
  const int accent = MakeAttr(c.accentForeground, c.barForeground);
  SelectWindow(v.songs);
  ClearWindow(v.songs);
  for (int row = 1; row <= kShownLines; ++row) {
    // Both top and row count from 1, hence the 2: top 6 and row 1 give index 5, the sixth line.
    const std::size_t index = static_cast<std::size_t>(v.top + row - 2);
    if (index >= v.lines.size()) break;
    for (const DisplayPiece& p : v.lines[index]) PrintAt(row, p.col, p.accent ? accent : list, p.text);
  }
}

void ShowAlbumPanel(SongListView& v) {
  const AudioRecord& a = AlbumAt(AudioLists().albums.current);
  const ColourScheme& c = Shell().colours;
  const int accent = MakeAttr(c.accentForeground, c.barForeground);
  // Covers what a longer choice of the previous album left behind on the panel.
  const std::string pad(7, ' ');
  PrintAtWindow(v.panel, 3, 3, accent, StoredText(a.title, sizeof a.title));
  PrintAtWindow(v.panel, 6, 3, accent, StoredText(a.artist, sizeof a.artist));
  PrintAtWindow(v.panel, 9, 3, accent, StoredText(a.producer, sizeof a.producer));
  PrintAtWindow(v.panel, 11, 18, accent, StoredText(a.year, sizeof a.year));
  PrintAtWindow(v.panel, 13, 10, accent, StoredText(a.memo, sizeof a.memo));
  PrintAtWindow(v.panel, 15, 11, accent, ChoiceText(AudioFormats(), a.format) + pad);
  PrintAtWindow(v.panel, 17, 14, accent, ChoiceText(AudioConditions(), a.condition) + pad);
  PrintAtWindow(v.panel, 19, 13, accent, ChoiceText(AudioCategories(), a.category) + pad);
  PrintAtWindow(v.panel, 21, 11, accent, ChoiceText(AudioRatings(), a.rating) + pad);

  v.lines = SongListLines(a);
  v.top = 1;
  // The song window is made for the first album shown and used again for later ones.
  if (v.songs == 0) {
    v.songs = NextFreeWindow();
    if (v.songs == 0) return;
    CreateWindow(v.songs, 22, 43, MakeAttr(c.barBackground, c.barForeground), frame::Single, shadow::None, 0,
                 wflag::VerticalScrollBar);
  }
  SetWindowTitle(v.songs, title_at::BottomCentre, static_cast<int>(v.lines.size()) > kShownLines ? " MORE " : "");
  ShowWindow(v.songs, 2, 36, 22, 43);
  DrawSongLines(v);
}

}  // namespace

void ShowSongList() {
  AudioListsState& a = AudioLists();
  if (a.albums.current < 1 || a.albums.current > a.albums.count) return;
  WriteScreenStatus("PgUp/Dn=Next  Home=First  End=Last  Esc=Cancel ");
  DisableMenuBar();
  SongListView v;
  if (LoadScreen(kAlbumPanelScreen, Shell().helpControl) == 0) {
    EnableMenuBar();
    return;
  }
  v.panel = LastLoadedScreenWindow();
  ShowAlbumPanel(v);
  for (;;) {
    const int ev = NextEvent().code;
    if (ev == event::Esc) break;
    if (ev == event::F1) {
      ShowCurrentHelp();
      continue;
    }
    const int lastTop = std::max(1, static_cast<int>(v.lines.size()) - kShownLines + 1);
    int album = a.albums.current;
    switch (ev) {
      case event::Up:
      case event::WindowScrollUp:
      case event::ScrollUpV:
        if (v.top > 1) --v.top, DrawSongLines(v);
        continue;
      case event::Down:
      case event::WindowScrollDown:
      case event::ScrollDownV:
        if (v.top < lastTop) ++v.top, DrawSongLines(v);
        continue;
      case event::PgUp: album = std::max(1, album - 1); break;
      case event::PgDn: album = std::min(a.albums.count, album + 1); break;
      case event::Home: album = 1; break;
      case event::End: album = a.albums.count; break;
      default: continue;
    }
    // Only the paging events get here. ShowAlbumPanel reads the current position, so it is set
    // first. Paging past either end shows the same album again from its first line.
    a.albums.current = album;
    ShowAlbumPanel(v);
  }
  EnableMenuBar();
  CloseWindowIfOpen(v.panel);
  WriteScreenStatus("F1=Help  F2=Keys  PgUp/PgDn=Next");
  CloseWindowIfOpen(v.songs);
}

}  // namespace tally
