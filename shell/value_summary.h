#pragma once
// The summaries of tally --summary, made from the records a collection keeps:
// for Home Inventory what an insurer or a move needs (for each location the
// items, their quantities and their total cost, largest cost first, with a bar
// scaled to the largest; the grand total; the items without a cost), for
// ZevavOdor and AudioFile the counts by category, format and rating, and
// AudioFile's total playing time. Pure: records in, text out (LF lines).
#include <span>
#include <string>

#include "audio/audio_record.h"
#include "audio/song_record.h"
#include "inventory/inventory_record.h"
#include "video/video_record.h"

namespace tally {

struct SummaryStyle {
  // UTF-8 text with bars of block characters (U+2588 to U+258F, eighths of
  // a column); otherwise ASCII look-alikes and bars of '#'.
  bool utf8 = true;
  std::string date;  // in the heading, as the reports write it (mm-dd-yyyy)
};

// The widest a bar gets, in columns: every line fits 80.
inline constexpr int kSummaryBarColumns = 28;

// `value` of `largest` as a bar of at most kSummaryBarColumns, in eighths of
// a column (block characters) or whole columns ('#'); a value above nothing
// shows at least the smallest bar, nothing below it none.
std::string SummaryBar(long long value, long long largest, bool utf8);

std::string InventorySummary(std::span<const InventoryRecord> items, const SummaryStyle& style);
std::string VideoSummary(std::span<const VideoRecord> videos, const SummaryStyle& style);
std::string AudioSummary(std::span<const AudioRecord> albums, std::span<const SongRecord> songs,
                         const SummaryStyle& style);

}  // namespace tally
