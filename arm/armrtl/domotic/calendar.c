/*
 * Answers the week timer's two outputs by asking the firmware at each query, so no state is kept
 * in its data record and __pctimer itself has nothing to do. The queries go through the firmware
 * entry routine, so BiosInit must have run first.
 */
#include "calendar.h"

#include "../bios.h"

enum { WEEK_TIMER_OUTPUT_STATE = 1 };

void __pctimer_init(const PCTIMER_PROPSTR* p, PCTIMER_DATASTR* d) {
  (void)p;
  (void)d;
}

void __pctimer(const PCTIMER_PROPSTR* p, PCTIMER_DATASTR* d) RTL_ALIAS(__pctimer_init);

/* Asks the week-timer kernel whether one output channel of the timer is on. */
static BOOLEAN WeekTimerOutput(const PCTIMER_PROPSTR* p, BYTE channel) {
  tagWEEKTIMERKERNELCTRL control;
  control.timerID = p->timerChannel;
  control.channelID = channel;
  /* Only the low byte of the firmware's answer counts: 0x100 would read as off. */
  return (BYTE)BiosWeekTimerControl(WEEK_TIMER_OUTPUT_STATE, &control);
}

BOOLEAN __pctimer_out1(const PCTIMER_PROPSTR* p, const PCTIMER_DATASTR* d) {
  (void)d;
  return WeekTimerOutput(p, 1);
}

BOOLEAN __pctimer_out2(const PCTIMER_PROPSTR* p, const PCTIMER_DATASTR* d) {
  (void)d;
  return WeekTimerOutput(p, 2);
}

void __srtimer_init(const SRTIMER_PROPSTR* p, SRTIMER_DATASTR* d) {
  (void)p;
  (void)d;
}

void __srtimer(const SRTIMER_PROPSTR* p, SRTIMER_DATASTR* d, BOOLEAN e, BOOLEAN in, DURATION32 pt) {
  (void)p;
  (void)d;
  (void)e;
  (void)in;
  (void)pt;
  tagSYSTIME now;
  BiosGetRTCTime(&now);
}

BOOLEAN __srtimer_out(const SRTIMER_PROPSTR* p, const SRTIMER_DATASTR* d) {
  (void)p;
  (void)d;
  return 0;
}
