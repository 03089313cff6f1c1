#pragma once
// The two full-screen lists of AudioFile: the albums in their order, and
// every song in title order beside its album.
namespace tally {
void BrowseAlbums();
void BrowseSongs();
}  // namespace tally
