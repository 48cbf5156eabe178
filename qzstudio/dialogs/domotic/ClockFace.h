// What the clock and timer sheet's clocks show of a controller time: the date and
// time split from seconds since 2000-01-01, the angles of an analog clock's hands
// (degrees clockwise from twelve) and a digital clock's "hh:mm:ss".
#pragma once

#include <cstdint>
#include <string>

struct ClockTime {
  uint16_t year = 2000;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;

  static ClockTime FromSeconds(uint32_t seconds);
  bool operator==(const ClockTime&) const = default;
};

namespace clock_face {

struct HandAngles {
  double hour;
  double minute;
  double second;
};

HandAngles Angles(const ClockTime& time);
// "hh:mm:ss".
std::string DigitalText(const ClockTime& time);
// "dd/mm/yyyy".
std::string DateText(const ClockTime& time);

}  // namespace clock_face
