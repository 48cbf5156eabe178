// What the summary dialog shows of a sheet's summary record: seven texts, each in
// its fixed field and edited by one control, and the two dates. Every other byte of
// the record passes through the dialog unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "commons/streams/SummaryInfo.h"

struct SummaryTextField {
  int id;              // the edit
  std::size_t offset;  // in the record
  std::size_t size;    // of the field; the edit takes one character less
};
// Company name, title, section, revision, drawing number, drawn by, checked by.
std::span<const SummaryTextField> SummaryTextFields();

// The field's text (up to its terminating zero or the field's end).
std::string GetSummaryText(const SummaryInfo& record, const SummaryTextField& field);
// The text and its terminating zero into the field, cut to fit; the bytes after
// them stay as they were.
void SetSummaryText(SummaryInfo& record, const SummaryTextField& field, const char* text);

// A date picker's fields.
struct CalendarTime {
  uint16_t year = 2000;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
};
CalendarTime CalendarFromSeconds(uint32_t seconds);
// Seconds since 2000; 0 (error 215 reported) for a time that cannot be kept.
uint32_t SecondsFromCalendar(const CalendarTime& time);
