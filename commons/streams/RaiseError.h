// The IDE's internal-error report.
//
// Foundation code reports internal faults through RaiseError. Without an installed
// handler the report line goes to the trace (stderr) and, when the caller asks to
// show it, into a message box through platform::ShowMessage. The IDE installs a
// handler that also writes the output window and appends the diagnostic log.
#pragma once

#include <functional>
#include <string>

// The code of an internal fault of the IDE's own code (0xFFFB as the 16-bit code).
inline constexpr int kInternal = -5;
// The code of a window's rows out of step with the list they show.
inline constexpr int kInconsistent = -2;

// One report as the caller raised it.
struct RaiseErrorReport {
  int code = 0;
  int show = 0;                  // also show it in the output window and a message box
  int log = 0;                   // also append it to the diagnostic log
  const char* source = nullptr;  // source file name, or null
  int line = 0;
  const char* info = nullptr;  // additional text, or null
};

using RaiseErrorHandler = std::function<void(const RaiseErrorReport&)>;

// Installs `handler`; an empty handler restores the default. Returns the previous one.
RaiseErrorHandler SetRaiseErrorHandler(RaiseErrorHandler handler);

// Reports an internal error and returns `code`. Never fails.
int RaiseError(int code, int show, int log, const char* source, int line, const char* info);

// "RaiseError : Code=%d Source=<%s> Line=<%d>", or "RaiseError : Code=%d" without a source.
std::string FormatRaiseErrorLine(const RaiseErrorReport& report);

// The message box text, for the user: the additional text when the report carries
// one, then "Internal error <code>". Where it was raised (the report line) goes to
// the trace and the log, not into the box.
std::string FormatRaiseErrorMessage(const RaiseErrorReport& report);

// The title of the message box.
inline constexpr const char* kRaiseErrorTitle = "RaiseError";
