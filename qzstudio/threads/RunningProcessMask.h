// The running-process mask: one bit per worker of the IDE while it runs. Each
// worker's starter sets its bit; the main frame's end handler clears it.
#pragma once

#include <cstdint>

enum : uint32_t {
  RUNNING_BUILD = 0x4,
  RUNNING_AUTOTEST = 0x100,
  RUNNING_LIVECONTROL = 0x200,
};

uint32_t RunningProcessMask_Get();
void RunningProcessMask_Set(uint32_t mask);
// Sets or clears bits atomically.
void RunningProcessMask_Add(uint32_t bits);
void RunningProcessMask_Remove(uint32_t bits);
// The mask AND the bits.
uint32_t RunningProcessMask_Test(uint32_t bits);
// The mask without the bits.
uint32_t RunningProcessMask_Others(uint32_t bits);
int RunningProcessMask_Any();
int RunningProcessMask_AnyOf(uint32_t bits);
