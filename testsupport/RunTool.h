// Runs a tool of the test equipment (an assembler, a dump program) by its argument
// vector, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace qztest {

// The tool's standard output and error; empty when it cannot be run. `exitCode` is
// the tool's exit code, -1 when it did not run. It runs in `workingFolder` when one
// is given.
std::string RunTool(const std::vector<std::string>& argv, int& exitCode, const std::string& workingFolder = {});

}  // namespace qztest
