// Internal faults and trace lines of the sheet model.
//
// Every internal fault is reported as codes::kSheetFault through RaiseError with the log on
// and no message box; the caller then answers failure with its tables consistent.
// Trace lines ("ERROR : DATABASE FULL", ...) go to the diagnostic log hook.
#pragma once

#include <source_location>

// Reports the internal fault at `where`; answers codes::kSheetFault.
int RaiseSheetFault(const char* info = nullptr, std::source_location where = std::source_location::current());

// Hands a trace line to LogMessage with the source file and line of `where`.
void TraceSheet(const char* text, std::source_location where = std::source_location::current());
