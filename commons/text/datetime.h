// Points in time as unsigned 32-bit seconds since 2000-01-01 00:00:00, without time zone.
//
// Calendar rule of the system: every year divisible by 4 is a leap year, 2100 and
// 2200 included. Years run from 2000 to 2200, and a point in time must fit 32 bits
// (the last one is 2136-02-06 06:28:15).
#pragma once

#include <cstdint>

// Text sizes of the formatters, terminating zero included.
inline constexpr int kDateTimeTextSize = 20;  // "dd/mm/yyyy hh:mm:ss"
inline constexpr int kDateTextSize = 11;      // "dd/mm/yyyy"
inline constexpr int kTimeTextSize = 9;       // "hh:mm:ss"

// Error code reported for an invalid date or time.
inline constexpr int kDateTimeErrorCode = 215;

uint32_t TimeToSeconds(uint8_t hour, uint8_t minute, uint8_t second);

// Splits `seconds` modulo one day into the time of day; returns `seconds`.
uint32_t SecondsToTime(uint32_t seconds, uint8_t* hour, uint8_t* minute, uint8_t* second);

// Seconds since 2000; 0 after reporting error 215 when a field is out of range or the
// point in time does not fit 32 bits.
uint32_t DateTimeToSeconds(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);

int IsLeapYear(uint16_t year);

// Days of `month` (1 to 12) of `year`; 0 for a month out of range.
uint8_t GetDaysInMonth(uint16_t year, uint8_t month);

// The calendar fields of `seconds`; returns `seconds`.
uint32_t SecondsToDateTime(uint32_t seconds, uint16_t* year, uint8_t* month, uint8_t* day, uint8_t* hour,
                           uint8_t* minute, uint8_t* second);

// "%02d/%02d/%04d %02d:%02d:%02d" (day, month, year, hour, minute, second) into
// `buffer` of kDateTimeTextSize bytes; returns `buffer`.
char* FormatDateTime(char* buffer, uint32_t seconds);

// "%02d/%02d/%04d" (day, month, year) into `buffer` of kDateTextSize bytes.
char* FormatDate(char* buffer, uint32_t seconds);

// "%02d:%02d:%02d" into `buffer` of kTimeTextSize bytes.
char* FormatTime(char* buffer, uint32_t seconds);

// The computer's local time as seconds since 2000 (0 when it is outside the range).
uint32_t GetCurrentDateTime();
// A point of the system clock (seconds since 1970-01-01 UTC) in local time as seconds
// since 2000 (0 when it is outside the range).
uint32_t LocalDateTimeFromEpoch(int64_t seconds);
