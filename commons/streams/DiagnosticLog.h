// Diagnostic log lines and diagnostic counters of the IDE.
//
// LogMessage hands one "LOG: Msg=<%s> Source=<%s> Line=<%d>" event to the installed
// log handler; without one the line goes to the trace (stderr). The IDE installs a
// handler that appends the line, with its time stamp, to the core log.
//
// The 256 diagnostic counters (indexes 0 to 255) serve as track points; an index
// above 255 is ignored. Without an installed handler they live in a process-wide
// array.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One log event as the caller raised it.
struct LogMessageReport {
  const char* text = nullptr;
  const char* source = nullptr;  // source file name, or null
  int line = 0;
};

using LogMessageHandler = std::function<void(const LogMessageReport&)>;

// Installs `handler`; an empty handler restores the default. Returns the previous one.
LogMessageHandler SetLogMessageHandler(LogMessageHandler handler);

void LogMessage(const char* text, const char* source, int line);

// "LOG: Msg=<%s> Source=<%s> Line=<%d>".
std::string FormatLogMessageLine(const LogMessageReport& report);

inline constexpr uint32_t kDiagCounterCount = 256;

// Where the counters live: `increment` adds a value, `getValue` reads one. Both are
// called only with an index below kDiagCounterCount.
struct DiagCounterHandler {
  std::function<void(uint32_t index, int32_t value)> increment;
  std::function<int32_t(uint32_t index)> getValue;
};

// Installs `handler` (both functions, or neither to restore the process-wide array).
// Returns the previous one.
DiagCounterHandler SetDiagCounterHandler(DiagCounterHandler handler);

void DiagCounterIncrement(uint32_t index, int32_t value);
// 0 for an index above 255.
int32_t DiagCounterGetValue(uint32_t index);
