// The main file of a multi-sheet program: the program's entry __qzmain, which runs
// every sheet's initialisation routine once, and the endless cycle __forever, which
// runs the tick handler, the input capture, every sheet's cycle routine in list
// order, the output refresh and the housekeeping, until the housekeeping stops
// answering 'R'. The sheets' routines carry the decorated labels of their sheet
// files ("__<name>_%04d_soc__", "__<name>_%04d_init__").
//
// Every emitter writes straight into the open buffer with its direct writers; they
// throw kQC_FileError when the file refuses a write.
#pragma once

#include "fbdc/driver/CreateMultisheetMainFileCmdLine.h"

class PcodeBuffer;

void MainFileHeader(PcodeBuffer& out);
void MainFileDeclarations(PcodeBuffer& out);
void MainFileGlobals(PcodeBuffer& out);
void MainFileExternals(PcodeBuffer& out, const MainFileSheetList& sheets);
void MainFileThreadEntry(PcodeBuffer& out);
void MainFileSocHeader(PcodeBuffer& out);
void MainFileCycle(PcodeBuffer& out);
void MainFileBody(PcodeBuffer& out, const MainFileSheetList& sheets);
void MainFileHouseHolding(PcodeBuffer& out);
void MainFileLoop(PcodeBuffer& out);
void MainFileThreadLeave(PcodeBuffer& out);
void MainFileInitHeader(PcodeBuffer& out);
void MainFileInitEntry(PcodeBuffer& out);
void MainFileInitBody(PcodeBuffer& out, const MainFileSheetList& sheets);
void MainFileInitReturn(PcodeBuffer& out);
void MainFileEntry(PcodeBuffer& out);
void MainFileBasicCode(PcodeBuffer& out);
void MainFileBasicEntry(PcodeBuffer& out);
void MainFileTrailer(PcodeBuffer& out);

// The whole file in the emitters' order; the BASIC parts only when switched on.
void WriteMultisheetMainFile(PcodeBuffer& out, const MainFileSheetList& sheets, bool basicCode, bool basicEntry);
