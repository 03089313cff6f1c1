/*
 * Turns slots of the inventory table into text for the printed report, the printed list and the
 * on-screen report. Each output hands shared paging code a set of small callbacks: one makes a
 * page's heading lines, one makes a record's lines and, for printed output, one tells where a
 * group gap falls. Page length, gap and Esc behaviour of the printed outputs sit in the PageRules
 * constants, so the callbacks deal with text and grouping alone. The printed and on-screen reports
 * share one record formatter.
 */
#include "inventory/inventory_layouts.h"

#include <string_view>
#include <vector>

#include "collection/paged_report.h"
#include "collection/report_text.h"
#include "collection/screen_report.h"
#include "fields/field_text.h"
#include "inventory/inventory_tables.h"
#include "output/report_channel.h"

namespace tally {

namespace {

// With two heading lines and five lines a record, a full printed page is 2 + 11 * 5 = 57 lines;
// the screen report is given the same 11.
constexpr int kReportRecordsPerPage = 11;

// The page end comes before the Esc poll that follows the record.
constexpr PageRules kInventoryReportPages{.entriesPerPage = kReportRecordsPerPage,
                                          .pageEnd = PageEnd::Full,
                                          .escPoll = EscPoll::AfterPageEnd};
// A group starts with its gap even directly after a page end.
constexpr PageRules kInventoryListPages{.pageLines = 56,
                                        .pageEnd = PageEnd::Short,
                                        .groupGap = GroupGap::GapLine,
                                        .gapAfterPageEnd = true,
                                        .escPoll = EscPoll::AfterEntry};

const InventoryRecord& Slot(const RecordTable& t, int n) { return SlotAs<InventoryRecord>(t, n); }

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return StoredText(field, N);
}

std::string KeyName(int key) { return std::string(InventoryKeyName(key)); }

std::string ReportHeading(int key, int page) {
  return "     Home Inventory Report   Sorted by: " + KeyName(key) + "   Page" +
         NumberText(page) + "   " + ReportDateText() + "  " + ReportTimeText();
}

const std::string kReportRule = "     " + std::string(71, '-');

// Compares just the first byte, and only a rise counts: Attic to Bedroom starts a group, Basement
// to Bedroom does not. Keys other than location and item have no groups.
bool StartsNewGroup(int key, const InventoryRecord& r, const InventoryRecord& next) {
  // Unsigned, so code page 437 letters above 127 rank after the ASCII ones even where char is
  // signed.
  const auto first = [](const char* field) { return static_cast<unsigned char>(field[0]); };
  if (key == inventory_key::Location) return first(next.location) > first(r.location);
  if (key == inventory_key::Item) return first(next.item) > first(r.item);
  return false;
}

}  // namespace

std::vector<std::string> InventoryReportRecordLines(const InventoryRecord& r, bool onScreen) {
  const std::string m(5, ' ');
  std::string purchase = r.purchaseYear < 1
                             ? std::string("Purchased in:       ")
                             : "Purchased in:" + NumberText(r.purchaseYear) + "   ";
  // An empty supplier becomes blanks that hold the place of its text, so the cost after it need
  // not shift; model and serial number below follow the same pattern.
  std::string supplier = FieldIsFilled(r.purchasedFrom, sizeof r.purchasedFrom)
                             ? "Purchased from: " + Text(r.purchasedFrom) + "   "
                             : "Purchased from:" + std::string(19, ' ');
  std::string model = FieldIsFilled(r.model, sizeof r.model) ? "Model: " + Text(r.model) + "   "
                                                             : "Model:" + std::string(19, ' ');
  std::string serial = FieldIsFilled(r.serialNumber, sizeof r.serialNumber)
                           ? "Serial #: " + Text(r.serialNumber) + "   "
                           : "Serial #:" + std::string(19, ' ');
  return {m + std::to_string(r.quantity) + " " + Text(r.item) + " Location: " + Text(r.location),
          m + purchase + supplier + (onScreen ? " Cost: " : "Cost: ") + MoneyText(r.cost),
          m + model + serial, m + "Comments: " + Text(r.comments), kReportRule};
}

std::string InventoryListLine(const InventoryRecord& r) {
  // The 16 blanks stand for the separating blank and the 15 model characters, which keeps the cost
  // column in place.
  const std::string model = FieldIsFilled(r.model, sizeof r.model) ? " " + Text(r.model)
                                                                   : std::string(16, ' ');
  return "   " + RightAligned(r.quantity, 3) + " " + Text(r.item) + model + " " +
         MoneyText(r.cost) + " " + Text(r.location);
}

void WriteInventoryReport(const RecordTable& table, int copies, int key) {
  // The report has no groups, hence the constant false; the slot callback asks for the record
  // lines without the extra blank before the cost.
  WritePages(
      kInventoryReportPages, table.count, copies,
      [&](int page) { return std::vector<std::string>{ReportHeading(key, page), kReportRule}; },
      [&](int slot) { return InventoryReportRecordLines(Slot(table, slot), false); }, [](int) { return false; });
}

void WriteInventoryList(const RecordTable& table, int copies, int key) {
  const std::string m(3, ' ');
  // The group test looks at slot + 1, so it may be asked only about a slot that has a record after
  // it.
  WritePages(
      kInventoryListPages, table.count, copies,
      [&](int page) {
        return std::vector<std::string>{
            m + "Home Inventory List    Sorted by: " + KeyName(key) + "     Page" + NumberText(page) + "    " +
                ReportDateText() + "  " + ReportTimeText(),
            m + std::string(73, '='), m + "Qty Item Description               Model           Cost   Location",
            m + std::string(73, '-')};
      },
      [&](int slot) { return std::vector<std::string>{InventoryListLine(Slot(table, slot))}; },
      [&](int slot) { return StartsNewGroup(key, Slot(table, slot), Slot(table, slot + 1)); });
}

void ShowInventoryScreenReport(const RecordTable& table, int key) {
  const std::string m(5, ' ');
  // The heading here is three lines, with the title on its own; true selects the screen form of
  // the record lines.
  ShowReportOnScreen(
      table, kReportRecordsPerPage,
      [&](int page) {
        return std::vector<std::string>{
            std::string(29, ' ') + "Home Inventory Report",
            m + "Sorted by: " + KeyName(key) + "         Page" + NumberText(page) +
                std::string(17, ' ') + ReportDateText() + "  " + ReportTimeText(),
            kReportRule};
      },
      [&](int slot) { return InventoryReportRecordLines(Slot(table, slot), true); });
}

}  // namespace tally
