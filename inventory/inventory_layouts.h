#pragma once
// Home Inventory's three outputs, in table order: the report and the list
// through the open report output, and the report shown on the screen.
// `key` names the order in the headings.
#include <string>
#include <vector>

#include "collection/record_table.h"
#include "inventory/inventory_record.h"

namespace tally {

// The five lines of one record in the report; the screen's cost has a
// leading blank and keeps zero bytes for the screen to show as blanks.
std::vector<std::string> InventoryReportRecordLines(const InventoryRecord& r, bool onScreen);
std::string InventoryListLine(const InventoryRecord& r);

void WriteInventoryReport(const RecordTable& table, int copies, int key);
void WriteInventoryList(const RecordTable& table, int copies, int key);
void ShowInventoryScreenReport(const RecordTable& table, int key);

}  // namespace tally
