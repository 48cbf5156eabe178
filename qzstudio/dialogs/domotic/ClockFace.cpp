#include "qzstudio/dialogs/domotic/ClockFace.h"

#include "commons/text/datetime.h"
#include "platform/Format.h"

ClockTime ClockTime::FromSeconds(uint32_t seconds) {
  ClockTime t;
  SecondsToDateTime(seconds, &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second);
  return t;
}

namespace clock_face {

HandAngles Angles(const ClockTime& time) {
  return {(time.hour % 12) * 30.0 + time.minute * 0.5, time.minute * 6.0 + time.second * 0.1, time.second * 6.0};
}

std::string DigitalText(const ClockTime& time) {
  return platform::Format("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

std::string DateText(const ClockTime& time) {
  return platform::Format("%02d/%02d/%04d", time.day, time.month, time.year);
}

}  // namespace clock_face
