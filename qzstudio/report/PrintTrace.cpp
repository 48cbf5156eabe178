/*
 * Keeps the trace switch atomic, so threads may set and read it concurrently.
 */
#include "qzstudio/report/PrintTrace.h"

#include <atomic>

namespace {
std::atomic<bool> traceOn{false};
}

void SetPrintTraceEnabled(bool on) { traceOn = on; }
bool IsPrintTraceEnabled() { return traceOn; }
