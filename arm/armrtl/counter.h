/* Counters of rising edges: CTU, CTD, CTUD and the ring counter with a base,
   a threshold and a direction. Each keeps its inputs of the previous call in
   the low bits of Status. */
#ifndef ARMRTL_COUNTER_H
#define ARMRTL_COUNTER_H

#include "rtltypes.h"

typedef struct RTL_PACKED tagCTU_DATASTR {
  BYTE Status;
  BYTE Align1;
  WORD Current;
} tagCTU_DATASTR, CTU_DATASTR;
RTL_RECORD_SIZE(tagCTU_DATASTR, 4);
RTL_FIELD_AT(tagCTU_DATASTR, Current, 2);

typedef tagCTU_DATASTR tagCTD_DATASTR, CTD_DATASTR;

typedef struct RTL_PACKED tagCTUD_DATASTR {
  BYTE Status;
  BYTE Align1;
  SINT16 Current;
} tagCTUD_DATASTR, CTUD_DATASTR;
RTL_RECORD_SIZE(tagCTUD_DATASTR, 4);
RTL_FIELD_AT(tagCTUD_DATASTR, Current, 2);

typedef struct RTL_PACKED tagCOUNTER_PROPSTR {
  BYTE UpDown;
  BYTE Align1;
  WORD Base;
  WORD Threshold;
} tagCOUNTER_PROPSTR, COUNTER_PROPSTR;
RTL_RECORD_SIZE(tagCOUNTER_PROPSTR, 6);
RTL_FIELD_AT(tagCOUNTER_PROPSTR, Base, 2);
RTL_FIELD_AT(tagCOUNTER_PROPSTR, Threshold, 4);

typedef struct RTL_PACKED tagCOUNTER_DATASTR {
  BYTE Status;
  BYTE Align1;
  WORD Count;
} tagCOUNTER_DATASTR, COUNTER_DATASTR;
RTL_RECORD_SIZE(tagCOUNTER_DATASTR, 4);
RTL_FIELD_AT(tagCOUNTER_DATASTR, Count, 2);

enum CounterStatus {
  COUNTER_INPUT1 = 0x01, /* CU, CD or CLK in the previous call */
  COUNTER_INPUT2 = 0x02, /* CD of CTUD in the previous call */
  COUNTER_QU = 0x40,
  COUNTER_Q = 0x80 /* Q, QD or TH */
};

void __ctu_init(CTU_DATASTR* d);
void __ctd_init(CTD_DATASTR* d);
void __ctud_init(CTUD_DATASTR* d);
void __ctu_count(CTU_DATASTR* d, BOOLEAN cu, BOOLEAN r, WORD pv);
void __ctd_count(CTD_DATASTR* d, BOOLEAN cd, BOOLEAN ld, WORD pv);
void __ctud_count(CTUD_DATASTR* d, BOOLEAN cu, BOOLEAN cd, BOOLEAN r, BOOLEAN ld, WORD pv);
BOOLEAN __ctu_q(const CTU_DATASTR* d);
BOOLEAN __ctd_q(const CTD_DATASTR* d);
WORD __ctu_cv(const CTU_DATASTR* d);
WORD __ctu_current(const CTU_DATASTR* d);
WORD __ctd_cv(const CTD_DATASTR* d);
WORD __ctd_current(const CTD_DATASTR* d);
BOOLEAN __ctud_qu(const CTUD_DATASTR* d);
BOOLEAN __ctud_qd(const CTUD_DATASTR* d);
WORD __ctud_cv(const CTUD_DATASTR* d);
WORD __ctud_current(const CTUD_DATASTR* d);

void __counter_init(const COUNTER_PROPSTR* p, COUNTER_DATASTR* d);
void __counter_mainbody(const COUNTER_PROPSTR* p, COUNTER_DATASTR* d, BOOLEAN e, BOOLEAN clk, BOOLEAN r);
WORD __counter_cnt(const COUNTER_PROPSTR* p, const COUNTER_DATASTR* d);
WORD __counter_count(const COUNTER_PROPSTR* p, const COUNTER_DATASTR* d);
BOOLEAN __counter_th(const COUNTER_PROPSTR* p, const COUNTER_DATASTR* d);

#endif
