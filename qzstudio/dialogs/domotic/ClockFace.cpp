/*
 * Turns a split time into hand angles and fixed-width texts, keeping no state.
 */
#include "qzstudio/dialogs/domotic/ClockFace.h"

#include "platform/Format.h"

namespace clock_face {

HandAngles Angles(const CalendarTime& time) {
  // 15:30:00 gives 3 * 30 + 15 = 105 degrees for the hour hand, 180 for the minute hand and 0 for
  // the second hand.
  return {(time.hour % 12) * 30.0 + time.minute * 0.5, time.minute * 6.0 + time.second * 0.1, time.second * 6.0};
}

std::string DigitalText(const CalendarTime& time) {
  return platform::Format("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

std::string DateText(const CalendarTime& time) {
  return platform::Format("%02d/%02d/%04d", time.day, time.month, time.year);
}

}  // namespace clock_face
