/* The timer engine behind TP, TON, TOF, TMI, TSQ and the generic timer: a
   reaction table read on every call and an action table per mode read on
   every call in which a system tick elapsed. */
#ifndef ARMRTL_TIMERS_TIMER_H
#define ARMRTL_TIMERS_TIMER_H

#include "../rtltypes.h"

typedef struct RTL_PACKED tagTIMER_PROPSTR {
  WORD empty;
} tagTIMER_PROPSTR;
RTL_RECORD_SIZE(tagTIMER_PROPSTR, 2);

typedef struct RTL_PACKED tagTIMER_DATASTR {
  BYTE Status;        /* bit 0 IN in the latest call, bit 1 IN rose, bit 2 running, bit 5 Q */
  BYTE mode;          /* enum TimerMode */
  DURATION32 current; /* elapsed ticks, tag bits 0 */
} tagTIMER_DATASTR;
RTL_RECORD_SIZE(tagTIMER_DATASTR, 6);
RTL_FIELD_AT(tagTIMER_DATASTR, mode, 1);
RTL_FIELD_AT(tagTIMER_DATASTR, current, 2);

typedef tagTIMER_PROPSTR TIMER_PROPSTR, TP_PROPSTR, TON_PROPSTR, TOF_PROPSTR, TMI_PROPSTR, TSQ_PROPSTR;
typedef tagTIMER_DATASTR TIMER_DATASTR, TP_DATASTR, TON_DATASTR, TOF_DATASTR, TMI_DATASTR, TSQ_DATASTR;

enum TimerMode { TIMER_TP = 0, TIMER_TON = 1, TIMER_TOF = 2, TIMER_TMI = 3, TIMER_TSQ = 4, TIMER_MODES = 5 };

/* Read-only engine tables: reaction codes by mode x 4 + 2 + IN, action codes
   by E2 x 8 + E1 x 4 + running x 2 + IN (only TSQ has the E2 half). */
extern const BYTE reaction[TIMER_MODES * 4];
extern const BYTE __cntact_tp[8];
extern const BYTE __cntact_ton[8];
extern const BYTE __cntact_tof[8];
extern const BYTE __cntact_tmi[8];
extern const BYTE __cntact_tsq[16];

void __timer_init(TIMER_PROPSTR* p, TIMER_DATASTR* d);
void __tp_init(TIMER_PROPSTR* p, TIMER_DATASTR* d);
void __ton_init(TIMER_PROPSTR* p, TIMER_DATASTR* d);
void __tof_init(TIMER_PROPSTR* p, TIMER_DATASTR* d);
void __tmi_init(TIMER_PROPSTR* p, TIMER_DATASTR* d);
void __tsq_init(TIMER_PROPSTR* p, TIMER_DATASTR* d);

void __timer_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, BOOLEAN r, DURATION32 pt1, DURATION32 pt2);
void __tp_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1);
void __ton_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1);
void __tof_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1);
void __tmi_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, BOOLEAN r, DURATION32 pt1);
void __tsq_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1, DURATION32 pt2);

BOOLEAN __timer_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
BOOLEAN __tp_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
BOOLEAN __ton_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
BOOLEAN __tof_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
BOOLEAN __tmi_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
BOOLEAN __tsq_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);

DURATION32 __timer_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
DURATION32 __tp_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
DURATION32 __ton_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
DURATION32 __tof_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
DURATION32 __tmi_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);
DURATION32 __tsq_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d);

#endif
