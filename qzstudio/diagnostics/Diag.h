// The IDE's diagnostic log: the internal-error report behind RaiseError (output
// window, compiler message, message box and a line in corelog.txt), the LOG lines,
// the channel logs alog0.txt to alog3.txt and the 256 diagnostic counters.
//
// Every log line is "[<time stamp>] - (431.N 'Gen. 31, 2018') <text>\n", appended by
// opening the file, writing and closing it again, so lines of two threads never
// share one open of the file. A file that cannot be opened drops its line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Format.h"

struct DiagSettings {
  std::string logFolder;   // empty: the configured log folder
  int linePauseMs = 100;   // after each LOG and channel line
  int errorPauseMs = 200;  // after each RaiseError line
};

// The settings the log uses from now on.
void SetDiagSettings(const DiagSettings& settings);
DiagSettings GetDiagSettings();

// Installs the IDE's RaiseError and LOG handlers and its diagnostic counters.
void InstallDiagnostics();

// Codes that add the start and close marks around their RaiseError line.
inline constexpr int kDiagProgramStart = 10;
inline constexpr int kDiagProgramClosed = 13;
inline constexpr int kDiagChannelCount = 4;

// A log's path in the folder of the logs; empty while no folder is known (before
// the configuration is loaded), when lines are dropped.
std::string DiagLogPath(const char* fileName);
// "Sun Dec 13 14:28:06 2026": weekday, month, day, time and year of local time.
std::string DiagTimeStamp();
// "[<stamp>] - (431.N 'Gen. 31, 2018') <text>\n".
std::string DiagLogLine(std::string_view text);

// One line in the channel log alog<channel>.txt (channels 0 to 3; 1); others write nothing.
int ChannelLogWrite(int channel, const char* text);

template <class... A>
int ChannelLogPrintf(int channel, std::string_view format, const char* /*source*/, int /*line*/, const A&... args) {
  return ChannelLogWrite(channel, platform::Format(format, args...).c_str());
}

// Every count and value to 0.
void DiagCountersClear();
// The count of a counter (index 0-255; 0 for another).
uint32_t DiagCounterGetCount(uint32_t index);

// Hands a text to the debugger trace (the output pane's trace channel).
void DiagTrace(const char* text);

// The formatted text to the debugger trace and as a LOG line in corelog.txt; 1.
int LogText(const char* text, const char* source, int line);

template <class... A>
int LogPrintf(std::string_view format, const char* source, int line, const A&... args) {
  return LogText(platform::Format(format, args...).c_str(), source, line);
}
