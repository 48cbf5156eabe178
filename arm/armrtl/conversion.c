/*
 * Generates the conversion functions from one list, each a call of Convert with fixed source and
 * result types. Convert first narrows the source to its own width, then converts it; a REAL goes
 * to FromReal instead, as its bits must not be masked.
 */
#include "conversion.h"

#include "../clib/clib.h"
#include "arith.h"

/* The order must match widthMasks, which is indexed by these values. */
enum ValueType {
  TYPE_bool,
  TYPE_byte,
  TYPE_word,
  TYPE_dword,
  TYPE_int,
  TYPE_dint,
  TYPE_real,
  TYPE_duration32,
  TYPE_time
};

/* The bits each integer type holds; INT is the one signed 16-bit type. */
static const ULNG32 widthMasks[] = {0xFFu,       0xFFu,       0xFFFFu,     0xFFFFFFFFu, 0xFFFFu,
                                    0xFFFFFFFFu, 0xFFFFFFFFu, 0x0FFFFFFFu, 0x0FFFFFFFu};

/* A value at the width of `type`: masked, INT sign-extended, BOOL 0 or 1. */
static ULNG32 AtWidth(ULNG32 value, enum ValueType type) {
  value &= widthMasks[type];
  if (type == TYPE_bool) return value != 0;
  if (type == TYPE_int) return (ULNG32)(INT32)(SINT16)value;
  return value;
}

static BOOLEAN IsSigned(enum ValueType type) { return type == TYPE_int || type == TYPE_dint; }

static ULNG32 FromReal(ULNG32 bits, enum ValueType dst) {
  if (dst == TYPE_bool) return bits != 0;
  if (dst == TYPE_int) return (ULNG32)__f32tosint16(bits);
  if (dst == TYPE_dint) return (ULNG32)__f32tosint32(bits);
  ULNG32 magnitude = __f32touint32(bits);
  /* Clamps instead of wrapping: 70000.0 to WORD gives 65535, not 4464. */
  return magnitude > widthMasks[dst] ? widthMasks[dst] : magnitude;
}

static ULNG32 Convert(ULNG32 value, enum ValueType src, enum ValueType dst) {
  if (src == TYPE_real) return FromReal(value, dst);
  value = AtWidth(value, src);
  if (dst == TYPE_bool) return value != 0;
  if (dst == TYPE_real) return FloatBitsOf(IsSigned(src) ? __floatsisf((int)value) : __floatunsisf(value));
  /* Must come before the masking, which would turn -1 into 0x0FFFFFFF, the longest duration. */
  if ((dst == TYPE_time || dst == TYPE_duration32) && IsSigned(src) && (INT32)value < 0) return 0;
  return AtWidth(value, dst);
}

#define RTL_DEFINE_CONVERSION(src, dst) \
  ULNG32 __##src##_to_##dst(ULNG32 value) { return Convert(value, TYPE_##src, TYPE_##dst); }
RTL_CONVERSIONS(RTL_DEFINE_CONVERSION)
