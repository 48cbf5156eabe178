/*
 * Sizes the day list to the month and pulls the selection back, so day 31 in a 30-day month
 * becomes 30.
 */
#include "qzstudio/dialogs/domotic/DayList.h"

#include <algorithm>

#include "commons/text/datetime.h"

DayListState AdjustDayList(int selectedDay, uint16_t year, uint8_t month) {
  const int days = GetDaysInMonth(year, month);
  return {days, std::min(selectedDay, days)};
}
