// The week summary of the weekly-timer page: one row a day ("Mon" to "Sun"), the
// set and reset times of the timer's first and second channel ("%02d:%02d", or
// "**:**" without a timer), the row image 0 for a day that is on and 1 for one that
// is off, and the colours of the cells: the current day's cells of the current
// channel stand out.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "qzstudio/dialogs/domotic/PCTimArchive.h"

struct WeekSummaryRow {
  std::string day;
  std::array<std::string, 4> times;  // Set#1, Rst#1, Set#2, Rst#2
  int image = 1;
};

using WeekSummary = std::array<WeekSummaryRow, 7>;

namespace week_summary {

// Colours as 0x00BBGGRR.
inline constexpr uint32_t kHighlightBack = 0x400000;  // RGB(0,0,64)
inline constexpr uint32_t kHighlightText = 0x80FFFF;  // RGB(255,255,128)
inline constexpr uint32_t kBack = 0xFFFFFF;
inline constexpr uint32_t kText = 0x200000;  // RGB(0,0,32)
inline constexpr const char* kNoTime = "**:**";

// "**:**" in every time cell and image 1 on every row.
WeekSummary Empty();
// The timer's week; the days' images follow its second channel (the first when it
// has one only); a channel it lacks shows "**:**". Empty() for no such timer.
WeekSummary OfTimer(const PCTimArchive& archive, uint16_t timerId);
// Columns: 0 the day, 1-2 channel 1, 3-4 channel 2; channel 0 highlights nothing.
void CellColors(int currentDay, int currentChannel, int row, int column, uint32_t& back, uint32_t& text);

}  // namespace week_summary
