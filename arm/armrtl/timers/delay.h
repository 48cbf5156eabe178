/* Time filters: the delay (on-delay or pulse of Delay x 20 ticks from a
   rising edge) and the debounce filter, which integrates its input over
   ticks. */
#ifndef ARMRTL_TIMERS_DELAY_H
#define ARMRTL_TIMERS_DELAY_H

#include "../rtltypes.h"

typedef struct RTL_PACKED tagDELY_PROPSTR {
  WORD Delay;
  BYTE Mode;    /* 0 on-delay, other values pulse */
  BYTE Trigger; /* 1: a new edge restarts a running delay */
} tagDELY_PROPSTR, DELY_PROPSTR;
RTL_RECORD_SIZE(tagDELY_PROPSTR, 4);
RTL_FIELD_AT(tagDELY_PROPSTR, Mode, 2);
RTL_FIELD_AT(tagDELY_PROPSTR, Trigger, 3);

typedef struct RTL_PACKED tagDELY_DATASTR {
  BYTE Status; /* bit 0 = input in the previous call, bit 6 = running, bit 7 = output */
  BYTE Align1;
  WORD TicksToGo;
} tagDELY_DATASTR, DELY_DATASTR;
RTL_RECORD_SIZE(tagDELY_DATASTR, 4);
RTL_FIELD_AT(tagDELY_DATASTR, TicksToGo, 2);

typedef struct RTL_PACKED tagDEBOUNCE_PROPSTR {
  WORD convtime;
} tagDEBOUNCE_PROPSTR, DEBOUNCE_PROPSTR;
RTL_RECORD_SIZE(tagDEBOUNCE_PROPSTR, 2);

typedef struct RTL_PACKED tagDEBOUNCE_DATASTR {
  BYTE status; /* bit 0 = output */
  BYTE align1;
  WORD integralTicks;
  WORD requiredTicks;
} tagDEBOUNCE_DATASTR, DEBOUNCE_DATASTR;
RTL_RECORD_SIZE(tagDEBOUNCE_DATASTR, 6);
RTL_FIELD_AT(tagDEBOUNCE_DATASTR, integralTicks, 2);
RTL_FIELD_AT(tagDEBOUNCE_DATASTR, requiredTicks, 4);

void __dely_init(const DELY_PROPSTR* p, DELY_DATASTR* d);
/* Delay x 20 ticks, held at 0xFFFF when that does not fit in 16 bits. */
void __dely_mainbody(const DELY_PROPSTR* p, DELY_DATASTR* d, BOOLEAN input);
BOOLEAN __dely_out(const DELY_PROPSTR* p, const DELY_DATASTR* d);

void __debounce_init(const DEBOUNCE_PROPSTR* p, DEBOUNCE_DATASTR* d);
void __debounce(const DEBOUNCE_PROPSTR* p, DEBOUNCE_DATASTR* d, BOOLEAN in);
BOOLEAN __debounce_out(const DEBOUNCE_PROPSTR* p, const DEBOUNCE_DATASTR* d);

#endif
