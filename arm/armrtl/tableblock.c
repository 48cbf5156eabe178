/*
 * These blocks reach the word table through firmware calls or directly at its address. Contacts
 * and coils keep a status byte that the cyclic call writes and the readers decode; contacts also
 * need it to remember the bit's previous value. The write blocks store only an enable flag and
 * read their output back from the table. Routines with the same behaviour share one body through
 * aliases.
 */
#include "tableblock.h"

#include "bios.h"
#include "tableaccess.h"
#include "wordtable.h"

enum { BIT_VALUE = 0x01, BLOCK_OUT = 0x02, ENO = 0x01, DISPLAY_WORD = 81 };

/* A 32-bit value at any even address of the word table. */
typedef struct RTL_PACKED UnalignedDword {
  /* Packing drops the alignment the compiler may assume, so a doubleword can start at an odd word
     number. */
  DWORD value;
} UnalignedDword;

void __inp_p_init(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d) {
  (void)p;
  /* The bit is remembered as clear, so one that is already set at the first __inp_p call counts as
     a rising edge. */
  d->Status = 0;
}

void __inp_n_init(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d) RTL_ALIAS(__inp_p_init);
void __out_p_init(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d) RTL_ALIAS(__inp_p_init);
void __out_n_init(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d) RTL_ALIAS(__inp_p_init);

/* The contacts: `risingEdge` chooses which change of the bit is an edge. */
static void SenseEdge(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d, BOOLEAN in, BOOLEAN risingEdge) {
  BOOLEAN now = (GetWordFromResourceID(p->resid32) & RESOURCE_MASK(p->resid32)) != 0;
  BOOLEAN before = (d->Status & BIT_VALUE) != 0;
  BOOLEAN edge = now == risingEdge && now != before;
  /* The bit's value is stored even when in is 0, so an edge that passes while the rung is off is
     used up and not reported later. */
  d->Status = (BYTE)((now ? BIT_VALUE : 0) | (in && edge ? BLOCK_OUT : 0));
}

void __inp_p(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d, BOOLEAN in) { SenseEdge(p, d, in, 1); }

void __inp_n(const INP_PN_PROPSTR* p, INP_PN_DATASTR* d, BOOLEAN in) { SenseEdge(p, d, in, 0); }

BOOLEAN __inp_p_b(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d) {
  (void)p;
  return (d->Status & BLOCK_OUT) != 0;
}

BOOLEAN __inp_n_b(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d) RTL_ALIAS(__inp_p_b);
BOOLEAN __out_p_b(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d) RTL_ALIAS(__inp_p_b);
/* A coil's value is bit 1, like its output, because DriveEdge does not record the table bit in bit
   0. */
BOOLEAN __out_p_value(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d) RTL_ALIAS(__inp_p_b);
BOOLEAN __out_n_b(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d) RTL_ALIAS(__inp_p_b);
BOOLEAN __out_n_value(const OUT_PN_PROPSTR* p, const OUT_PN_DATASTR* d) RTL_ALIAS(__inp_p_b);

BOOLEAN __inp_p_value(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d) {
  (void)p;
  return d->Status & BIT_VALUE;
}

BOOLEAN __inp_n_value(const INP_PN_PROPSTR* p, const INP_PN_DATASTR* d) RTL_ALIAS(__inp_p_value);

/* The coils: the bit is made `level` when the rung is `level`, with a
   firmware call only when the bit differs. */
static void DriveEdge(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d, BOOLEAN in, BOOLEAN level) {
  in = in != 0;
  /* The output follows the rung, whether or not the table bit has to change. */
  d->Status = in ? BLOCK_OUT : 0;
  if (in != level) return;
  WORD word = RESOURCE_WORD(p->resid32);
  WORD mask = RESOURCE_MASK(p->resid32);
  BOOLEAN isSet = (BiosReadWordFromTable(word) & mask) != 0;
  if (isSet == level) return;
  /* Operand 0x53 names bit 3 of word 5: level 1 passes masks 8 and 0, level 0 passes 0 and 8. */
  SyncBitSetReset(word, level ? mask : 0, level ? 0 : mask);
}

void __out_p(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d, BOOLEAN in) { DriveEdge(p, d, in, 1); }

void __out_n(const OUT_PN_PROPSTR* p, OUT_PN_DATASTR* d, BOOLEAN in) { DriveEdge(p, d, in, 0); }

/* Reads memory directly without a range check, so callers compare the number with the highest word
   first. */
