/*
 * Checks the conversion between calendar dates and 32-bit seconds counted from 2000-01-01
 * 00:00:00, along with leap years, month lengths and text formats. Known dates are converted both
 * ways, then the days of 136 years are walked against a separately kept counter. Refused dates
 * return 0 and raise an error report, which a collector picks up by standing in as the global
 * handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/text/datetime.h"

namespace {

constexpr uint32_t kDay = 86400;

// Collects the error reports raised while it lives.
class ReportCollector {
 public:
  ReportCollector() {
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { reports.push_back(r); });
  }
  // The handler holds a pointer to this object, so it must be replaced before the object goes
  // away.
  ~ReportCollector() { SetRaiseErrorHandler(previous_); }
  std::vector<RaiseErrorReport> reports;

 private:
  RaiseErrorHandler previous_;
};

struct DateCase {
  uint16_t year;
  uint8_t month, day, hour, minute, second;
  uint32_t seconds;
};

TEST(DateTime, ValidDatesGiveTheirSeconds) {
  // Day counts follow from whole years plus months: 2000-03-01 is 31 + 29 = 60 days in, and 2001
  // starts after 366 * 86400 = 31622400 seconds. The 100 years before 2100 hold 25 leap days,
  // hence 36525. The last entry is 49710 days plus 23295 seconds, which is 06:28:15.
  const DateCase cases[] = {
      {2000, 1, 1, 0, 0, 0, 0},
      {2000, 1, 1, 23, 59, 59, 86399},
      {2000, 3, 1, 0, 0, 0, 60 * kDay},
      {2001, 1, 1, 0, 0, 0, 31622400},
      {2004, 2, 29, 12, 0, 0, (4 * 365 + 1 + 31 + 28) * kDay + 12 * 3600},
      {2100, 2, 29, 0, 0, 0, (36525 + 31 + 28) * kDay},  // 2100 is a leap year here
      {2136, 2, 6, 6, 28, 15, 0xFFFFFFFFu},              // the last second that fits 32 bits
  };
  ReportCollector collector;
  for (const DateCase& c : cases) {
    const uint32_t s = DateTimeToSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(s, c.seconds) << c.year << "-" << int(c.month);
    uint16_t year;
    uint8_t month, day, hour, minute, second;
    // The function returns its argument unchanged and delivers the fields through the pointers.
    EXPECT_EQ(SecondsToDateTime(s, &year, &month, &day, &hour, &minute, &second), s);
    EXPECT_EQ(year, c.year);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(hour, c.hour);
    EXPECT_EQ(minute, c.minute);
    EXPECT_EQ(second, c.second);
  }
  EXPECT_TRUE(collector.reports.empty());
}

TEST(DateTime, InvalidFieldsAreRefusedWithReport215) {
  // Besides fields out of range, the list has real dates that are too late: 2200-12-31 is a proper
  // day, but its seconds exceed 32 bits. These raise the same report.
  const DateCase cases[] =
      {
          {2003, 2, 29, 0, 0, 0, 0},     {2000, 13, 1, 0, 0, 0, 0},  {2000, 0, 1, 0, 0, 0, 0},
          {2000, 1, 0, 0, 0, 0, 0},      {2000, 1, 1, 24, 0, 0, 0},  {2000, 1, 1, 0, 60, 0, 0},
          {2000, 1, 1, 0, 0, 60, 0},     {2201, 1, 1, 0, 0, 0, 0},   {1999, 12, 31, 0, 0, 0, 0},
          {2000, 4, 31, 0, 0, 0, 0},     {2136, 2, 6, 6, 28, 16, 0},  // one second past what 32 bits hold
          {2200, 12, 31, 23, 59, 59, 0},
      };
  for (const DateCase& c : cases) {
    // A new collector per case keeps the count at exactly one report for each refusal.
    ReportCollector collector;
    // Zero is also the right answer for 2000-01-01 00:00:00, so the report is what tells a refusal
    // from that date.
    EXPECT_EQ(DateTimeToSeconds(c.year, c.month, c.day, c.hour, c.minute, c.second), 0u) << c.year;
    ASSERT_EQ(collector.reports.size(), 1u) << c.year << "-" << int(c.month) << "-" << int(c.day);
    const RaiseErrorReport& r = collector.reports[0];
    EXPECT_EQ(r.code, 215);
    EXPECT_EQ(r.show, 0);
    EXPECT_EQ(r.log, 0);
    EXPECT_STREQ(r.source, "datetime.cpp");
  }
}

TEST(DateTime, EveryYearDivisibleByFourIsLeap) {
  EXPECT_EQ(IsLeapYear(2000), 1);
  // The Gregorian calendar has no leap day in 2100 or 2200; the rule here is plain divisibility by
  // four, and stored seconds depend on it.
  EXPECT_EQ(IsLeapYear(2100), 1);
  EXPECT_EQ(IsLeapYear(2200), 1);
  EXPECT_EQ(IsLeapYear(2001), 0);
  EXPECT_EQ(GetDaysInMonth(2100, 2), 29);
  EXPECT_EQ(GetDaysInMonth(2101, 2), 28);
  EXPECT_EQ(GetDaysInMonth(2001, 12), 31);
  // A month outside 1 to 12 has 0 days, which makes any day in it invalid.
  EXPECT_EQ(GetDaysInMonth(2001, 13), 0);
  EXPECT_EQ(GetDaysInMonth(2001, 0), 0);
}

TEST(DateTime, EveryDayRoundTrips) {
  uint32_t expected = 0;
  // 2135 is the last year that fits completely: the walk ends at 49674 days, or 4291833600
  // seconds, below the 32-bit limit.
  for (uint16_t year = 2000; year <= 2135; ++year) {
    for (uint8_t month = 1; month <= 12; ++month) {
      for (uint8_t day = 1; day <= GetDaysInMonth(year, month); ++day) {
        ASSERT_EQ(DateTimeToSeconds(year, month, day, 0, 0, 0), expected);
        uint16_t y;
        uint8_t mo, d, h, mi, s;
        // 3723 seconds are 1 hour, 2 minutes and 3 seconds, so the time fields are checked along
        // with the date.
        SecondsToDateTime(expected + 3723, &y, &mo, &d, &h, &mi, &s);
        ASSERT_TRUE(y == year && mo == month && d == day && h == 1 && mi == 2 && s == 3);
        expected += kDay;
      }
    }
  }
}

TEST(DateTime, TimeOfDay) {
  EXPECT_EQ(TimeToSeconds(1, 2, 3), 3723u);
  uint8_t h, m, s;
  // Whole days are left out of the fields, but the return value is still the full argument.
  EXPECT_EQ(SecondsToTime(kDay + 3723, &h, &m, &s), kDay + 3723);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(s, 3);
}

TEST(DateTime, Formats) {
  char text[kDateTimeTextSize];
  EXPECT_STREQ(FormatDateTime(text, 0), "01/01/2000 00:00:00");
  // The day comes before the month: this is 6 February.
  EXPECT_STREQ(FormatDateTime(text, 0xFFFFFFFFu), "06/02/2136 06:28:15");
  char date[kDateTextSize];
  EXPECT_STREQ(FormatDate(date, 60 * kDay), "01/03/2000");
  char time[kTimeTextSize];
  EXPECT_STREQ(FormatTime(time, 86399), "23:59:59");
}

TEST(DateTime, CurrentTimeIsLocalTimeSince2000) {
  // Any machine running this test is later than 2025-01-01.
  EXPECT_GT(GetCurrentDateTime(), DateTimeToSeconds(2025, 1, 1, 0, 0, 0));
}

}  // namespace
