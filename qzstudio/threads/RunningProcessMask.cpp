/*
 * Tells which workers run by the bits of one shared atomic word, which GetRunningProcessMask hands
 * out.
 */
#include "qzstudio/threads/RunningProcessMask.h"

#include "qzstudio/core/GlobalObjects.h"

uint32_t RunningProcessMask_Get() { return GetRunningProcessMask().load(); }
void RunningProcessMask_Set(uint32_t mask) { GetRunningProcessMask() = mask; }
// One atomic step, so bits added by two threads at once both stay; a Get followed by a Set could
// lose one.
void RunningProcessMask_Add(uint32_t bits) { GetRunningProcessMask().fetch_or(bits); }
void RunningProcessMask_Remove(uint32_t bits) { GetRunningProcessMask().fetch_and(~bits); }
uint32_t RunningProcessMask_Test(uint32_t bits) { return RunningProcessMask_Get() & bits; }
// With the mask at 0x204, the bits 0x4 give 0x200: something besides the build runs.
uint32_t RunningProcessMask_Others(uint32_t bits) { return RunningProcessMask_Get() & ~bits; }
int RunningProcessMask_Any() { return RunningProcessMask_Get() != 0 ? 1 : 0; }
int RunningProcessMask_AnyOf(uint32_t bits) { return RunningProcessMask_Test(bits) != 0 ? 1 : 0; }
