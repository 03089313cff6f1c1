#pragma once
namespace tally {
// AudioFile, entered from the main menu; returns to it on Exit.
void RunAudioFile();
}  // namespace tally
