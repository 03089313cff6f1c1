/*
 * Formats inventory records as report or list lines and drives three outputs itself, the printed
 * ones through the report channel and the screen one through a window. Each loop walks slots 1 to
 * count with its own page counters; a heading flag set at a page end leaves the heading to the
 * next record, so no page is begun without one. The printed loops poll Esc after each record,
 * while the screen loop waits at each full screen. An empty table prints nothing but still opens
 * the window.
 */
#include "inventory/inventory_reports.h"

#include <cstdio>
#include <string_view>

#include "collection/fields/field_text.h"
#include "collection/report_text.h"
#include "inventory/inventory_keys.h"
#include "output/report_channel.h"
#include "platform/dos_clock.h"
#include "shell/services/shell_state.h"
#include "ui/kit.h"

namespace tally {

namespace {

constexpr int kReportRecordsPerPage = 11;
// The page ends once the count passes this: 4 heading lines plus 52 records make 56 when no group
// gap takes a line.
constexpr int kListLastLine = 55;

const InventoryRecord& Slot(const RecordTable& t, int n) { return SlotAs<InventoryRecord>(t, n); }

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  // Takes all N bytes, zero bytes included, so columns keep their width and no terminator is
  // needed.
  return std::string(field, N);
}

std::string DateText() {
  const DosDate d = GetDate();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month, d.day, d.year);
  return buf;
}

std::string TimeText() {
  const DosTime t = GetTime();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

std::string KeyName(int key) { return std::string(InventoryKeyName(key)); }

std::string ReportHeading(int key, int page) {
  return "     Home Inventory Report   Sorted by: " + KeyName(key) + "   Page" +
         NumberText(page) + "   " + DateText() + "  " + TimeText();
}

const std::string kReportRule = "     " + std::string(71, '-');

// Needs a record after r. Only a higher first byte opens a group: 'A' to 'B' does, 'B' to 'A' or a
// changed second letter does not.
bool StartsNewGroup(int key, const InventoryRecord& r, const InventoryRecord& next) {
  const auto first = [](const char* field) { return static_cast<unsigned char>(field[0]); };
  if (key == 1) return first(next.location) > first(r.location);
  if (key == 2) return first(next.item) > first(r.item);
  return false;
}

}  // namespace

std::array<std::string, 5> InventoryReportRecordLines(const InventoryRecord& r, bool onScreen) {
  const std::string m(5, ' ');
  std::string purchase = r.purchaseYear < 1
                             ? std::string("Purchased in:       ")
                             : "Purchased in:" + NumberText(r.purchaseYear) + "   ";
  // Filled gives 16 + 15 + 3 = 34 columns and empty 15 + 19 = 34, so the cost starts at the same
  // place either way; the model (25) and serial number (28) pad alike.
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
  const std::string model = FieldIsFilled(r.model, sizeof r.model) ? " " + Text(r.model)
                                                                   : std::string(16, ' ');
  return "   " + RightAligned(r.quantity, 3) + " " + Text(r.item) + model + " " +
         MoneyText(r.cost) + " " + Text(r.location);
}

void WriteInventoryReport(const RecordTable& table, int copies, int key) {
  int onPage = 0;  // once per output: a later copy goes on counting
  // With 15 records in two copies, the first copy ends with 4 on its last page, so the second
  // reaches a page end after its record 7.
  for (int copy = 1; copy <= copies; ++copy) {
    int page = 1;
    bool heading = true;
    for (int i = 1; i <= table.count; ++i) {
      if (heading) {
        WriteReportLine(ReportHeading(key, page));
        WriteReportLine(kReportRule);
        heading = false;
      }
      for (const std::string& line : InventoryReportRecordLines(Slot(table, i), false))
        WriteReportLine(line);
      // The page end is sent before Esc is polled, so cancelling on the eleventh record of a page
      // still finishes that page.
      if (++onPage == kReportRecordsPerPage) {
        WriteFullPageEnd();
        ++page;
        onPage = 0;
        heading = true;
      }
      // Leaves the function, so the remaining copies are dropped as well.
      if (ReportEscPressed()) return;
    }
  }
}

