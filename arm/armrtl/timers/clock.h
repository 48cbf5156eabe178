/* Clock generators: the tick clock, a square wave of BaseTimeReload ticks
   high for the lower half of its count, and the cycle clock, which toggles
   every Ratio calls. */
#ifndef ARMRTL_TIMERS_CLOCK_H
#define ARMRTL_TIMERS_CLOCK_H

#include "../rtltypes.h"

typedef struct RTL_PACKED tagCLOCK_PROPSTR {
  WORD Frequency;
} tagCLOCK_PROPSTR, CLOCK_PROPSTR;
RTL_RECORD_SIZE(tagCLOCK_PROPSTR, 2);

typedef struct RTL_PACKED tagCLOCK_DATASTR {
  BYTE Status; /* bit 0 = output */
  BYTE Align;
  WORD Count;
  WORD BaseTimeReload;
} tagCLOCK_DATASTR, CLOCK_DATASTR;
RTL_RECORD_SIZE(tagCLOCK_DATASTR, 6);
RTL_FIELD_AT(tagCLOCK_DATASTR, Count, 2);
RTL_FIELD_AT(tagCLOCK_DATASTR, BaseTimeReload, 4);

typedef struct RTL_PACKED tagCYCLK_PROPSTR {
  WORD Ratio;
} tagCYCLK_PROPSTR, CYCLK_PROPSTR;
RTL_RECORD_SIZE(tagCYCLK_PROPSTR, 2);

typedef struct RTL_PACKED tagCYCLK_DATASTR {
  BYTE Status; /* bit 0 = output */
  BYTE Align1;
  WORD CycleCount;
} tagCYCLK_DATASTR, CYCLK_DATASTR;
RTL_RECORD_SIZE(tagCYCLK_DATASTR, 4);
RTL_FIELD_AT(tagCYCLK_DATASTR, CycleCount, 2);

void __clock_init(const CLOCK_PROPSTR* p, CLOCK_DATASTR* d);
void __clock_clock(const CLOCK_PROPSTR* p, CLOCK_DATASTR* d);
BOOLEAN __clock_out(const CLOCK_PROPSTR* p, const CLOCK_DATASTR* d);
void __cyclk_init(const CYCLK_PROPSTR* p, CYCLK_DATASTR* d);
void __cyclk(const CYCLK_PROPSTR* p, CYCLK_DATASTR* d);
BOOLEAN __cyclk_out(const CYCLK_PROPSTR* p, const CYCLK_DATASTR* d);

#endif
