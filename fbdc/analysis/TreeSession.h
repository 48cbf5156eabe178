// One tree session of a compilation: the family of the start terminal is grouped,
// and each of its ground terminals is explored in turn; a sourced tree is split at
// shared nodes, given its CAST blocks and handed, terminal by terminal, to the code
// generator.
#pragma once

#include <cstdint>

struct CompileOptions;
struct TerminalPlace;
class TreeSessionCompiler;

// The session of the start terminal; the trees are handed to `compiler`. Always 0:
// faults are queued as messages.
uint16_t CompileTreeSession(CompileOptions& options, TreeSessionCompiler& compiler, const TerminalPlace& start,
                            int16_t session);
