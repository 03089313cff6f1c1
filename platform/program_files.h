#pragma once
// The files that are the program's own, by name: the collections' data
// files and the temporaries of their saves, the resource files, the manuals
// and the program itself. Outputs the user names must not overwrite them;
// the back-up copies the data files, AudioFile's pair under its save's
// marker rule.
#include <string>
#include <string_view>

#include "platform/paired_save.h"

namespace tally {

inline constexpr const char* kDataFilePattern = "*.TLD";
// The PDF writer, a program of its own beside the program (output/pdf).
inline constexpr const char* kPdfWriterName = "tally-pdf";
inline constexpr const char* kManualPattern = "*.DOC";

// AudioFile's albums and songs: the songs are put in place first.
inline constexpr PairedFiles kAudioFilePair{
    .members = {{"AUDIOSNG.TLD", "tempsong.dat"}, {"AUDIOFLE.TLD", "temp.dat"}},
    .marker = "tempdone.dat"};

// Each collection as its menu names it, and the data file that names its
// lock (collection_lock.h).
struct CollectionName {
  const char* screenName;
  const char* lockName;
};
inline constexpr CollectionName kCollectionNames[] = {{"ZevavOdor", "VIDEOFLE.TLD"},
                                                      {"AudioFile", "AUDIOFLE.TLD"},
                                                      {"Home Inventory", "INVENTRY.TLD"}};

// The temporaries of the collections' saves: "TEMP.VID", "TEMP.INV" and
// AudioFile's pair and marker (without regard to case, as DOS named them).
bool IsSaveTemporaryName(std::string_view name);

// Why an output file of this name would overwrite one of the program's own
// files: a line for the status line, empty when it would not. Only the data
// folder, the folder of the resource files and the program's own folder
// (the program and its PDF writer) hold such files; links are followed.
// programPath: the running program.
std::string OwnFileReason(const std::string& name, const std::string& programPath);

}  // namespace tally
