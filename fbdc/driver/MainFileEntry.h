// The main-file generation as the build asks for it: the command line read, the main
// file written beside its final name and put in place when complete.
#pragma once

#include <cstdint>

// 0 when the file was written; 1 when the command line is refused, the file cannot
// be created or a write fails (an older file of the name is then left as it was).
uint16_t CreateMultisheetMainFile(const char* commandLine);
