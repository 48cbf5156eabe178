/*
 * Reads and writes the fixed-size texts of a summary record through a table of control ids,
 * offsets and sizes, and converts dates to and from seconds. FieldOf turns a table entry into a
 * pointer inside the record, which both text functions work on.
 */
#include "qzstudio/dialogs/SummaryFields.h"

#include <algorithm>
#include <cstring>

#include "commons/text/datetime.h"

namespace {

// Offset and size come from the member itself, so the table follows a change of the record's
// layout.
#define SUMMARY_FIELD(id, member) \
  { id, offsetof(SummaryInfo, member), sizeof(SummaryInfo::member) }
constexpr SummaryTextField kFields[] = {
    SUMMARY_FIELD(307, company),   SUMMARY_FIELD(308, title),          SUMMARY_FIELD(218, section),
    SUMMARY_FIELD(309, revision),  SUMMARY_FIELD(314, documentNumber), SUMMARY_FIELD(315, drawnBy),
    SUMMARY_FIELD(316, checkedBy),
};
#undef SUMMARY_FIELD

const char* FieldOf(const SummaryInfo& record, const SummaryTextField& field) {
  return reinterpret_cast<const char*>(&record) + field.offset;
}

char* FieldOf(SummaryInfo& record, const SummaryTextField& field) {
  return reinterpret_cast<char*>(&record) + field.offset;
}

}  // namespace

std::span<const SummaryTextField> SummaryTextFields() { return kFields; }

std::string GetSummaryText(const SummaryInfo& record, const SummaryTextField& field) {
  const char* text = FieldOf(record, field);
  // The bounded length keeps a field without a terminating zero from being read past its end.
  return std::string(text, strnlen(text, field.size));
}

void SetSummaryText(SummaryInfo& record, const SummaryTextField& field, const char* text) {
  char* out = FieldOf(record, field);
  // One byte is kept for the zero: a 10 byte field takes 9 characters. A null text empties the
  // field.
  const std::size_t length = std::min(text != nullptr ? std::strlen(text) : 0, field.size - 1);
  if (length > 0) std::memcpy(out, text, length);
  out[length] = '\0';
}

CalendarTime CalendarFromSeconds(uint32_t seconds) {
  CalendarTime time;
  SecondsToDateTime(seconds, &time.year, &time.month, &time.day, &time.hour, &time.minute, &time.second);
  return time;
}

uint32_t SecondsFromCalendar(const CalendarTime& time) {
  return DateTimeToSeconds(time.year, time.month, time.day, time.hour, time.minute, time.second);
}
