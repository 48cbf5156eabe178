/* Latches and the D flip-flop: RS (reset wins), SR (set wins), the semaphore
   and FFD, which stores D on each rising edge of its clock. */
#ifndef ARMRTL_BISTABLE_H
#define ARMRTL_BISTABLE_H

#include "rtltypes.h"

typedef struct RTL_PACKED tagRS_DATASTR {
  BYTE Status; /* bit 0 = output */
  BYTE Align;
} tagRS_DATASTR, RS_DATASTR;
RTL_RECORD_SIZE(tagRS_DATASTR, 2);

typedef tagRS_DATASTR tagSR_DATASTR, SR_DATASTR, tagSEMA_DATASTR, SEMA_DATASTR;

typedef struct RTL_PACKED tagFFD_DATASTR {
  BYTE Status; /* bit 0 = Clock in the previous call, bit 7 = output */
} tagFFD_DATASTR, FFD_DATASTR;
RTL_RECORD_SIZE(tagFFD_DATASTR, 1);

void __rs_init(RS_DATASTR* d);
void __sr_init(SR_DATASTR* d);
void __sema_init(SEMA_DATASTR* d);
void __rs_mainbody(RS_DATASTR* d, BOOLEAN s, BOOLEAN r1);
void __sr_mainbody(SR_DATASTR* d, BOOLEAN s1, BOOLEAN r);
void __sema_mainbody(SEMA_DATASTR* d, BOOLEAN claim, BOOLEAN release);
BOOLEAN __rs_q1(const RS_DATASTR* d);
BOOLEAN __sr_q1(const SR_DATASTR* d);
BOOLEAN __sema_busy(const SEMA_DATASTR* d);

void __ffd_init(FFD_DATASTR* d);
void __ffd_mainbody(FFD_DATASTR* d, BOOLEAN input, BOOLEAN clock);
BOOLEAN __ffd_out(const FFD_DATASTR* d);
BOOLEAN __ffd_nout(const FFD_DATASTR* d);

#endif
