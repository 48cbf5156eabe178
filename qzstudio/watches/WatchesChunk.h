// The watches as the project configuration file keeps them: the sections, then the
// entries, through a kQC_Stream (words 16-bit and longs 32-bit little-endian, texts
// in the LASCIIZ form). Short reads and writes, and counts the rest of the file
// cannot hold, throw kQC_FileError out of these functions.
#pragma once

#include "commons/streams/kQC_Stream.h"
#include "commons/vars/WatchManager.h"

// Writes the manager's sections and entries when the stream stores, else empties
// the manager and reads them (a file without sections gets the default one). 1.
int WatchesChunk_Serialize(kQC_Stream& stream, WatchManager& manager);
// Reads the older layout, whose entries have no sheet number. 1.
int WatchesChunk_LoadLegacy(kQC_Stream& stream, WatchManager& manager);
