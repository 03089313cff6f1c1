#pragma once
// The AudioFile screen, entered from the main menu: the album form over the
// album list, the collection's own commands (search over albums and songs,
// the two lists, the reports) and the album form's song buttons; returns to
// the main menu on Exit.
namespace tally {

void RunAudioScreen();

// audio_command::Search and SearchAgain: albums first, then songs; a song
// match shows the song list of its album.
void SearchAudio();
void SearchAudioAgain();

// The song list display for the current album, the album form hidden
// meanwhile and shown again on the album the display ended on.
void ListAlbumSongs();

}  // namespace tally
