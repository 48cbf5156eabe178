#include "arith.h"

typedef BOOLEAN (*Relation)(INT32 a, INT32 b);

static BOOLEAN IsEqual(INT32 a, INT32 b) { return a == b; }
static BOOLEAN IsNotEqual(INT32 a, INT32 b) { return a != b; }
static BOOLEAN IsGreaterOrEqual(INT32 a, INT32 b) { return a >= b; }
static BOOLEAN IsLessOrEqual(INT32 a, INT32 b) { return a <= b; }
static BOOLEAN IsGreater(INT32 a, INT32 b) { return a > b; }
static BOOLEAN IsLess(INT32 a, INT32 b) { return a < b; }

/* Indexed by the qualifier. */
static const Relation relations[] = {IsEqual, IsNotEqual, IsGreaterOrEqual, IsLessOrEqual, IsGreater, IsLess};

BOOLEAN __cmp_w(INT32 a, INT32 b, ULNG32 qualifier) {
  if (qualifier >= sizeof relations / sizeof relations[0]) return 0;
  return relations[qualifier](a, b);
}

/* Shift-and-subtract division. A zero divisor gives 0, as the hardware
   divide that generated code uses in line does. */
ULNG32 __div_u32(ULNG32 dividend, ULNG32 divisor) {
  if (divisor == 0) return 0;
  ULNG32 bit = 1;
  while (divisor < 0x80000000u && divisor < dividend) {
    divisor <<= 1;
    bit <<= 1;
  }
  ULNG32 quotient = 0;
  while (bit != 0) {
    if (dividend >= divisor) {
      dividend -= divisor;
      quotient |= bit;
    }
    divisor >>= 1;
    bit >>= 1;
  }
  return quotient;
}

ULNG32 __div(ULNG32 dividend, ULNG32 divisor) RTL_ALIAS(__div_u32);

/* The hardware divide gives 0 for a zero divisor, so the remainder is then
   the dividend. */
ULNG32 __mod_u32(ULNG32 a, ULNG32 b) {
  if (b == 0) return a;
  return a - (a / b) * b;
}

ULNG32 __mod(ULNG32 a, ULNG32 b) RTL_ALIAS(__mod_u32);

ULNG32 __mux(ULNG32 k, ULNG32 in0, ULNG32 in1, ULNG32 in2, ULNG32 in3) {
  switch (k) {
    case 0: return in0;
    case 1: return in1;
    case 2: return in2;
    default: return in3;
  }
}

FLOAT32 __u16_to_float(ULNG32 value) { return __floatunsisf(value & 0xFFFFu); }

FLOAT32 __u32_to_float(ULNG32 value) { return __floatunsisf(value); }

FLOAT32 __bool_to_float(ULNG32 value) { return __floatunsisf(value & 0xFFu); }