void WriteInventoryList(const RecordTable& table, int copies, int key) {
  const std::string m(3, ' ');
  for (int copy = 1; copy <= copies; ++copy) {
    int page = 1, lines = 0;
    bool heading = true;
    for (int i = 1; i <= table.count; ++i) {
      if (heading) {
        WriteReportLine(m + "Home Inventory List    Sorted by: " + KeyName(key) + "     Page" +
                        NumberText(page) + "    " + DateText() + "  " + TimeText());
        WriteReportLine(m + std::string(73, '='));
        WriteReportLine(m + "Qty Item Description               Model           Cost   Location");
        WriteReportLine(m + std::string(73, '-'));
        lines = 4;
        heading = false;
      }
      WriteReportLine(InventoryListLine(Slot(table, i)));
      // Polled before the page end here, so a cancel on the last line of a page sends no page end.
      if (ReportEscPressed()) return;
      if (++lines > kListLastLine) {
        WriteShortPageEnd();
        lines = 0;
        ++page;
        heading = true;
      }
      // A group starts even directly after a page end.
      if (i < table.count && StartsNewGroup(key, Slot(table, i), Slot(table, i + 1))) {
        WriteGroupGap();
        ++lines;
      }
    }
  }
}

namespace {

struct ScreenReportState {
  int window = 0;
  int row = 1;  // next row written
};

void WriteScreenLine(ScreenReportState& s, std::string line) {
  for (char& c : line)
    if (c == '\0') c = ' ';
  PrintAt(s.row++, 1, MakeAttr(Shell().colours.barBackground, Shell().colours.barForeground),
          line);
}

void WriteScreenReportStatus() {
  PrintAt(25, 1, BarAttr(), std::string(80, ' '));
  PrintAt(25, 2, BarAttr(), "Esc=Cancel  Enter=Continue");
}

// True for Enter, false for Esc.
bool WaitToContinue() {
  for (;;) {
    const int ev = GetEvent(0);
    if (ev == event::Enter) return true;
    if (ev == event::Esc) return false;
  }
}

}  // namespace

void ShowInventoryScreenReport(const RecordTable& table, int key) {
  const ColourScheme& c = Shell().colours;
  const std::string m(5, ' ');
  HideMouse();
  ScreenReportState s;
  s.window = NextFreeWindow();
  CreateWindow(s.window, 25, 80, MakeAttr(c.barBackground, c.barForeground), 0, 0, 0, 0);
  ClearWindow(s.window);
  ShowWindow(s.window, 1, 1, 25, 80);
  WriteScreenReportStatus();

  int lines = 0, onPage = 0, page = 1;
  bool heading = true, more = true;
  for (int i = 1; i <= table.count; ++i) {
    if (heading) {
      WriteScreenLine(s, std::string(29, ' ') + "Home Inventory Report");
      WriteScreenLine(s, m + "Sorted by: " + KeyName(key) + "         Page" +
                             NumberText(page) + std::string(17, ' ') + DateText() +
                             "  " + TimeText());
      WriteScreenLine(s, m + std::string(71, '-'));
      lines = 3;
      heading = false;
    }
    for (const std::string& line : InventoryReportRecordLines(Slot(table, i), true))
      WriteScreenLine(s, line);
    lines += 5;
    // After a 3-line heading, 3 + 4 * 5 = 23 passes 20, so a screen holds four records and stops
    // above the status row.
    bool full = lines > 20;
    if (++onPage == kReportRecordsPerPage) {
      onPage = 0;
      ++page;
      heading = true;
      // The eleventh record ends its screen early, so the next page's heading starts at the top:
      // the screens of a page hold 4, 4 and 3 records.
      full = true;
    }
    // The last screen waits once, below, and stays on view while it does.
    if (full && i < table.count) {
      more = WaitToContinue();
      if (!more) break;
      ClearWindow(s.window);
      // The window covers row 25 too, so the status line has to be drawn again after a clear.
      WriteScreenReportStatus();
      s.row = 1;
      // Starts at 1, not 0: four records then give 21 and stop, where 20 would let a fifth run
      // down to row 25, over the status.
      lines = 1;
    }
  }
  // An Esc above has already ended the report, so no second key is asked for.
  if (more) WaitToContinue();
  CloseWindow(s.window);
  ShowMouse();
}

}  // namespace tally
