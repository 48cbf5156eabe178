#include "compare.h"

#include "arith.h"

void __thr_s32_init(const THR_S32_PROPSTR* p) { (void)p; }

void __threshld_init(const THRESHLD_PROPSTR* p) RTL_ALIAS(__thr_s32_init);
void __fcmp_init(const FCMP_PROPSTR* p) RTL_ALIAS(__thr_s32_init);

DINT32 __thr_s32(const THR_S32_PROPSTR* p, DINT32 in) { return __cmp_w(in, p->value, p->qualifier); }

/* Both sides are 16-bit unsigned, so the signed 32-bit comparison orders them. */
BOOLEAN __threshld(const THRESHLD_PROPSTR* p, WORD in) { return __cmp_w(in, p->value, p->qualifier); }

/* The software comparisons answer so that a NaN makes each relation false
   and only the inequality true. */
BOOLEAN __fcmp(const FCMP_PROPSTR* p, FLOAT32 in) {
  FLOAT32 value = p->value;
  switch (p->qualifier) {
    case CMP_EQ: return __eqsf2(in, value) == 0;
    case CMP_NE: return __nesf2(in, value) != 0;
    case CMP_GE: return __gesf2(in, value) >= 0;
    case CMP_LE: return __lesf2(in, value) <= 0;
    case CMP_GT: return __gtsf2(in, value) > 0;
    case CMP_LT: return __ltsf2(in, value) < 0;
    default: return 0;
  }
}
