// Setting up and releasing the compiler's tables around one compilation. The compile
// driver calls InitCompilerTables first, which starts the compilation anew
// (StartCompilation): the settings and the command line's values carry over; the entry point calls
// ReleaseCompilerTables after the driver (a second release frees nothing more). The set-up joins the stages: the
// Thumb-2 printer behind the p-code buffer, and the temporary values' stores and releases made by the lowering.
#pragma once

#include <cstdint>
#include <string_view>

// 0, or 2007 when a table cannot be had.
uint16_t InitCompilerTables();
void ReleaseCompilerTables();
struct tagCOMPILINGPROGRESSION;

// Posts the status text with the tree index and count to the compiling dialog.
void PostProgress(std::string_view status, uint16_t tree, uint16_t trees);
// Sees every record posted after the exchange queue took it; the previous one is
// returned.
using ProgressObserver = void (*)(const tagCOMPILINGPROGRESSION& record);
ProgressObserver SetProgressObserver(ProgressObserver observer);
