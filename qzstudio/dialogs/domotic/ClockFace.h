// What the clock and timer sheet's clocks show of a controller time (split from
// seconds since 2000-01-01 with CalendarFromSeconds): the angles of an analog
// clock's hands (degrees clockwise from twelve), a digital clock's "hh:mm:ss" and
// the date.
#pragma once

#include <cstdint>
#include <string>

#include "qzstudio/dialogs/SummaryFields.h"

namespace clock_face {

struct HandAngles {
  double hour;
  double minute;
  double second;
};

HandAngles Angles(const CalendarTime& time);
// "hh:mm:ss".
std::string DigitalText(const CalendarTime& time);
// "dd/mm/yyyy".
std::string DateText(const CalendarTime& time);

}  // namespace clock_face
