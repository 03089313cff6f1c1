#pragma once
// What the full report writes for an album, on paper and on the screen.
#include <array>
#include <string>
#include <string_view>

#include "audio/audio_record.h"
#include "audio/song_record.h"

namespace tally {

inline constexpr std::string_view kReportMargin = "     ";
// Songs are joined on one line while it stays within this many characters.
inline constexpr std::size_t kSongLineWidth = 75;

// The rule and the album's three lines, without the margin. The printed
// report leaves out a blank year or memo; the screen writes them as stored.
std::array<std::string, 4> AlbumReportLines(const AudioRecord& album, bool asStored = false);
// " 3.Intro": the track with a leading blank, a full stop, the title without
// its trailing blanks.
std::string SongItem(const SongRecord& song);

}  // namespace tally
