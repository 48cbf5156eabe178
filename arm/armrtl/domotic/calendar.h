/* Calendar blocks: the week timer, whose switching programme the firmware's
   week-timer kernel holds, and srtimer, which reads the clock and has no
   output of its own yet. */
#ifndef ARMRTL_DOMOTIC_CALENDAR_H
#define ARMRTL_DOMOTIC_CALENDAR_H

#include "../rtltypes.h"

typedef struct RTL_PACKED tagPCTIMER_PROPSTR {
  BYTE timerChannel;
  BYTE align;
} tagPCTIMER_PROPSTR, PCTIMER_PROPSTR;
RTL_RECORD_SIZE(tagPCTIMER_PROPSTR, 2);

typedef struct RTL_PACKED tagPCTIMER_DATASTR {
} tagPCTIMER_DATASTR, PCTIMER_DATASTR;
RTL_RECORD_SIZE(tagPCTIMER_DATASTR, 0);

typedef struct RTL_PACKED tagSRTIMER_PROPSTR {
} tagSRTIMER_PROPSTR, SRTIMER_PROPSTR;
RTL_RECORD_SIZE(tagSRTIMER_PROPSTR, 0);

typedef struct RTL_PACKED tagSRTIMER_DATASTR {
  DWORD threshold;
} tagSRTIMER_DATASTR, SRTIMER_DATASTR;
RTL_RECORD_SIZE(tagSRTIMER_DATASTR, 4);

void __pctimer_init(const PCTIMER_PROPSTR* p, PCTIMER_DATASTR* d);
void __pctimer(const PCTIMER_PROPSTR* p, PCTIMER_DATASTR* d);
BOOLEAN __pctimer_out1(const PCTIMER_PROPSTR* p, const PCTIMER_DATASTR* d);
BOOLEAN __pctimer_out2(const PCTIMER_PROPSTR* p, const PCTIMER_DATASTR* d);

void __srtimer_init(const SRTIMER_PROPSTR* p, SRTIMER_DATASTR* d);
void __srtimer(const SRTIMER_PROPSTR* p, SRTIMER_DATASTR* d, BOOLEAN e, BOOLEAN in, DURATION32 pt);
BOOLEAN __srtimer_out(const SRTIMER_PROPSTR* p, const SRTIMER_DATASTR* d);

#endif
