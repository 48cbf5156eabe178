/*
 * Runs all timer modes through one table-driven engine, __timer_timer. Each call latches the
 * input, looks up a reaction code by mode and IN, and may mark the timer running; only when a tick
 * has elapsed does it look up an action code and apply it to the elapsed time and Q. The mode
 * stored by the init functions selects the tables, so it must be set before the first timer call.
 * The Q and ET functions just read the record.
 */
#include "timer.h"

#include "../systick.h"

enum TimerStatus { TIMER_IN = 0x01, TIMER_ROSE = 0x02, TIMER_RUNNING = 0x04, TIMER_Q = 0x20 };

/* Reaction codes. */
enum { REACT_RUN = 0x02, REACT_PRESET1 = 0x10, REACT_PRESET2 = 0x20 };
/* Action codes. */
enum { ACT_RESET = 0x01, ACT_COUNT = 0x04, ACT_CLEAR = 0x08, ACT_Q = 0x10 };

/* Ticks are counted in bits 0-27; ET carries the tag 1 in bits 28-31. */
#define TIMER_TICK_MASK 0x0FFFFFFFu
#define TIMER_ET_TAG 0x10000000u

/* One row of four per mode, indexed with 2 + IN. Bit 0x02 marks the timer running, 0x10 compares
   against the first preset and 0x20 against the second, which only the TSQ row asks for. */
const BYTE reaction[TIMER_MODES * 4] = {
    0x11, 0x11, 0x11, 0x12, /* TP */
    0x10, 0x12, 0x12, 0x12, /* TON */
    0x11, 0x11, 0x11, 0x12, /* TOF */
    0x11, 0x11, 0x11, 0x12, /* TMI */
    0x31, 0x32, 0x31, 0x32  /* TSQ */
};

/* Indexed by E2 * 8 + E1 * 4 + running * 2 + IN. */
const BYTE __cntact_tp[8] = {0x01, 0x01, 0x14, 0x14, 0x01, 0x01, 0x01, 0x12};
/* With a preset of 3 and IN held on, entry 3 counts 0 to 3 over three ticks, then entry 7 turns Q
   on at the fourth and holds the count. IN off resets through entry 0, 2, 4 or 6. */
const BYTE __cntact_ton[8] = {0x01, 0x01, 0x01, 0x04, 0x01, 0x01, 0x01, 0x12};
/* While IN is on, entry 3 keeps Q on and the count at 0. After IN falls, entry 2 counts with Q
   still on until the preset is reached, then entry 6 turns Q off and holds the count. */
const BYTE __cntact_tof[8] = {0x01, 0x01, 0x14, 0x18, 0x01, 0x01, 0x02, 0x01};
/* No entry resets, so the time adds up over separate periods of IN; only the r argument of the
   timer call clears it. */
const BYTE __cntact_tmi[8] = {0x02, 0x04, 0x02, 0x04, 0x12, 0x14, 0x12, 0x14};
/* With presets 2 and 5 and IN on, Q is off while the count goes from 0 to 2, on while it goes from
   2 to 5, and the next tick clears both: six ticks a round. The second preset must be the larger
   for Q to come on. */
const BYTE __cntact_tsq[16] = {0x02, 0x04, 0x02, 0x04, 0x12, 0x14, 0x12, 0x14,
                               0x01, 0x01, 0x01, 0x01, 0x08, 0x08, 0x08, 0x08};

/* The action table of each mode; only TSQ has the second preset's half. */
static const BYTE* const actions[TIMER_MODES] = {__cntact_tp, __cntact_ton, __cntact_tof, __cntact_tmi, __cntact_tsq};

enum { ELAPSED1 = 4, ELAPSED2 = 8 };

static void InitMode(TIMER_PROPSTR* p, TIMER_DATASTR* d, BYTE mode) {
  d->mode = mode;
  __timer_init(p, d);
}

void __timer_init(TIMER_PROPSTR* p, TIMER_DATASTR* d) {
  (void)p;
  (void)d;
}

void __tp_init(TIMER_PROPSTR* p, TIMER_DATASTR* d) { InitMode(p, d, TIMER_TP); }

void __ton_init(TIMER_PROPSTR* p, TIMER_DATASTR* d) { InitMode(p, d, TIMER_TON); }

void __tof_init(TIMER_PROPSTR* p, TIMER_DATASTR* d) { InitMode(p, d, TIMER_TOF); }

void __tmi_init(TIMER_PROPSTR* p, TIMER_DATASTR* d) { InitMode(p, d, TIMER_TMI); }

void __tsq_init(TIMER_PROPSTR* p, TIMER_DATASTR* d) { InitMode(p, d, TIMER_TSQ); }

