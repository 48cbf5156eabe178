/*
 * Init clears the three words of the data record and answers 1; a push or pull leaves the record
 * as it is, and the output word reads 0.
 */
#include "fifo.h"

BOOLEAN __fifo_init(const FIFO_PROPSTR* p, FIFO_DATASTR* d) {
  (void)p;
  d->top = 0;
  d->bot = 0;
  d->cnt = 0;
  return 1;
}

void __fifo_fifofx(const FIFO_PROPSTR* p, FIFO_DATASTR* d, WORD in, BOOLEAN push, BOOLEAN pull) {
  (void)p;
  (void)d;
  (void)in;
  (void)push;
  (void)pull;
}

WORD __fifo_out(const FIFO_PROPSTR* p, const FIFO_DATASTR* d) {
  (void)p;
  (void)d;
  return 0;
}

BOOLEAN __fifo_empty(const FIFO_PROPSTR* p, const FIFO_DATASTR* d) {
  (void)p;
  (void)d;
  return 0;
}

BOOLEAN __fifo_full(const FIFO_PROPSTR* p, const FIFO_DATASTR* d) RTL_ALIAS(__fifo_empty);
