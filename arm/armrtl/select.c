#include "select.h"

enum { NO_SELECTION = 255 };

WORD16 __limit(WORD16 mn, WORD16 in, WORD16 mx)
{
  if (in > mx)
    return mx;
  if (in < mn)
    return mn;
  return in;
}

WORD16 __max(WORD16 in1, WORD16 in2)
{
  return in1 > in2 ? in1 : in2;
}

WORD16 __min(WORD16 in1, WORD16 in2)
{
  return in1 < in2 ? in1 : in2;
}

DINT32 __lim_s32(DINT32 mn, DINT32 in, DINT32 mx)
{
  if (in > mx)
    return mx;
  if (in < mn)
    return mn;
  return in;
}

DINT32 __max_s32(DINT32 in1, DINT32 in2)
{
  return in1 > in2 ? in1 : in2;
}

DINT32 __min_s32(DINT32 in1, DINT32 in2)
{
  return in1 < in2 ? in1 : in2;
}

void __dec1_8_init(DEC1_8_DATASTR* d)
{
  d->Selection = NO_SELECTION;
}

void __dec1_8(DEC1_8_DATASTR* d, BYTE s, BOOLEAN e)
{
  d->Selection = e ? s : NO_SELECTION;
}

BYTE __dec1_8_selection(const DEC1_8_DATASTR* d)
{
  return d->Selection;
}

#define RTL_DEFINE_DEC1_8_OUT(n) \
  BOOLEAN __dec1_8_out##n(const DEC1_8_DATASTR* d) { return d->Selection == n; }
RTL_DEC1_8_OUTPUTS(RTL_DEFINE_DEC1_8_OUT)
