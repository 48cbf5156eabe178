/* Comparators of an input against the constant of their properties record,
   with the qualifiers of __cmp_w (arith.h); any other qualifier gives 0. */
#ifndef ARMRTL_COMPARE_H
#define ARMRTL_COMPARE_H

#include "rtltypes.h"

typedef struct RTL_PACKED tagTHR_S32_PROPSTR {
  DINT32 value;
  BYTE qualifier;
  BYTE align1;
} tagTHR_S32_PROPSTR, THR_S32_PROPSTR;
RTL_RECORD_SIZE(tagTHR_S32_PROPSTR, 6);
RTL_FIELD_AT(tagTHR_S32_PROPSTR, qualifier, 4);

typedef struct RTL_PACKED tagTHRESHLD_PROPSTR {
  WORD value;
  BYTE qualifier;
  BYTE align1;
} tagTHRESHLD_PROPSTR, THRESHLD_PROPSTR;
RTL_RECORD_SIZE(tagTHRESHLD_PROPSTR, 4);
RTL_FIELD_AT(tagTHRESHLD_PROPSTR, qualifier, 2);

typedef struct RTL_PACKED tagFCMP_PROPSTR {
  FLOAT32 value;
  BYTE qualifier;
  BYTE align1;
} tagFCMP_PROPSTR, FCMP_PROPSTR;
RTL_RECORD_SIZE(tagFCMP_PROPSTR, 6);
RTL_FIELD_AT(tagFCMP_PROPSTR, qualifier, 4);

void __thr_s32_init(const THR_S32_PROPSTR* p);
void __threshld_init(const THRESHLD_PROPSTR* p);
void __fcmp_init(const FCMP_PROPSTR* p);
DINT32 __thr_s32(const THR_S32_PROPSTR* p, DINT32 in);
BOOLEAN __threshld(const THRESHLD_PROPSTR* p, WORD in);
/* IEEE comparison: with a NaN on either side only "not equal" holds. */
BOOLEAN __fcmp(const FCMP_PROPSTR* p, FLOAT32 in);

#endif
