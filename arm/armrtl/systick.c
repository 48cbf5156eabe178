#include "systick.h"

#include "bios.h"

enum { SYSTEM_VAR_FIRST_CYCLE = 1 };

WORD __TICK_PREV__ RTL_COMMON;
BOOLEAN __bTickElapsed RTL_COMMON;

void SysTickInit(void) {
  __TICK_PREV__ = 0;
  __bTickElapsed = 0;
}

/* Any movement counts as one elapsed tick, however far the counter went; a
   counter that wrapped all the way round to the same value counts as none. */
void __HandleSysTick(void) {
  WORD now = GetSystemTick();
  __bTickElapsed = now != __TICK_PREV__;
  __TICK_PREV__ = now;
}

BOOLEAN IsTickElapsed(void) { return __bTickElapsed; }

BOOLEAN IsFirstCycle(void) { return BiosGetSystemVar(SYSTEM_VAR_FIRST_CYCLE) != 0; }
