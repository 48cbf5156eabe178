// fbdc: the diagram compiler's exports. The build lends it the symbol library and
// the data-structure language once, then compiles every sheet with one command line:
//
//   "<netlist>" -o"<asm>" -d"<listing folder>" -S"<sheet>" -D<number> -m1
//   -e0"<entry label>" -e1"<init label>" -t0|-t1
//
// One compilation at a time, on the caller's thread; no exception leaves an export.
#pragma once

#include "commons/tptrlist.h"
#include "fbdc/fbdc_api.h"

class Library;
class LibraryV200;
struct WitConstEntry;

extern "C" {

// 0 on success, else the code of the fault (its messages are queued in msgcenter).
FBDC_API unsigned short FBDC_CompilerEntryPoint(const char* commandLine);
// The library the compilations ask about; lent, never owned.
FBDC_API void FBDC_SetLibraryPointerV200(LibraryV200* library);
// Kept for the older library class; nothing reads it.
FBDC_API void FBDC_SetLibraryPointer(Library* library);
FBDC_API void FBDC_SetDatastructTargetLanguage(unsigned char language);
// Writes the decorated label (kind 1 entry, 2 initialisation) into `out`, which holds
// 64 bytes; 1.
FBDC_API unsigned short FBDC_NormalizeAndDecorateLabelName(char* out, const char* name, unsigned short number,
                                                           unsigned char kind);
// No effect.
FBDC_API void FBDC_CopyWitConstList(kQT_ClassPtrList<WitConstEntry>* list);
// No effect; 0.
FBDC_API unsigned short FBDC_Init(const char* text);
}
