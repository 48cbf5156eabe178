// Label texts of the compiler's own names.
#pragma once

#include <string>

// True when the name holds a "-", which no assembler label may.
bool HasDashInName(const char* name);
// The name with every "-" written as "_%02X_" of its character code (A-B gives A_2D_B).
std::string MangleDashes(const char* name);
