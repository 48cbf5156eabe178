/*
 * Both scalers work in two steps: init checks the ranges and codes and stores the slope in span,
 * and the cyclic routine clamps the input and applies that slope. Init must therefore run first.
 * __scale_w divides the limits by multFactor before use, while __fscale_w uses them as they are.
 */
#include "scale.h"

#include "../clib/clib.h"
#include "arith.h"

static const INT32 multFactorValues[] = {10, 100, 1000};
static const INT32 finalDivValues[] = {1, 10, 100, 1000};
static const FLOAT32 floatMultFactorValues[] = {1.0f, 10.0f, 100.0f, 1000.0f};
static const FLOAT32 floatFinalDivValues[] = {1.0f, 10.0f, 100.0f, 1000.0f};

#define COUNT_OF(table) (sizeof(table) / sizeof((table)[0]))

/* Differences wrap as the controller's 32-bit arithmetic does. */
static INT32 Difference(INT32 a, INT32 b) { return (INT32)((ULNG32)a - (ULNG32)b); }

void __scale_w_init(const SCALE_W_PROPSTR* p, SCALE_W_DATASTR* d) {
  INT32 spanIn = Difference(p->inputH, p->inputL);
  INT32 spanOut = Difference(p->outputH, p->outputL);
  /* Cleared first so that an early return leaves the block off. multFactor is then not set, and
     the span test in __scale_w also keeps it from being used as a divisor. */
  d->span = 0;
  if (spanIn <= 0 || spanOut < 0) return;
  if (p->multFactorCode >= COUNT_OF(multFactorValues) || p->finalDivCode >= COUNT_OF(finalDivValues)) return;
  d->multFactor = multFactorValues[p->multFactorCode];
  d->finalDivision = finalDivValues[p->finalDivCode];
  /* The factor keeps digits that integer division would drop: factor 10, output span 5000 and
     input span 1000 give 50, which stands for a slope of 5. */
  d->span = (INT32)((ULNG32)d->multFactor * (ULNG32)spanOut) / spanIn;
}

INT32 __scale_w(const SCALE_W_PROPSTR* p, const SCALE_W_DATASTR* d, INT16 in) {
  if (d->span == 0) return 0;
  INT32 lo = p->inputL / d->multFactor;
  INT32 hi = p->inputH / d->multFactor;
  INT32 v = in < lo ? lo : in;
  if (v > hi) v = hi;
  /* With those numbers, inputL 0 and outputL 100, input 40 gives 40 x 50 / 10 + 10 = 210 before
     the final division. */
  INT32 r = (INT32)((ULNG32)Difference(v, lo) * (ULNG32)d->span);
  r /= d->multFactor;
  r = (INT32)((ULNG32)r + (ULNG32)(p->outputL / d->multFactor));
  return r / d->finalDivision;
}

static BOOLEAN IsNegative(FLOAT32 value) { return __ltsf2(value, 0.0f) < 0; }

static BOOLEAN IsZero(FLOAT32 value) { return __eqsf2(value, 0.0f) == 0; }

void __fscale_w_init(const FSCALE_W_PROPSTR* p, FSCALE_W_DATASTR* d) {
  FLOAT32 spanIn = __subsf3(__floatsisf(p->inputH), __floatsisf(p->inputL));
  FLOAT32 spanOut = __subsf3(__floatsisf(p->outputH), __floatsisf(p->outputL));
  d->span = 0.0f;
  if (IsNegative(spanIn) || IsZero(spanIn) || IsNegative(spanOut)) return;
  if (p->multFactorCode >= COUNT_OF(floatMultFactorValues) || p->finalDivCode >= COUNT_OF(floatFinalDivValues)) return;
  d->multFactor = floatMultFactorValues[p->multFactorCode];
  d->finalDivision = floatFinalDivValues[p->finalDivCode];
  d->span = __divsf3(__mulsf3(d->multFactor, spanOut), spanIn);
}

INT32 __fscale_w(const FSCALE_W_PROPSTR* p, const FSCALE_W_DATASTR* d, INT16 in) {
  if (IsZero(d->span)) return 0;
  FLOAT32 lo = __floatsisf(p->inputL);
  FLOAT32 hi = __floatsisf(p->inputH);
  FLOAT32 v = __floatsisf(in);
  /* An input beyond a limit scales like the limit itself. */
  if (__ltsf2(v, lo) < 0) v = lo;
  if (__gtsf2(v, hi) > 0) v = hi;
  FLOAT32 r = __addsf3(__mulsf3(d->span, __subsf3(v, lo)), __floatsisf(p->outputL));
  return __f32tosint32(FloatBitsOf(r));
}
