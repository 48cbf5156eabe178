// Message texts by 16-bit code.
//
// Both functions return constant text that lives as long as the library. An unknown
// code yields a fallback text kept in a per-thread buffer of the function; it stays
// valid until the next call of the same function on the same thread.
#pragma once

#include "qzlang/qzlang_api.h"

extern "C" {

// The text of an IDE, communication or header message (65000: warning header,
// 65001: error header).
QZLANG_API const char* GetMessageByCode(unsigned short code);

// The printf format of a compiler message: the diagram compiler's, and from 20000
// the BrioBASIC compiler's errors in a script.
QZLANG_API const char* GetCommonErrorMessageFormatString(unsigned short code);
}
