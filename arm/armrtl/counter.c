/*
 * Counts rising edges by comparing each input with its copy in Status from the previous call. Each
 * counting function first applies reset or load, then the edge, then refreshes the outputs and
 * stores the inputs, so the edge test must precede that store. Output functions only read the
 * record. CTU, CTD and CTUD share their init and read functions through aliases, which relies on
 * their records having the same layout.
 */
#include "counter.h"

/* A rising edge: the input is set and was clear in the previous call. */
static BOOLEAN Rose(BYTE status, BYTE memory, BOOLEAN input) { return input && !(status & memory); }

/* Status with one bit set or cleared: an input memory or an output. */
static BYTE WithBit(BYTE status, BYTE bit, BOOLEAN on) { return (BYTE)(on ? status | bit : status & ~bit); }

void __ctu_init(CTU_DATASTR* d) {
  d->Status = 0;
  d->Current = 0;
}

void __ctd_init(CTD_DATASTR* d) RTL_ALIAS(__ctu_init);
void __ctud_init(CTUD_DATASTR* d) RTL_ALIAS(__ctu_init);

void __ctu_count(CTU_DATASTR* d, BOOLEAN cu, BOOLEAN r, WORD pv) {
  /* Reset comes before the edge, so a rising cu in the same call leaves Current at 1. The count
     stops at 0xFFFF instead of wrapping to 0. */
  if (r) d->Current = 0;
  if (Rose(d->Status, COUNTER_INPUT1, cu) && d->Current != 0xFFFF) ++d->Current;
  BYTE status = WithBit(d->Status, COUNTER_Q, d->Current >= pv);
  d->Status = WithBit(status, COUNTER_INPUT1, cu);
}

void __ctd_count(CTD_DATASTR* d, BOOLEAN cd, BOOLEAN ld, WORD pv) {
  /* Loading comes first too: pv 5 with a rising cd in the same call leaves 4. The count stops at
     0. */
  if (ld) d->Current = pv;
  if (Rose(d->Status, COUNTER_INPUT1, cd) && d->Current != 0) --d->Current;
  BYTE status = WithBit(d->Status, COUNTER_Q, d->Current == 0);
  d->Status = WithBit(status, COUNTER_INPUT1, cd);
}

void __ctud_count(CTUD_DATASTR* d, BOOLEAN cu, BOOLEAN cd, BOOLEAN r, BOOLEAN ld, WORD pv) {
  if (r) d->Current = 0;
  if (ld) d->Current = (SINT16)pv;
  /* When both inputs rise in one call only the upward edge counts; the cd edge is lost, because
     its memory is still updated below. */
  if (Rose(d->Status, COUNTER_INPUT1, cu)) {
    if (d->Current != INT16_MAX) ++d->Current;
  } else if (Rose(d->Status, COUNTER_INPUT2, cd)) {
    if (d->Current != INT16_MIN) --d->Current;
  }
  BYTE status = WithBit(d->Status, COUNTER_QU, (INT32)d->Current >= (INT32)pv);
  status = WithBit(status, COUNTER_Q, d->Current <= 0);
  status = WithBit(status, COUNTER_INPUT1, cu);
  d->Status = WithBit(status, COUNTER_INPUT2, cd);
}

BOOLEAN __ctu_q(const CTU_DATASTR* d) { return (d->Status & COUNTER_Q) != 0; }

BOOLEAN __ctd_q(const CTD_DATASTR* d) RTL_ALIAS(__ctu_q);
BOOLEAN __ctud_qd(const CTUD_DATASTR* d) RTL_ALIAS(__ctu_q);

WORD __ctu_cv(const CTU_DATASTR* d) { return d->Current; }

WORD __ctu_current(const CTU_DATASTR* d) RTL_ALIAS(__ctu_cv);
WORD __ctd_cv(const CTD_DATASTR* d) RTL_ALIAS(__ctu_cv);
WORD __ctd_current(const CTD_DATASTR* d) RTL_ALIAS(__ctu_cv);
/* Reads the signed count of CTUD as a WORD, so -1 appears as 65535. */
WORD __ctud_cv(const CTUD_DATASTR* d) RTL_ALIAS(__ctu_cv);
WORD __ctud_current(const CTUD_DATASTR* d) RTL_ALIAS(__ctu_cv);

BOOLEAN __ctud_qu(const CTUD_DATASTR* d) { return (d->Status & COUNTER_QU) != 0; }

static WORD StartValue(const COUNTER_PROPSTR* p) { return p->UpDown == 1 ? p->Threshold : p->Base; }

void __counter_init(const COUNTER_PROPSTR* p, COUNTER_DATASTR* d) {
  d->Status = 0;
  d->Count = StartValue(p);
}

/* One counting edge: past its end value the count wraps round to the start. */
static void CountEdge(const COUNTER_PROPSTR* p, COUNTER_DATASTR* d) {
  BOOLEAN up = p->UpDown == 0;
  WORD last = up ? p->Threshold : p->Base;
  /* With Base 0 and Threshold 3, counting up gives 1, 2, 3 and then 0: the output is set on
     reaching 3 and cleared by the wrap. */
  if (d->Count == last) {
    d->Count = up ? p->Base : p->Threshold;
    d->Status = WithBit(d->Status, COUNTER_Q, 0);
    return;
  }
  d->Count = (WORD)(up ? d->Count + 1 : d->Count - 1);
  d->Status = WithBit(d->Status, COUNTER_Q, d->Count == last);
}

void __counter_mainbody(const COUNTER_PROPSTR* p, COUNTER_DATASTR* d, BOOLEAN e, BOOLEAN clk, BOOLEAN r) {
  if (r) d->Count = StartValue(p);
  /* While disabled, the clock memory is frozen as well, so a clk that rose meanwhile and is still
     set counts on the first enabled call. */
  if (!e) return;
  if (Rose(d->Status, COUNTER_INPUT1, clk)) CountEdge(p, d);
  d->Status = WithBit(d->Status, COUNTER_INPUT1, clk);
}

WORD __counter_cnt(const COUNTER_PROPSTR* p, const COUNTER_DATASTR* d) {
  (void)p;
  return d->Count;
}

WORD __counter_count(const COUNTER_PROPSTR* p, const COUNTER_DATASTR* d) RTL_ALIAS(__counter_cnt);

BOOLEAN __counter_th(const COUNTER_PROPSTR* p, const COUNTER_DATASTR* d) {
  (void)p;
  return (d->Status & COUNTER_Q) != 0;
}
