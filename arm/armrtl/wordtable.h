/* The word table: the controller's process image of 16-bit words, owned by
   the firmware. Word n lies at byte offset 2n from the base. */
#ifndef ARMRTL_WORDTABLE_H
#define ARMRTL_WORDTABLE_H

#include "rtltypes.h"

/* Base address of the word table; the start-up code stores it before the
   first cycle and every primitive reads it on every call. */
extern ULNG32 __wordtableaddress;

#endif