static WORD TableWord(ULNG32 number) { return ((const volatile WORD*)(uintptr_t)__wordtableaddress)[number]; }

BOOLEAN __indinp_a(const INDINP_PROPSTR* p, BOOLEAN in) {
  ULNG32 highest = BiosGetHighestWordNumber() & 0xFFFFu;
  /* Must come before the pointer word is read; the word it names gets its own check below. */
  if (highest < p->WordNumber) return 0;
  WORD pointer = TableWord(p->WordNumber);
  /* The pointer has 16 bits, four for the bit and twelve for the word, so it reaches words 0-4095:
     0x0123 names bit 3 of word 18. */
  ULNG32 target = RESOURCE_WORD(pointer);
  if (highest < target) return 0;
  return in && (TableWord(target) & RESOURCE_MASK(pointer)) != 0;
}

BOOLEAN __indinp_b(const INDINP_PROPSTR* p, BOOLEAN in) RTL_ALIAS(__indinp_a);
BOOLEAN __indinp(const INDINP_PROPSTR* p, BOOLEAN in) RTL_ALIAS(__indinp_a);

BOOLEAN __wre16_init(const WRE_PROPSTR* p, WRE_DATASTR* d) {
  (void)p;
  (void)d;
  return 1;
}

BOOLEAN __memwr16_init(const WRE_PROPSTR* p, WRE_DATASTR* d) RTL_ALIAS(__wre16_init);
BOOLEAN __wre32_init(const WRE_PROPSTR* p, WRE_DATASTR* d) RTL_ALIAS(__wre16_init);
BOOLEAN __memwr32_init(const WRE_PROPSTR* p, WRE_DATASTR* d) RTL_ALIAS(__wre16_init);

BOOLEAN __wre16_wre16(const WRE_PROPSTR* p, WRE_DATASTR* d, WORD in, BOOLEAN e) {
  /* Only the status shows whether a write was requested; the return value is 1 either way. */
  d->status = e ? ENO : 0;
  if (e) BiosWriteWordInTable(RESOURCE_WORD(p->resid32), in);
  return 1;
}

BOOLEAN __memwr16_memwr16(const WRE_PROPSTR* p, WRE_DATASTR* d, WORD in, BOOLEAN e) RTL_ALIAS(__wre16_wre16);

static volatile UnalignedDword* DwordAt(const WRE_PROPSTR* p) {
  /* Words are two bytes wide, so word 10 lies at byte offset 20, and the 32-bit value covers words
     10 and 11. */
  return (volatile UnalignedDword*)(uintptr_t)(BiosGetWordTableAddress() + 2u * RESOURCE_WORD(p->resid32));
}

BOOLEAN __wre32_wre32(const WRE_PROPSTR* p, WRE_DATASTR* d, DWORD in, BOOLEAN e) {
  d->status = e ? ENO : 0;
  if (e) DwordAt(p)->value = in;
  return 1;
}

BOOLEAN __memwr32_memwr32(const WRE_PROPSTR* p, WRE_DATASTR* d, DWORD in, BOOLEAN e) RTL_ALIAS(__wre32_wre32);

WORD __wre16_out(const WRE_PROPSTR* p, const WRE_DATASTR* d) {
  (void)d;
  /* Reads the table afresh, so the output shows the word's present content even when the latest
     call wrote nothing. */
  return (WORD)GetWordFromResourceID(p->resid32);
}

WORD __wre16_value(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre16_out);
WORD __memwr16_out(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre16_out);
WORD __memwr16_value(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre16_out);

DWORD __wre32_out(const WRE_PROPSTR* p, const WRE_DATASTR* d) {
  (void)d;
  return DwordAt(p)->value;
}

DWORD __wre32_value(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre32_out);
DWORD __memwr32_out(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre32_out);
DWORD __memwr32_value(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre32_out);

BOOLEAN __wre16_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d) {
  (void)p;
  return d->status & ENO;
}

BOOLEAN __wre32_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre16_eno);
BOOLEAN __memwr16_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre16_eno);
BOOLEAN __memwr32_eno(const WRE_PROPSTR* p, const WRE_DATASTR* d) RTL_ALIAS(__wre16_eno);

void __sevenseg(BYTE in) {
  WORD word = (WORD)BiosReadWordFromTable(DISPLAY_WORD);
  /* A word of 0x1234 with in 0x56 becomes 0x1256. */
  BiosWriteWordInTable(DISPLAY_WORD, (WORD)((word & 0xFF00u) | in));
}
