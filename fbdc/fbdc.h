// fbdc: the diagram compiler's exports. The build lends it the symbol library and
// the data-structure language once, then compiles every sheet with one command line:
//
//   "<netlist>" -o"<asm>" -d"<listing folder>" -S"<sheet>" -D<number> -m1
//   -e0"<entry label>" -e1"<init label>" -t0|-t1
//
// One compilation at a time, on the caller's thread; no exception leaves an export.
#pragma once

#include "commons/text/tptrlist.h"
#include "fbdc/WitConstEntry.h"
#include "fbdc/fbdc_api.h"

class Library;
class LibraryV200;
class PinPropertiesList;
class kQC_Stream;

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

// The main file of a multi-sheet program, from the command line
//
//   -r"<output folder>" -o"<file name>" -e"<entry label>" -s"<sheet>:<number>" ... -b1 -B1
//
// (-b1 branches to the BASIC script's MainProcedure, -B1 adds the empty BrioBASIC
// entry routine). 0 written; 1 when the command line is refused or the file cannot
// be written (an older file is then left as it was).
FBDC_API unsigned short FBDC_CreateMultisheetMainFile(const char* commandLine);
// The I/O configuration table of the pin list as an assembler file, each line indented
// by `indentation` tabs: 1, or 0 when the file cannot be written (nothing replaced).
FBDC_API unsigned char FBDC_CreateIOConfigTable(const char* fileName, int indentation, PinPropertiesList* pins);
// The constant watch table, written by FBDC_GenerateWatchTables onto the caller's
// stream in text mode: 1, or 0 when the stream refuses a write. Begin and End do
// nothing and answer 0.
FBDC_API unsigned short FBDC_GenerateWatchTables_Begin(kQT_ClassPtrList<WitConstEntry>* list);
FBDC_API unsigned short FBDC_GenerateWatchTables(kQC_Stream& stream, kQT_ClassPtrList<WitConstEntry>* list);
FBDC_API unsigned short FBDC_GenerateWatchTables_End(kQC_Stream& stream, kQT_ClassPtrList<WitConstEntry>* list);
}
