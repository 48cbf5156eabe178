// The constant watch table __wit_const__: per watched block instance the sheet and
// instance numbers, the wuc byte, a zero, and the addresses of the instance's
// properties record, its data record and the hook routine of the watched member
// (the labels the sheet files define); four 0xFF bytes end it.
//
// The text goes onto a stream in text mode. Its lines end as the firmware's build has
// always had them: most in a line feed, the marked ones in carriage return and line
// feed.
#pragma once

#include <cstdint>

#include "commons/text/tptrlist.h"
#include "fbdc/WitConstEntry.h"

class kQC_Stream;

// Writes the whole table; a null list gives an empty one. Throws kQC_FileError when
// the stream refuses a write.
void WriteWatchTable(kQC_Stream& out, const kQT_ClassPtrList<WitConstEntry>* entries);
