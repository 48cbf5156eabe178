// The clock page's day list follows the chosen month and year: it holds the days
// "1" to the month's length, and a selected day past the end becomes the last day.
#pragma once

#include <cstdint>

struct DayListState {
  int count = 0;     // items "1" to "count"
  int selected = 0;  // the day selected afterwards
};

DayListState AdjustDayList(int selectedDay, uint16_t year, uint8_t month);
