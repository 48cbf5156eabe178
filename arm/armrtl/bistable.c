/*
 * Keeps each block's state in the bits of one Status byte, which init clears, the mainbody updates
 * and the output functions only read. Aliases let the latches and the semaphore share bodies, so
 * changing an aliased function changes its namesakes too.
 */
#include "bistable.h"

enum { LATCH_Q = 0x01, FFD_CLOCK = 0x01, FFD_Q = 0x80 };

void __rs_init(RS_DATASTR* d) { d->Status = 0; }

void __sr_init(SR_DATASTR* d) RTL_ALIAS(__rs_init);
void __sema_init(SEMA_DATASTR* d) RTL_ALIAS(__rs_init);

void __rs_mainbody(RS_DATASTR* d, BOOLEAN s, BOOLEAN r1) {
  if (r1)
    d->Status = 0;
  else if (s)
    d->Status = LATCH_Q;
}

/* The semaphore is claimed and released as SR is set and reset. */
void __sr_mainbody(SR_DATASTR* d, BOOLEAN s1, BOOLEAN r) {
  if (s1)
    d->Status = LATCH_Q;
  else if (r)
    d->Status = 0;
}

void __sema_mainbody(SEMA_DATASTR* d, BOOLEAN claim, BOOLEAN release) RTL_ALIAS(__sr_mainbody);

BOOLEAN __rs_q1(const RS_DATASTR* d) { return d->Status & LATCH_Q; }

BOOLEAN __sr_q1(const SR_DATASTR* d) RTL_ALIAS(__rs_q1);
BOOLEAN __sema_busy(const SEMA_DATASTR* d) RTL_ALIAS(__rs_q1);

void __ffd_init(FFD_DATASTR* d) { d->Status = 0; }

void __ffd_mainbody(FFD_DATASTR* d, BOOLEAN input, BOOLEAN clock) {
  BYTE status = d->Status;
  /* D is taken only if the clock was clear before: with input and clock set, Status 0x00 becomes
     0x81, while 0x01 stays 0x01. */
  if (clock && !(status & FFD_CLOCK)) status = (BYTE)(input ? status | FFD_Q : status & ~FFD_Q);
  d->Status = (BYTE)(clock ? status | FFD_CLOCK : status & ~FFD_CLOCK);
}

BOOLEAN __ffd_out(const FFD_DATASTR* d) { return (d->Status & FFD_Q) != 0; }

BOOLEAN __ffd_nout(const FFD_DATASTR* d) { return (d->Status & FFD_Q) == 0; }
