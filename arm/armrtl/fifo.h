/* The queue block: its records and entry points only; it stores nothing and
   reports a queue that is empty and never full. */
#ifndef ARMRTL_FIFO_H
#define ARMRTL_FIFO_H

#include "rtltypes.h"

typedef struct RTL_PACKED tagFIFO_PROPSTR {
  BYTE pathsize;
  BYTE Align1;
  WORD depth;
  ULNG32 data; /* address of a byte buffer */
} tagFIFO_PROPSTR, FIFO_PROPSTR;
RTL_RECORD_SIZE(tagFIFO_PROPSTR, 8);
RTL_FIELD_AT(tagFIFO_PROPSTR, depth, 2);
RTL_FIELD_AT(tagFIFO_PROPSTR, data, 4);

typedef struct RTL_PACKED tagFIFO_DATASTR {
  WORD top;
  WORD bot;
  WORD cnt;
} tagFIFO_DATASTR, FIFO_DATASTR;
RTL_RECORD_SIZE(tagFIFO_DATASTR, 6);
RTL_FIELD_AT(tagFIFO_DATASTR, bot, 2);
RTL_FIELD_AT(tagFIFO_DATASTR, cnt, 4);

BOOLEAN __fifo_init(const FIFO_PROPSTR* p, FIFO_DATASTR* d);
void __fifo_fifofx(const FIFO_PROPSTR* p, FIFO_DATASTR* d, WORD in, BOOLEAN push, BOOLEAN pull);
WORD __fifo_out(const FIFO_PROPSTR* p, const FIFO_DATASTR* d);
BOOLEAN __fifo_empty(const FIFO_PROPSTR* p, const FIFO_DATASTR* d);
BOOLEAN __fifo_full(const FIFO_PROPSTR* p, const FIFO_DATASTR* d);

#endif
