// One sheet compilation as the build asks for it: the command line read, the trace
// files opened, the compile driver run, everything released again.
#pragma once

#include <cstdint>

struct CompileOptions;

// The compile driver: compiles the netlist into the output file; 0 or the code of
// the fault it has reported.
using CompileNetworkFunction = uint16_t (*)(CompileOptions& options, const char* netlistPath, const char* outputPath);
// Installs the driver (CompileNetwork unless changed); the previous one is returned.
CompileNetworkFunction SetCompileNetwork(CompileNetworkFunction driver);

// 0 on success; the parse result for a command line that is refused (nothing is
// compiled); 2005 when the trace files cannot be opened; else the driver's result.
uint16_t CompilerEntryPoint(const char* commandLine);
