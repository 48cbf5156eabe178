/* Blocks that read or write the word table through a resource operand of
   their properties record: the edge-sensing contacts and coils, the indirect
   input, the write-enable blocks and the seven-segment display word. */
#ifndef ARMRTL_TABLEBLOCK_H
#define ARMRTL_TABLEBLOCK_H

#include "rtltypes.h"

typedef struct RTL_PACKED tagINP_PN_PROPSTR {
  PLCRESID32 resid32;
} tagINP_PN_PROPSTR, INP_PN_PROPSTR;
RTL_RECORD_SIZE(tagINP_PN_PROPSTR, 4);

typedef tagINP_PN_PROPSTR tagOUT_PN_PROPSTR, OUT_PN_PROPSTR, tagWRE_PROPSTR, WRE_PROPSTR;

typedef struct RTL_PACKED tagINP_PN_DATASTR {
  BYTE Status; /* bit 0 = the bit's value (contacts), bit 1 = the block's output */
  BYTE Align1;
} tagINP_PN_DATASTR, INP_PN_DATASTR;
RTL_RECORD_SIZE(tagINP_PN_DATASTR, 2);

typedef tagINP_PN_DATASTR tagOUT_PN_DATASTR, OUT_PN_DATASTR;

typedef struct RTL_PACKED tagINDINP_PROPSTR {
  WORD WordNumber;
  WORD unused;
} tagINDINP_PROPSTR, INDINP_PROPSTR;
RTL_RECORD_SIZE(tagINDINP_PROPSTR, 4);

typedef struct RTL_PACKED tagWRE_DATASTR {
  BYTE status; /* bit 0 = ENO */
  BYTE align;
  WORD unused;
} tagWRE_DATASTR, WRE_DATASTR;
RTL_RECORD_SIZE(tagWRE_DATASTR, 4);

void __inp_p_init(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d);
void __inp_n_init(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d);
void __out_p_init(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d);
void __out_n_init(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d);
void __inp_p(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d, BOOLEAN in);
void __inp_n(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d, BOOLEAN in);
BOOLEAN __inp_p_b(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d);
BOOLEAN __inp_n_b(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d);
BOOLEAN __inp_p_value(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d);
BOOLEAN __inp_n_value(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d);
void __out_p(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d, BOOLEAN in);
void __out_n(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d, BOOLEAN in);
BOOLEAN __out_p_b(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d);
BOOLEAN __out_p_value(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d);
BOOLEAN __out_n_b(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d);
BOOLEAN __out_n_value(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d);

/* 1 when the bit that the pointer word WordNumber names is set and `in` is
   not 0; 0 when the pointer word or the word it names lies beyond the table. */
BOOLEAN __indinp_a(const INDINP_PROPSTR* p, BOOLEAN in);
BOOLEAN __indinp_b(const INDINP_PROPSTR* p, BOOLEAN in);
BOOLEAN __indinp(const INDINP_PROPSTR* p, BOOLEAN in);

BOOLEAN __wre16_init(const WRE_PROPSTR* p, WRE_DATASTR* d);
BOOLEAN __memwr16_init(const WRE_PROPSTR* p, WRE_DATASTR* d);
BOOLEAN __wre32_init(const WRE_PROPSTR* p, WRE_DATASTR* d);
BOOLEAN __memwr32_init(const WRE_PROPSTR* p, WRE_DATASTR* d);
BOOLEAN __wre16_wre16(const WRE_PROPSTR* p, WRE_DATASTR* d, WORD in, BOOLEAN e);
BOOLEAN __memwr16_memwr16(const WRE_PROPSTR* p, WRE_DATASTR* d, WORD in, BOOLEAN e);
BOOLEAN __wre32_wre32(const WRE_PROPSTR* p, WRE_DATASTR* d, DWORD in, BOOLEAN e);
BOOLEAN __memwr32_memwr32(const WRE_PROPSTR* p, WRE_DATASTR* d, DWORD in, BOOLEAN e);
WORD __wre16_out(const WRE_PROPSTR* p, const WRE_DATASTR* d);
WORD __wre16_value(const WRE_PROPSTR* p, const WRE_DATASTR* d);
WORD __memwr16_out(const WRE_PROPSTR* p, const WRE_DATASTR* d);
WORD __memwr16_value(const WRE_PROPSTR* p, const WRE_DATASTR* d);
DWORD __wre32_out(const WRE_PROPSTR* p, const WRE_DATASTR* d);
DWORD __wre32_value(const WRE_PROPSTR* p, const WRE_DATASTR* d);
DWORD __memwr32_out(const WRE_PROPSTR* p, const WRE_DATASTR* d);
DWORD __memwr32_value(const WRE_PROPSTR* p, const WRE_DATASTR* d);
BOOLEAN __wre16_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d);
BOOLEAN __wre32_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d);
BOOLEAN __memwr16_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d);
BOOLEAN __memwr32_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d);

/* Word 81's low byte := in; its high byte is kept. */
void __sevenseg(BYTE in);

#endif
