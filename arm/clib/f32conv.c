#include "clib.h"

enum { EXPONENT_BIAS = 127, MANTISSA_BITS = 23, EXPONENT_ALL_ONES = 0xFF };

/* The magnitude of the float, truncated toward zero, as an unsigned 32-bit
   number; magnitudes of 2^32 and more (infinity among them) give 0xFFFFFFFF. */
static uint32_t TruncatedMagnitude(uint32_t bits) {
  uint32_t exponent = (bits >> MANTISSA_BITS) & EXPONENT_ALL_ONES;
  uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  if (exponent < EXPONENT_BIAS) return 0;
  uint32_t shift = exponent - EXPONENT_BIAS;
  if (shift >= 32) return 0xFFFFFFFFu;
  if (shift >= MANTISSA_BITS) return mantissa << (shift - MANTISSA_BITS);
  return mantissa >> (MANTISSA_BITS - shift);
}

static int IsNaN(uint32_t bits) {
  return ((bits >> MANTISSA_BITS) & EXPONENT_ALL_ONES) == EXPONENT_ALL_ONES && (bits & 0x7FFFFFu) != 0;
}

/* Converts to the range [min, max]; the result's 32 bits are returned. */
static uint32_t ConvertSaturated(uint32_t bits, int32_t min, uint32_t max) {
  if (IsNaN(bits)) return 0;
  uint32_t magnitude = TruncatedMagnitude(bits);
  if ((bits >> 31) == 0) return magnitude > max ? max : magnitude;
  uint32_t limit = 0u - (uint32_t)min;
  return magnitude > limit ? (uint32_t)min : 0u - magnitude;
}

int32_t __f32tosint16(uint32_t bits) { return (int32_t)ConvertSaturated(bits, INT16_MIN, INT16_MAX); }

int32_t __f32tosint32(uint32_t bits) { return (int32_t)ConvertSaturated(bits, INT32_MIN, INT32_MAX); }

uint32_t __f32touint16(uint32_t bits) { return ConvertSaturated(bits, 0, UINT16_MAX); }

uint32_t __f32touint32(uint32_t bits) { return ConvertSaturated(bits, 0, UINT32_MAX); }
