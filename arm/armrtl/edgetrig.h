/* Edge detectors r_trig and f_trig. Their data record is one byte: bit 0 the
   output Q, bit 1 the value of CLK in the previous call. */
#ifndef ARMRTL_EDGETRIG_H
#define ARMRTL_EDGETRIG_H

#include "rtltypes.h"

void __r_trig_init(BYTE* data);
void __f_trig_init(BYTE* data);
void __r_trig(BYTE* data, BOOLEAN clk);
void __f_trig(BYTE* data, BOOLEAN clk);
BOOLEAN __r_trig_q(const BYTE* data);
BOOLEAN __f_trig_q(const BYTE* data);

#endif
