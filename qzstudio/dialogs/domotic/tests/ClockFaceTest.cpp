// What the sheet's clocks show of a controller time: hand angles and texts.
#include <gtest/gtest.h>

#include "commons/text/datetime.h"
#include "qzstudio/dialogs/domotic/ClockFace.h"

namespace {

TEST(ClockFaceTest, HandsTurnClockwiseFromTwelve) {
  const struct {
    uint8_t hour, minute, second;
    double hourAngle, minuteAngle, secondAngle;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {12, 0, 0, 0, 0, 0},
      {15, 0, 0, 90, 0, 0},
      {12, 30, 30, 15, 183, 180},
      {23, 59, 59, 359.5, 359.9, 354},
  };
  // The hour hand moves 30 degrees an hour and half a degree a minute but ignores the seconds, so
  // 12:30:30 gives 15 and not 15.25. The minute hand does count them: 30 * 6 + 30 * 0.1 = 183.
  for (const auto& c : cases) {
    CalendarTime time;
    time.hour = c.hour;
    time.minute = c.minute;
    time.second = c.second;
    const clock_face::HandAngles angles = clock_face::Angles(time);
    EXPECT_DOUBLE_EQ(angles.hour, c.hourAngle) << int{c.hour};
    // Tenths of a degree have no exact binary form, hence the tolerance.
    EXPECT_NEAR(angles.minute, c.minuteAngle, 1e-9) << int{c.minute};
    EXPECT_DOUBLE_EQ(angles.second, c.secondAngle) << int{c.second};
  }
}

TEST(ClockFaceTest, ControllerSecondsSplitIntoTheTexts) {
  const CalendarTime time = CalendarFromSeconds(DateTimeToSeconds(2024, 2, 29, 7, 5, 9));
  EXPECT_EQ(clock_face::DigitalText(time), "07:05:09");
  EXPECT_EQ(clock_face::DateText(time), "29/02/2024");
  // Second 0 of the controller's count is the first day of 2000.
  EXPECT_EQ(clock_face::DateText(CalendarFromSeconds(0)), "01/01/2000");
}

}  // namespace
