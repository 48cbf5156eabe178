// qzcommon: internal-error raising, the common context and the warning and error
// texts composed from message codes, and the string class under a second name.
//
// The common context is process-wide: a caller sets it and composes from the same
// thread; values persist until they are set again.
#pragma once

#include <cstdint>

#include "qzcommon/QZSheetCoords.h"
#include "qzcommon/kQC_String_A.h"
#include "qzcommon/qzcommon_api.h"

// Bit 0 of the flags of the composing calls: put the header before the text.
constexpr uint32_t QZC_FLAG_HEADER = 0x1;

extern "C" {

// Sets the message-box switch of __qzc_RaiseError to 0 (its value at load).
QZCOMMON_API void __qzc_Init();
// Stores the message-box switch; only 1 shows boxes.
QZCOMMON_API void __qzc_SetRaiseErrorMessageBox(int on);
// Reports an internal fault; with the switch at 1 a "RaiseError: File %s, Line %d"
// box is shown first. Returns `code`; the two byte arguments are not used.
QZCOMMON_API unsigned short __qzc_RaiseError(unsigned short code, unsigned char, unsigned char, const char* file,
                                             unsigned int line);

// The common context. Each text setter stores a copy (an empty text as absent).
QZCOMMON_API void __qzc_SetCommonFileName(const char* text);
QZCOMMON_API void __qzc_SetCommonSheetName(const char* text);
QZCOMMON_API void __qzc_SetCommonCompName(const char* text);
QZCOMMON_API void __qzc_SetCommonReference(const char* text);
QZCOMMON_API void __qzc_SetCommonPinName(const char* text);
// The stored component name, or the empty text; never null.
QZCOMMON_API const char* __qzc_GetCommonCompName();
// Stores the caller's x and y and rewrites the context's coordinate text.
QZCOMMON_API void __qzc_SetCommonCoord(const QZSheetCoords* coords);
QZCOMMON_API void __qzc_SetLineAndPos(int line, int pos);

// Composes a warning: with QZC_FLAG_HEADER the text 65000 filled from the context
// (file, sheet, coordinates, component, reference; '%' shown as '_'), then the text
// of `code` expanded with the further arguments. Returns `code`.
QZCOMMON_API unsigned short __qzc_WarningPush(uint32_t flags, unsigned short code, ...);
// Composes an error: with QZC_FLAG_HEADER the text 65001 filled with the tag and
// the code ("NET0012"), the file name, `line` and `pos`; then the text of `code`
// expanded with the further arguments. Returns `code`.
QZCOMMON_API unsigned short __qzc_ErrorPush_LinePos(uint32_t flags, int line, int pos, const char* tag,
                                                    unsigned short code, ...);
// The text that the last composing call produced (empty before the first).
QZCOMMON_API const char* __qzc_GetLastMessage();
}
