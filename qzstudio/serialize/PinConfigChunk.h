// The pin configuration body (magic "CP", version 1): the user's settings of each
// connector pin. Short reads and writes, and counts the rest of the file cannot
// hold, throw kQC_FileError.
#pragma once

#include "commons/streams/kQC_Stream.h"
#include "commons/xml/pinproperties.h"

// Writes the list when the stream stores; else empties it and reads the body: 1, or
// 0 for a wrong magic or a version other than 1.
int PinConfigChunk_Serialize(kQC_Stream& stream, PinPropertiesList& list);
// The same reader for the workspace file; a storing stream is left alone (1).
int PinConfigChunk_ReadLegacy(kQC_Stream& stream, PinPropertiesList& list);
