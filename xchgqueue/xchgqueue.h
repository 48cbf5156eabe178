// The exchange queue: the compiling-progression record and a ring of short texts.
//
// Result codes of the ring: 0 done; 1 ring full; 2 text too long (or no memory);
// 4 the ring could not be set up; 5 the dump file cannot be written.
#pragma once

#include "xchgqueue/CompilingProgression.h"
#include "xchgqueue/xchgqueue_api.h"

extern "C" {

// Copies `record` over the library's progression record; 1 (0 for a null record).
XCHGQUEUE_API unsigned char DLL_Exchange_SetCompilingProgression(const tagCOMPILINGPROGRESSION* record);
// Copies the library's progression record into `record`; 1 (0 for a null record).
XCHGQUEUE_API unsigned char DLL_Exchange_GetCompilingProgression(tagCOMPILINGPROGRESSION* record);

// Queues a copy of `text` (at most 95 characters).
XCHGQUEUE_API unsigned char DLL_ExchangePush(const char* text);
// Takes the oldest text into `out` (at least 128 bytes); 0, also when the ring is
// empty (`out` is then untouched).
XCHGQUEUE_API unsigned char DLL_ExchangePop(char* out);
// The number of texts in the ring.
XCHGQUEUE_API unsigned short DLL_ExchangeCheck();
// Empties the ring into the text file `file`, one text a line.
XCHGQUEUE_API unsigned char DLL_ExchangeDump(const char* file);
}
