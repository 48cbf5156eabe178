/* Limiters, selectors and the 1-of-8 decoder: plain values, no records
   except the decoder's. */
#ifndef ARMRTL_SELECT_H
#define ARMRTL_SELECT_H

#include "rtltypes.h"

typedef struct RTL_PACKED tagDEC1_8_DATASTR {
  BYTE Selection;
  BYTE Align1;
} tagDEC1_8_DATASTR, DEC1_8_DATASTR;
RTL_RECORD_SIZE(tagDEC1_8_DATASTR, 2);

/* The upper bound is tested first, so mx wins when mn > mx. */
WORD16 __limit(WORD16 mn, WORD16 in, WORD16 mx);
WORD16 __max(WORD16 in1, WORD16 in2);
WORD16 __min(WORD16 in1, WORD16 in2);
DINT32 __lim_s32(DINT32 mn, DINT32 in, DINT32 mx);
DINT32 __max_s32(DINT32 in1, DINT32 in2);
DINT32 __min_s32(DINT32 in1, DINT32 in2);

void __dec1_8_init(DEC1_8_DATASTR* d);
void __dec1_8(DEC1_8_DATASTR* d, BYTE s, BOOLEAN e);
BYTE __dec1_8_selection(const DEC1_8_DATASTR* d);

#define RTL_DEC1_8_OUTPUTS(X) X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7)
#define RTL_DECLARE_DEC1_8_OUT(n) BOOLEAN __dec1_8_out##n(const DEC1_8_DATASTR* d);
RTL_DEC1_8_OUTPUTS(RTL_DECLARE_DEC1_8_OUT)
#undef RTL_DECLARE_DEC1_8_OUT

#endif