/* The input flags of every call: IN and whether it rose. */
static BYTE LatchInput(BYTE status, BOOLEAN in) {
  status &= (BYTE) ~(TIMER_IN | TIMER_ROSE);
  if (in && !(status & TIMER_IN)) status |= TIMER_ROSE;
  return (BYTE)(status | in);
}

/* The action code of a tick, with the count limit it brings. At the counting
   limit every mode reads its table as preset 1 elapsed and preset 2 not, and
   the limit stops counting, so the timer keeps its elapsed time. */
static BYTE ActionOfTick(const TIMER_DATASTR* d, BYTE reactCode, BOOLEAN in, DURATION32 pt1, DURATION32 pt2,
                         DURATION32* limit) {
  unsigned index = (d->Status & TIMER_RUNNING ? 2u : 0u) + in;
  *limit = 0;
  if (d->current >= TIMER_TICK_MASK) {
    *limit = TIMER_TICK_MASK;
    index += ELAPSED1;
    return actions[d->mode][index];
  }
  if (reactCode & REACT_PRESET1) {
    *limit = pt1 & TIMER_TICK_MASK;
    /* The preset may carry a tag in its top bits, which would make it compare far too large, so
       only the tick bits count. */
    index += d->current >= (pt1 & TIMER_TICK_MASK) ? ELAPSED1 : 0u;
  }
  if (reactCode & REACT_PRESET2) {
    *limit = pt2;
    index += d->current >= (pt2 & TIMER_TICK_MASK) ? ELAPSED2 : 0u;
  }
  return actions[d->mode][index];
}

/* The order matters: a reset wipes Status first, so Q is decided last. A code without ACT_Q turns
   Q off, and one without count, clear or reset holds the time. */
static void ApplyAction(TIMER_DATASTR* d, BYTE actCode, DURATION32 limit) {
  if (actCode & ACT_RESET) {
    d->current = 0;
    d->Status = 0;
  }
  if ((actCode & ACT_COUNT) && d->current < limit) ++d->current;
  if (actCode & ACT_CLEAR) d->current = 0;
  if (actCode & ACT_Q)
    d->Status |= TIMER_Q;
  else
    d->Status &= (BYTE)~TIMER_Q;
}

void __timer_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, BOOLEAN r, DURATION32 pt1, DURATION32 pt2) {
  (void)p;
  in = in != 0;
  d->Status = LatchInput(d->Status, in);
  /* Takes effect on every call, not just at a tick, and leaves Status alone. */
  if (r) d->current = 0;
  /* A mode outside the tables would index past their ends, so such a record is left without
     reaction or action. */
  if (d->mode >= TIMER_MODES) return;
  BYTE reactCode = reaction[d->mode * 4 + 2 + in];
  /* Marked between ticks as well, so for TP an IN pulse that ends before the next tick still
     starts the timer. */
  if (reactCode & REACT_RUN) d->Status |= TIMER_RUNNING;
  if (!IsTickElapsed()) return;
  DURATION32 limit;
  BYTE actCode = ActionOfTick(d, reactCode, in, pt1, pt2, &limit);
  ApplyAction(d, actCode, limit);
}

void __tp_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1) { __timer_timer(p, d, in, 0, pt1, 0); }

/* One body can serve these names because the mode comes from the record, not from the function
   called. */
void __ton_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1) RTL_ALIAS(__tp_timer);
void __tof_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1) RTL_ALIAS(__tp_timer);

void __tmi_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, BOOLEAN r, DURATION32 pt1) {
  __timer_timer(p, d, in, r, pt1, 0);
}

void __tsq_timer(TIMER_PROPSTR* p, TIMER_DATASTR* d, BOOLEAN in, DURATION32 pt1, DURATION32 pt2) {
  __timer_timer(p, d, in, 0, pt1, pt2);
}

BOOLEAN __timer_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) {
  (void)p;
  return (d->Status & TIMER_Q) != 0;
}

BOOLEAN __tp_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_q);
BOOLEAN __ton_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_q);
BOOLEAN __tof_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_q);
BOOLEAN __tmi_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_q);
BOOLEAN __tsq_q(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_q);

DURATION32 __timer_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) {
  (void)p;
  /* Counting stops at 0x0FFFFFFF, so the tag never collides with the time: 250 ticks read as
     0x100000FA. */
  return d->current | TIMER_ET_TAG;
}

DURATION32 __tp_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_et);
DURATION32 __ton_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_et);
DURATION32 __tof_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_et);
DURATION32 __tmi_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_et);
DURATION32 __tsq_et(const TIMER_PROPSTR* p, const TIMER_DATASTR* d) RTL_ALIAS(__timer_et);
