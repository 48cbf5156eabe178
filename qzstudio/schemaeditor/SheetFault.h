// Internal faults and trace lines of the sheet model.
//
// Every internal fault is reported as codes::kSheetFault through RaiseError with the log on
// and no message box; the caller then answers failure with its tables consistent.
// Trace lines ("ERROR : DATABASE FULL", ...) go to the diagnostic log hook.
#pragma once

// Both take the caller's source file and line by default (the compilers' own
// builtins: not every standard library of ours has std::source_location).

// Reports the internal fault at `file` and `line`; answers codes::kSheetFault.
int RaiseSheetFault(const char* info = nullptr, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Hands a trace line to LogMessage with the source file and line.
void TraceSheet(const char* text, const char* file = __builtin_FILE(), int line = __builtin_LINE());
