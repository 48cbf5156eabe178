/* Plain-call primitives: comparison, division, selection and conversions to
   float. The in-line operand primitives, sums and rotations are hand-written
   in bitprims.S and arithprims.S. */
#ifndef ARMRTL_ARITH_H
#define ARMRTL_ARITH_H

#include "rtltypes.h"

/* Comparison qualifiers, shared with the threshold blocks. */
enum CompareQualifier { CMP_EQ = 0, CMP_NE = 1, CMP_GE = 2, CMP_LE = 3, CMP_GT = 4, CMP_LT = 5 };

BOOLEAN __cmp_w(INT32 a, INT32 b, ULNG32 qualifier);
ULNG32 __div_u32(ULNG32 dividend, ULNG32 divisor);
ULNG32 __div(ULNG32 dividend, ULNG32 divisor);
ULNG32 __mod_u32(ULNG32 a, ULNG32 b);
ULNG32 __mod(ULNG32 a, ULNG32 b);
ULNG32 __mux(ULNG32 k, ULNG32 in0, ULNG32 in1, ULNG32 in2, ULNG32 in3);
/* These take the whole register and use only its low 16, 32 or 8 bits, so a
   caller need not extend a narrow value first. */
FLOAT32 __u16_to_float(ULNG32 value);
FLOAT32 __u32_to_float(ULNG32 value);
FLOAT32 __bool_to_float(ULNG32 value);

/* The toolchain's single-precision routines. */
FLOAT32 __floatunsisf(unsigned int value);
FLOAT32 __floatsisf(int value);
FLOAT32 __addsf3(FLOAT32 a, FLOAT32 b);
FLOAT32 __subsf3(FLOAT32 a, FLOAT32 b);
FLOAT32 __mulsf3(FLOAT32 a, FLOAT32 b);
FLOAT32 __divsf3(FLOAT32 a, FLOAT32 b);
int __eqsf2(FLOAT32 a, FLOAT32 b);
int __nesf2(FLOAT32 a, FLOAT32 b);
int __gesf2(FLOAT32 a, FLOAT32 b);
int __gtsf2(FLOAT32 a, FLOAT32 b);
int __lesf2(FLOAT32 a, FLOAT32 b);
int __ltsf2(FLOAT32 a, FLOAT32 b);

/* The IEEE-754 bits of a float, as the float-to-integer routines take them. */
static inline ULNG32 FloatBitsOf(FLOAT32 value) {
  union {
    FLOAT32 f;
    ULNG32 u;
  } bits = {value};
  return bits.u;
}

#endif
