/*
 * Converts between calendar fields and a single count of seconds, and prints such counts as text.
 * Encoding sums whole years, whole months and days before adding the time of day; decoding peels
 * the same units off in the same order, so both directions depend on one leap-year rule and one
 * month table and must change together. The formatters decode first and then print into the
 * caller's buffer, while the clock functions feed local time through the encoder. No state is kept
 * between calls.
 */
#include "commons/text/datetime.h"

#include <ctime>
#include <limits>

#include "commons/streams/RaiseError.h"
#include "platform/Format.h"

namespace {

constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint16_t kFirstYear = 2000;
constexpr uint16_t kLastYear = 2200;

// Entry 0 unused; 1-12 the months of a common year, 13-24 those of a leap year.
constexpr uint8_t kMonthDays[25] = {0,  31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                    31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

uint32_t DaysInYear(uint16_t year) { return IsLeapYear(year) ? 366 : 365; }

// The 0 returned after the report is also the encoding of 2000-01-01 00:00:00, so the value alone
// does not reveal a failure.
uint32_t Refuse(int line) {
  RaiseError(kDateTimeErrorCode, 0, 0, "datetime.cpp", line, nullptr);
  return 0;
}

bool IsValid(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
  return year >= kFirstYear && year <= kLastYear && day != 0 && month >= 1 && month <= 12 &&
         day <= GetDaysInMonth(year, month) && hour < 24 && minute < 60 && second < 60;
}

}  // namespace

uint32_t TimeToSeconds(uint8_t hour, uint8_t minute, uint8_t second) { return hour * 3600u + minute * 60u + second; }

uint32_t SecondsToTime(uint32_t seconds, uint8_t* hour, uint8_t* minute, uint8_t* second) {
  const uint32_t inDay = seconds % kSecondsPerDay;
  *hour = static_cast<uint8_t>(inDay / 3600);
  *minute = static_cast<uint8_t>(inDay / 60 % 60);
  *second = static_cast<uint8_t>(inDay % 60);
  return seconds;
}

int IsLeapYear(uint16_t year) { return year % 4 == 0 ? 1 : 0; }

uint8_t GetDaysInMonth(uint16_t year, uint8_t month) {
  if (month < 1 || month > 12) return 0;
  // Leap years shift the index by 12: February 2024 reads entry 14, which is 29.
  return kMonthDays[month + (IsLeapYear(year) ? 12 : 0)];
}

uint32_t DateTimeToSeconds(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
  if (!IsValid(year, month, day, hour, minute, second)) return Refuse(__LINE__);
  // Years up to 2200 pass the check, and 2200-01-01 is 73050 days or 6311520000 seconds. A 32-bit
  // sum would wrap before the range test below could notice.
  uint64_t days = 0;
  for (uint16_t y = kFirstYear; y < year; ++y) days += DaysInYear(y);
  for (uint8_t m = 1; m < month; ++m) days += GetDaysInMonth(year, m);
  // Days count from 1 but elapsed days from 0: 2000-03-01 gives 31 + 29 + 0 = 60.
  days += day - 1u;
  const uint64_t total = days * kSecondsPerDay + TimeToSeconds(hour, minute, second);
  if (total > std::numeric_limits<uint32_t>::max()) return Refuse(__LINE__);
  return static_cast<uint32_t>(total);
}

uint32_t SecondsToDateTime(uint32_t seconds, uint16_t* year, uint8_t* month, uint8_t* day, uint8_t* hour,
                           uint8_t* minute, uint8_t* second) {
  uint32_t days = seconds / kSecondsPerDay;
  SecondsToTime(seconds, hour, minute, second);
  // A remainder equal to a full year or month belongs to the next one, hence >= in both loops. For
  // 60 days the year stays 2000, January leaves 29, February leaves 0, and the result is 1 March.
  uint16_t y = kFirstYear;
  while (days >= DaysInYear(y)) days -= DaysInYear(y++);
  uint8_t m = 1;
  while (days >= GetDaysInMonth(y, m)) days -= GetDaysInMonth(y, m++);
  *year = y;
  *month = m;
  *day = static_cast<uint8_t>(days + 1);
  return seconds;
}

char* FormatDateTime(char* buffer, uint32_t seconds) {
  uint16_t year;
  uint8_t month, day, hour, minute, second;
  SecondsToDateTime(seconds, &year, &month, &day, &hour, &minute, &second);
  platform::FormatTo(buffer, kDateTimeTextSize, "%02d/%02d/%04d %02d:%02d:%02d", day, month, year, hour, minute,
                     second);
  return buffer;
}

char* FormatDate(char* buffer, uint32_t seconds) {
  uint16_t year;
  uint8_t month, day, hour, minute, second;
  SecondsToDateTime(seconds, &year, &month, &day, &hour, &minute, &second);
  platform::FormatTo(buffer, kDateTextSize, "%02d/%02d/%04d", day, month, year);
  return buffer;
}

char* FormatTime(char* buffer, uint32_t seconds) {
  uint8_t hour, minute, second;
  SecondsToTime(seconds, &hour, &minute, &second);
  platform::FormatTo(buffer, kTimeTextSize, "%02d:%02d:%02d", hour, minute, second);
  return buffer;
}

uint32_t GetCurrentDateTime() { return LocalDateTimeFromEpoch(std::time(nullptr)); }

uint32_t LocalDateTimeFromEpoch(int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // Years before 2000 give 0 silently, whereas a date in 2137 reaches DateTimeToSeconds, which
  // reports the error.
  if (localtime_r(&time, &local) == nullptr || local.tm_year + 1900 < 2000) return 0;
  // A leap second (tm_sec 60) counts as the last second of its minute.
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
  return DateTimeToSeconds(static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint8_t>(local.tm_mon + 1),
                           static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_hour),
                           static_cast<uint8_t>(local.tm_min), static_cast<uint8_t>(second));
}
