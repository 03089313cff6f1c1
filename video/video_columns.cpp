/*
 * Decides which video records count as stored and describes the record's fields to the CSV code in
 * a single table, built at its first use.
 */
#include "video/video_columns.h"

#include "fields/field_text.h"
#include "video/video_choices.h"

namespace tally {

// The title's size is passed along because a title that fills all 25 bytes has no end mark.
bool IsStoredVideo(const VideoRecord& record) {
  return FieldIsFilled(record.title, sizeof record.title);
}

const RecordCsvLayout& VideoColumns() {
  // The order here is the column order. Year is held to 0..9999 and the check boxes to 0..1, while
  // the other numbers take the whole 16-bit range. Choice columns name the list functions without
  // calling them.
  static const RecordCsvLayout kColumns{
      sizeof(VideoRecord),
      {TALLY_CSV_TEXT(VideoRecord, title), TALLY_CSV_TEXT(VideoRecord, star1),
       TALLY_CSV_TEXT(VideoRecord, star2), TALLY_CSV_TEXT(VideoRecord, star3),
       TALLY_CSV_TEXT(VideoRecord, star4), TALLY_CSV_TEXT(VideoRecord, star5),
       TALLY_CSV_TEXT(VideoRecord, star6), TALLY_CSV_TEXT(VideoRecord, producer),
       TALLY_CSV_TEXT(VideoRecord, director), TALLY_CSV_TEXT(VideoRecord, company),
       TALLY_CSV_NUMBER(VideoRecord, year, 0, 9999),
       TALLY_CSV_NUMBER(VideoRecord, minutes, -32768, 32767),
       TALLY_CSV_TEXT(VideoRecord, category),
       TALLY_CSV_CHOICE(VideoRecord, industryRating, VideoIndustryRatings),
       TALLY_CSV_CHOICE(VideoRecord, colorMode, VideoColours),
       TALLY_CSV_CHOICE(VideoRecord, soundMode, VideoSounds),
       TALLY_CSV_NUMBER(VideoRecord, closedCaption, 0, 1),
       TALLY_CSV_NUMBER(VideoRecord, noiseReduction, 0, 1),
       TALLY_CSV_NUMBER(VideoRecord, surroundSound, 0, 1),
       TALLY_CSV_CHOICE(VideoRecord, format, VideoTapeFormats),
       TALLY_CSV_CHOICE(VideoRecord, myRating, VideoOwnerRatings),
       TALLY_CSV_NUMBER(VideoRecord, tapeNumber, -32768, 32767),
       TALLY_CSV_TEXT(VideoRecord, recordingSpeed),
       TALLY_CSV_NUMBER(VideoRecord, counterStartA, -32768, 32767),
       TALLY_CSV_NUMBER(VideoRecord, counterStartB, -32768, 32767)}};
  return kColumns;
}

}  // namespace tally
