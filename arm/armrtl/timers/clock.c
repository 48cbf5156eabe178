/*
 * Drives two square-wave generators whose state lives in records the caller passes in. Init
 * prepares a record, the step function advances it, and the out function only reads bit 0 of
 * Status.
 */
#include "clock.h"

#include "../systick.h"

enum { CLOCK_Q = 0x01, TICKS_PER_HERTZ = 20000, SHORTEST_PERIOD = 2 };

void __clock_init(const CLOCK_PROPSTR* p, CLOCK_DATASTR* d) {
  WORD reload = 0;
  /* The division rounds down: 50 gives 400 ticks, while 15000 gives 1 and is raised to 2, the
     least that leaves one low and one high tick. */
  if (p->Frequency != 0 && p->Frequency <= TICKS_PER_HERTZ) reload = (WORD)(TICKS_PER_HERTZ / p->Frequency);
  if (reload < SHORTEST_PERIOD) reload = SHORTEST_PERIOD;
  d->BaseTimeReload = reload;
  d->Count = reload;
  d->Status = 0;
}

void __clock_clock(const CLOCK_PROPSTR* p, CLOCK_DATASTR* d) {
  (void)p;
  if (!IsTickElapsed()) return;
  /* Uses the count before it steps: with a reload of 5, counts 5, 4 and 3 are low, 2 and 1 high. */
  d->Status = d->Count <= d->BaseTimeReload / 2 ? CLOCK_Q : 0;
  if (--d->Count == 0) d->Count = d->BaseTimeReload;
}

BOOLEAN __clock_out(const CLOCK_PROPSTR* p, const CLOCK_DATASTR* d) {
  (void)p;
  return d->Status & CLOCK_Q;
}

void __cyclk_init(const CYCLK_PROPSTR* p, CYCLK_DATASTR* d) {
  (void)p;
  d->Status = 0;
  d->CycleCount = 0;
}

/* Ratio 0 is met only when the 16-bit count wraps, after 65536 calls. */
void __cyclk(const CYCLK_PROPSTR* p, CYCLK_DATASTR* d) {
  if (++d->CycleCount != p->Ratio) return;
  d->Status ^= CLOCK_Q;
  d->CycleCount = 0;
}

BOOLEAN __cyclk_out(const CYCLK_PROPSTR* p, const CYCLK_DATASTR* d) {
  (void)p;
  return d->Status & CLOCK_Q;
}
