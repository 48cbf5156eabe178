// briobasic: the BrioBASIC compiler's exports.
//
//   BrioBASICEntryPoint("<script> [-d1] [-m\"<map>\"] [-o\"<output>\"]")
//
// compiles one script into "<script>.asm" beside it (with the tree dump "dmp" and
// the traces "rep" and "cod"); 0 when the command line was accepted, also when the
// script had errors (they are queued in msgcenter as 'E' messages, and no
// "<script>.asm" is left, not even an older one), 80 when it was refused. "-d1"
// starts the debug information afresh; without it the scripts of one program
// accumulate. BrioBASICTest(script, map) then writes "<script>.dbg" and
// "<script>.dbi" from the assembler's listing "<script>.lst" and the linker's map.
//
// One compilation at a time, on the caller's thread; no exception leaves an export.
#pragma once

#include "briobasic/briobasic_api.h"

extern "C" {

BRIOBASIC_API unsigned short BrioBASICEntryPoint(const char* commandLine);
BRIOBASIC_API unsigned short BrioBASICTest(const char* path, const char* map);
}
