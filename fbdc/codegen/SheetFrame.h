// The frame of a sheet's assembler file, in the pieces the compile driver calls in
// this order once the p-code buffer's output file is open:
//
//   GenFileHeader, GenSections, GenExterns;
//   as a sheet routine (-m1): GenSheetEnter, else GenMainEntry, GenInitCall,
//   GenForeverLoop;
//   the trees;
//   as a sheet routine GenSheetLeave, else GenMainLoopEnd;
//   the component initialisation and watch-hook passes;
//   GenExternalDeclarations, GenWriteAll, GenInstanceData, GenDataSections.
//
// The pieces before GenWriteAll make records; GenWriteAll prints them, and
// GenInstanceData and GenDataSections write at once. Those three answer 0 when the
// output cannot be written (a record was lost or the file refused a write): the
// compilation fails.
#pragma once

void GenFileHeader();
// The section, file and global lines; the external declarations go in right after them.
void GenSections();
void GenExterns();
// The program's entry with its own cycle loop: the entry label, the init call, the loop label.
void GenMainEntry();
void GenInitCall();
void GenForeverLoop();
void GenMainLoopEnd();
// The sheet as a routine that the main file calls once per cycle.
void GenSheetEnter();
void GenSheetLeave();
// Every routine of the external list declared at the remembered position; false
// (after internal error -2) when an entry cannot be read.
bool GenExternalDeclarations();
int GenWriteAll();
// The data block of every instance whose type carries data.
int GenInstanceData();
int GenDataSections();
