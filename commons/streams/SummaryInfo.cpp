/*
 * Zeroes a summary record bytewise, so SummaryInfo must stay trivially copyable.
 */
#include "commons/streams/SummaryInfo.h"

#include <cstring>

void ClearSummaryInfo(SummaryInfo* record) {
  if (record) std::memset(record, 0, sizeof *record);
}
