// The compiler driver behind the library's exports: one compilation from a command
// line (a new compilation started, the tables set up, the script parsed, the
// assembler file written through a temporary file, the tables freed; its messages
// stay readable until the next one starts), and the debug-information files of a
// linked program. One call at a time, on the caller's thread.
#pragma once

#include <cstdint>
#include <string>

namespace brio {

// 0 when the command line was accepted (whatever the script held), 80 when refused.
// A script with an error (any message) leaves no assembler file, not even an older
// one.
uint16_t CompileFromCommandLine(const char* commandLine);

// Reads "<path>.lst" and the map, writes "<path>.dbg" and "<path>.dbi"; failures go
// to RaiseError. Always 0.
uint16_t WriteDebugInformation(const std::string& path, const std::string& map);

}  // namespace brio
