/* The type conversions that generated code calls as __<source>_to_<result>.
   A source is read at its own width (BOOL and BYTE 8 bits, WORD and INT 16,
   DWORD and DINT 32, DURATION32 bits 0-27), so bits above it change nothing.
   To BOOL: any non-zero source (a REAL's bits) gives 1. Integer to integer
   wraps at the result's width; integer to REAL rounds to the nearest value;
   REAL to the others truncates toward zero and saturates, NaN giving 0. TIME
   and DURATION32 results are tick counts; a negative INT or DINT is no duration
   and gives 0, as a negative REAL does. Results are zero-extended, INT
   sign-extended; a REAL travels as its IEEE-754 bits. */
#ifndef ARMRTL_CONVERSION_H
#define ARMRTL_CONVERSION_H

#include "rtltypes.h"

/* X(source, result) for each of the 64 conversions. */
#define RTL_CONVERSIONS_FROM(X, src, a, b, c, d, e, f, g, h) \
  X(src, a) X(src, b) X(src, c) X(src, d) X(src, e) X(src, f) X(src, g) X(src, h)
#define RTL_CONVERSIONS(X)                                                            \
  RTL_CONVERSIONS_FROM(X, bool, byte, word, dword, int, dint, real, duration32, time) \
  RTL_CONVERSIONS_FROM(X, byte, bool, word, dword, int, dint, real, duration32, time) \
  RTL_CONVERSIONS_FROM(X, word, bool, byte, dword, int, dint, real, duration32, time) \
  RTL_CONVERSIONS_FROM(X, dword, bool, byte, word, int, dint, real, duration32, time) \
  RTL_CONVERSIONS_FROM(X, int, bool, byte, word, dword, dint, real, duration32, time) \
  RTL_CONVERSIONS_FROM(X, dint, bool, byte, word, dword, int, real, duration32, time) \
  RTL_CONVERSIONS_FROM(X, real, bool, byte, word, dword, int, dint, duration32, time) \
  RTL_CONVERSIONS_FROM(X, duration32, bool, byte, word, dword, int, dint, real, time)

#define RTL_DECLARE_CONVERSION(src, dst) ULNG32 __##src##_to_##dst(ULNG32 value);
RTL_CONVERSIONS(RTL_DECLARE_CONVERSION)
#undef RTL_DECLARE_CONVERSION

#endif
