#pragma once
// The two full-screen lists of AudioFile: the albums in their order, and
// every song in title order beside its album. The line chosen with Enter or
// a double click shows its album in the form.
namespace tally {
void BrowseAlbums();
void BrowseSongs();
}  // namespace tally
