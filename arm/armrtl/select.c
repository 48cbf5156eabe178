/*
 * One macro body is expanded for unsigned 16-bit and signed 32-bit values, so both types follow
 * the same comparison rules. The decoder stores its selection in a record, and eight generated
 * readers each compare it with their own number.
 */
#include "select.h"

enum { NO_SELECTION = 255 };

/* The limiter tests the upper bound first, so mx wins when mn > mx. */
#define RTL_DEFINE_SELECTORS(limit, max, min, T)        \
  T limit(T mn, T in, T mx) {                           \
    if (in > mx) return mx;                             \
    if (in < mn) return mn;                             \
    return in;                                          \
  }                                                     \
  T max(T in1, T in2) { return in1 > in2 ? in1 : in2; } \
  T min(T in1, T in2) { return in1 < in2 ? in1 : in2; }

RTL_DEFINE_SELECTORS(__limit, __max, __min, WORD16)
RTL_DEFINE_SELECTORS(__lim_s32, __max_s32, __min_s32, DINT32)

void __dec1_8_init(DEC1_8_DATASTR* d) { d->Selection = NO_SELECTION; }

/* A disabled decoder stores 255, which none of the outputs 0-7 matches; an s above 7 turns on no
   output either. */
void __dec1_8(DEC1_8_DATASTR* d, BYTE s, BOOLEAN e) { d->Selection = e ? s : NO_SELECTION; }

BYTE __dec1_8_selection(const DEC1_8_DATASTR* d) { return d->Selection; }

#define RTL_DEFINE_DEC1_8_OUT(n) \
  BOOLEAN __dec1_8_out##n(const DEC1_8_DATASTR* d) { return d->Selection == n; }
RTL_DEC1_8_OUTPUTS(RTL_DEFINE_DEC1_8_OUT)
