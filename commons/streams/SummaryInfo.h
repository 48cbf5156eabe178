// The document summary record of a sheet: its title-block texts and two values.
//
// 416 bytes, laid out as the sheet file's summary chunk lists its fields; the texts
// are zero-terminated within their fixed fields.
#pragma once

#include <cstdint>

struct SummaryInfo {
  char company[64];
  char title[128];
  char section[32];
  char text224[32];  // kept, not shown by the summary dialog
  char revision[32];
  char documentNumber[32];
  char drawnBy[32];
  char checkedBy[32];
  char text384[12];
  char text396[12];
  uint32_t value408;
  uint32_t date;  // the last revision date
};

static_assert(sizeof(SummaryInfo) == 416, "the summary record is 416 bytes");

// Empties the ten texts and zeroes the two values.
void ClearSummaryInfo(SummaryInfo* record);
