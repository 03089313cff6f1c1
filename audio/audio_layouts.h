#pragma once
// AudioFile's printed outputs (the full report, the title list, the song
// list) through the report channel, and the full report on the screen.
#include <optional>

namespace tally {

// audio_command::PrintReport, PrintTitles and PrintSongs: the options
// dialog, then the output.
void PrintAudioFullReport();
void PrintAudioTitleList();
void PrintAudioSongList();
// audio_command::ReportScreen.
void ShowAudioReportOnScreen();

// "List Song Titles?", asked before the full report: Yes true, No false;
// nothing for Cancel or Esc.
std::optional<bool> AskListSongTitles();

// The layouts alone, on an output the channel has open.
void WriteAudioFullReport(int copies, bool withSongs);
void WriteAudioTitleList(int copies);
void WriteAudioSongList(int copies);

}  // namespace tally
