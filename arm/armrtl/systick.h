/* Tick and cycle state: once per cycle the movement of the firmware's tick
   counter becomes one flag that every block of the cycle consults. */
#ifndef ARMRTL_SYSTICK_H
#define ARMRTL_SYSTICK_H

#include "rtltypes.h"

extern WORD __TICK_PREV__;
extern BOOLEAN __bTickElapsed;

void SysTickInit(void);
void __HandleSysTick(void);
BOOLEAN IsTickElapsed(void);
BOOLEAN IsFirstCycle(void);

#endif
