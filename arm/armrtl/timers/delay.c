/*
 * Filters a Boolean input over system ticks in two ways: a delay started by a rising edge, and an
 * up-down counter that damps bounce. Init must run before the first step call, since it sets the
 * tick counts the step works from; the out functions only read the output bit.
 */
#include "delay.h"

#include "../systick.h"

enum { DELY_INPUT = 0x01, DELY_RUNNING = 0x40, DELY_Q = 0x80 };
enum { DEBOUNCE_Q = 0x01, DEBOUNCE_TICK_TIME = 100 };

void __dely_init(const DELY_PROPSTR* p, DELY_DATASTR* d) {
  (void)p;
  d->Status = 0;
  d->TicksToGo = 0;
}

static WORD DelayTicks(const DELY_PROPSTR* p) {
  /* Worked out in 32 bits because the result can pass 16: 3276 gives 65520 ticks, while 3277 gives
     65540 and is held at 65535. */
  INT32 ticks = (INT32)p->Delay * 1000 / 50;
  return ticks > 0xFFFF ? 0xFFFF : (WORD)ticks;
}

/* The on-delay: the output comes on when the time has run out and stays on
   while the input does. */
static BYTE OnDelay(const DELY_PROPSTR* p, DELY_DATASTR* d, BYTE status, BOOLEAN edge, BOOLEAN input) {
  if (edge && !(status & DELY_RUNNING)) {
    d->TicksToGo = DelayTicks(p);
    status |= DELY_RUNNING;
  }
  if (!(status & DELY_RUNNING) || d->TicksToGo != 0) return status;
  /* The input is not looked at in the call that sets the output, so the output lasts at least
     until the next call. */
  if (!(status & DELY_Q)) return status | DELY_Q;
  return input ? status : (BYTE)(status & ~(DELY_Q | DELY_RUNNING));
}

/* The pulse: on from the edge until the time has run out. */
static BYTE Pulse(const DELY_PROPSTR* p, DELY_DATASTR* d, BYTE status, BOOLEAN edge) {
  if (edge && !(status & DELY_RUNNING)) {
    d->TicksToGo = DelayTicks(p);
    status |= DELY_Q | DELY_RUNNING;
  }
  if (d->TicksToGo == 0) status &= (BYTE) ~(DELY_Q | DELY_RUNNING);
  return status;
}

void __dely_mainbody(const DELY_PROPSTR* p, DELY_DATASTR* d, BOOLEAN input) {
  input = input != 0;
  BYTE status = d->Status;
  BOOLEAN edge = input && !(status & DELY_INPUT);
  status = (BYTE)((status & ~DELY_INPUT) | input);
  /* Only a delay already running is reloaded here; OnDelay and Pulse load the time of one that is
     not. */
  if (p->Trigger == 1 && (status & DELY_RUNNING) && edge) d->TicksToGo = DelayTicks(p);
  /* Counts down before the mode function runs, so a delay first started in this call does not lose
     a tick at once. */
  if (IsTickElapsed() && d->TicksToGo != 0) --d->TicksToGo;
  d->Status = p->Mode == 0 ? OnDelay(p, d, status, edge, input) : Pulse(p, d, status, edge);
}

BOOLEAN __dely_out(const DELY_PROPSTR* p, const DELY_DATASTR* d) {
  (void)p;
  return (d->Status & DELY_Q) != 0;
}

void __debounce_init(const DEBOUNCE_PROPSTR* p, DEBOUNCE_DATASTR* d) {
  /* Rounds down to whole ticks: 250 requires 2, and anything below 100 still requires 1. */
  WORD required = p->convtime / DEBOUNCE_TICK_TIME;
  d->integralTicks = 0;
  d->requiredTicks = required != 0 ? required : 1;
}

void __debounce(const DEBOUNCE_PROPSTR* p, DEBOUNCE_DATASTR* d, BOOLEAN in) {
  (void)p;
  if (!IsTickElapsed()) return;
  if (in && d->integralTicks < d->requiredTicks)
    ++d->integralTicks;
  else if (!in && d->integralTicks > 0)
    --d->integralTicks;
  d->status = d->integralTicks >= d->requiredTicks ? DEBOUNCE_Q : 0;
}

BOOLEAN __debounce_out(const DEBOUNCE_PROPSTR* p, const DEBOUNCE_DATASTR* d) {
  (void)p;
  return d->status & DEBOUNCE_Q;
}
