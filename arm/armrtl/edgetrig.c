#include "edgetrig.h"

enum { EDGE_Q = 0x01, EDGE_PREVIOUS = 0x02 };

/* Q is set when CLK takes the value `fireOn` and differs from the value it
   had in the previous call. */
static void EdgeStep(BYTE* data, BOOLEAN clk, BOOLEAN fireOn) {
  BOOLEAN now = clk != 0;
  BOOLEAN before = (*data & EDGE_PREVIOUS) != 0;
  BOOLEAN q = now == fireOn && now != before;
  *data = (BYTE)((q ? EDGE_Q : 0) | (now ? EDGE_PREVIOUS : 0));
}

void __r_trig_init(BYTE* data) { *data = 0; }

void __f_trig_init(BYTE* data) RTL_ALIAS(__r_trig_init);

void __r_trig(BYTE* data, BOOLEAN clk) { EdgeStep(data, clk, 1); }

void __f_trig(BYTE* data, BOOLEAN clk) { EdgeStep(data, clk, 0); }

BOOLEAN __r_trig_q(const BYTE* data) { return *data & EDGE_Q; }

BOOLEAN __f_trig_q(const BYTE* data) RTL_ALIAS(__r_trig_q);
