#pragma once
// The pieces every collection's layouts and lists are written with. A field
// never typed holds zero bytes, one from an older file may hold other
// control bytes; none of them reaches a screen, a file or a printer: they
// come out as blanks. Numbers keep all their digits even when
// wider than their column; the line grows instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field.h"

namespace tally {

// The field's bytes as text, control bytes as blanks; a number field as its digits.
std::string FieldText(const void* record, const FieldRef& field);
// The first `take` bytes of a text field (all when it is shorter), control
// bytes (zero bytes among them) as blanks.
std::string StoredText(const char* field, std::size_t width, std::size_t take = SIZE_MAX);
// A value as the reports write it: a blank before a positive number or 0, a
// minus sign before a negative one (" 1993", "-5").
std::string NumberText(std::int32_t value);
// `value`'s digits right-aligned in `width` columns; never cut.
std::string RightAligned(std::int32_t value, int width);
// "$$####": a dollar sign directly before the first digit, right-aligned in
// 6 columns; a negative amount has its minus sign before the dollar sign.
std::string MoneyText(std::int32_t value);
// The program's date as mm-dd-yyyy and time as hh:mm:ss, for the headings.
std::string ReportDateText();
std::string ReportTimeText();
// Without its trailing blanks.
std::string Trimmed(std::string_view text);

}  // namespace tally
