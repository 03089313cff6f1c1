/*
 * Lists the fields a form can bind to and finds them by the names of their C++ types and members.
 * The macro turns each pair of identifiers into two strings and a field reference, so one entry
 * supplies both the words to match and the place in the record. The table is built on first use
 * and then shared by both lookups, which scan it from the top. A member that is not listed here
 * stays unknown to forms, even though the record has it.
 */
#include "tools/tallyres/record_fields.h"

#include <cstddef>

#include "audio/audio_record.h"
#include "audio/disc_count_buffer.h"
#include "audio/song_editor_buffer.h"
#include "audio/song_record.h"
#include "inventory/inventory_record.h"
#include "output/report_options.h"
#include "shell/date_time_dialogs.h"
#include "collection/search_text.h"
#include "collection/sort_key_choice.h"
#include "video/video_record.h"

namespace tally::res {

// offsetof on a packed standard-layout struct is what the form engine uses.
#define TALLY_FIELD(type, name) \
  RecordField { #type, #name, TALLY_FIELD_REF(type, name) }

// The function-local static is built once, at the first call, and lives to the end of the program.
// It is const and never grows, so pointers to its elements stay valid.
const std::vector<RecordField>& RecordFields() {
  // Renaming a member in its record stops this list from compiling until the entry follows, and
  // the new name is then the one forms must use. Order matters only for speed, as no buffer and
  // field pair occurs twice.
  static const std::vector<RecordField> fields = {
      TALLY_FIELD(VideoRecord, title),
      TALLY_FIELD(VideoRecord, star1),
      TALLY_FIELD(VideoRecord, star2),
      TALLY_FIELD(VideoRecord, star3),
      TALLY_FIELD(VideoRecord, star4),
      TALLY_FIELD(VideoRecord, star5),
      TALLY_FIELD(VideoRecord, star6),
      TALLY_FIELD(VideoRecord, producer),
      TALLY_FIELD(VideoRecord, director),
      TALLY_FIELD(VideoRecord, company),
      TALLY_FIELD(VideoRecord, year),
      TALLY_FIELD(VideoRecord, minutes),
      TALLY_FIELD(VideoRecord, category),
      TALLY_FIELD(VideoRecord, industryRating),
      TALLY_FIELD(VideoRecord, colorMode),
      TALLY_FIELD(VideoRecord, soundMode),
      TALLY_FIELD(VideoRecord, closedCaption),
      TALLY_FIELD(VideoRecord, noiseReduction),
      TALLY_FIELD(VideoRecord, surroundSound),
      TALLY_FIELD(VideoRecord, format),
      TALLY_FIELD(VideoRecord, myRating),
      TALLY_FIELD(VideoRecord, tapeNumber),
      TALLY_FIELD(VideoRecord, recordingSpeed),
      TALLY_FIELD(VideoRecord, counterStartA),
      TALLY_FIELD(VideoRecord, counterStartB),

      TALLY_FIELD(AudioRecord, title),
      TALLY_FIELD(AudioRecord, artist),
      TALLY_FIELD(AudioRecord, producer),
      TALLY_FIELD(AudioRecord, year),
      TALLY_FIELD(AudioRecord, memo),
      TALLY_FIELD(AudioRecord, discs),
      TALLY_FIELD(AudioRecord, condition),
      TALLY_FIELD(AudioRecord, rating),
      TALLY_FIELD(AudioRecord, format),
      TALLY_FIELD(AudioRecord, category),
      TALLY_FIELD(AudioRecord, formStatus),
      TALLY_FIELD(AudioRecord, albumNumber),

      TALLY_FIELD(SongRecord, side),
      TALLY_FIELD(SongRecord, track),
      TALLY_FIELD(SongRecord, songTitle),
      TALLY_FIELD(SongRecord, time),
      TALLY_FIELD(SongRecord, formStatus),
      TALLY_FIELD(SongRecord, albumNumber),

      TALLY_FIELD(InventoryRecord, location),
      TALLY_FIELD(InventoryRecord, quantity),
      TALLY_FIELD(InventoryRecord, item),
      TALLY_FIELD(InventoryRecord, model),
      TALLY_FIELD(InventoryRecord, serialNumber),
      TALLY_FIELD(InventoryRecord, purchaseYear),
      TALLY_FIELD(InventoryRecord, purchasedFrom),
      TALLY_FIELD(InventoryRecord, cost),
      TALLY_FIELD(InventoryRecord, comments),

      TALLY_FIELD(ReportOptions, copies),
      TALLY_FIELD(ReportOptions, destination),
      TALLY_FIELD(ReportOptions, fileName),
      TALLY_FIELD(ReportOptions, formStatus),

      TALLY_FIELD(SearchText, searchText),
      TALLY_FIELD(SearchText, formStatus),

      TALLY_FIELD(SortKeyChoice, sortKey),
      TALLY_FIELD(SortKeyChoice, formStatus),

      TALLY_FIELD(DiscCountBuffer, discCount),
      TALLY_FIELD(DiscCountBuffer, formStatus),

      TALLY_FIELD(SongEditorBuffer, listArea),
      TALLY_FIELD(SongEditorBuffer, formStatus),

      TALLY_FIELD(DateDialogBuffer, date),
      TALLY_FIELD(DateDialogBuffer, formStatus),

      TALLY_FIELD(TimeDialogBuffer, time),
      TALLY_FIELD(TimeDialogBuffer, formStatus),
  };
  return fields;
}

#undef TALLY_FIELD

// Both names must match exactly, case included. The buffer is needed because field names recur:
// "title" belongs to VideoRecord and AudioRecord, and "formStatus" to nine buffers. The result
// points into the shared table, so the caller must not delete it.
const RecordField* FindRecordField(const std::string& buffer, const std::string& field) {
  for (const RecordField& f : RecordFields())
    if (buffer == f.buffer && field == f.field) return &f;
  return nullptr;
}

// Tells the two causes of a null from FindRecordField apart: an unknown buffer, or a known one
// without that field. A buffer counts as known once it has at least one entry in the table.
bool IsKnownBuffer(const std::string& buffer) {
  for (const RecordField& f : RecordFields())
    if (buffer == f.buffer) return true;
  return false;
}

}  // namespace tally::res
