// The variables body of the project configuration file and of the workspace file
// (magic "LV", body version 5), and the older body of workspace and single-sheet
// diagram files, whose record layout follows the file's version. Short reads and
// writes, and counts the rest of the file cannot hold, throw kQC_FileError.
#pragma once

#include <cstdint>

#include "commons/streams/kQC_Stream.h"
#include "commons/vars/AliasVariable.h"

// Writes the list when the stream stores; else empties it and reads the body:
// 1, or 0 for a wrong magic or a body version above 5. Variables without a tag
// name are dropped on reading.
int VariablesChunk_Serialize(kQC_Stream& stream, AliasVariableList& list);

// Reads the older body into the emptied list with the record layout of the file's
// version (kQC_Stream::GetVersion): 1 with `count` the records read, or 0 for a
// wrong magic or a body version above 5. A storing stream is left alone (1, count 0).
int VariablesChunk_ReadLegacy(uint32_t& count, kQC_Stream& stream, AliasVariableList& list);
