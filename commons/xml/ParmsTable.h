// The controller program's table of named configuration parameters, written as
// GNU assembler source (parmstbl.asm) with the labels __parms_table__ and
// __parms_table_indexes__. Entries are sorted by name so that the firmware can
// search them.
#pragma once

#include <cstdint>
#include <string>

#include "commons/text/kQC_String.h"
#include "commons/text/tptrlist.h"
#include "commons/vars/kQVariant.h"

class kQC_Stream;

// IEC type codes a parameter value takes.
enum : uint16_t { PARM_WORD = 9, PARM_DWORD = 10, PARM_STRING = 16 };

struct ParameterTableItem {
  kQC_String name;
  int32_t id = 0;
  kQVariant value;  // PARM_WORD, PARM_DWORD or PARM_STRING
};

class ParameterTableList : public kQT_ClassPtrList<ParameterTableItem> {};

// Longest name and string value that fit their length byte in an entry.
constexpr int kMaxParameterName = 61;
constexpr int kMaxParameterText = 125;
// Largest encoded entry.
constexpr int kMaxParameterEntry = 196;

// The entry's bytes (at most kMaxParameterEntry) into `buffer`: the name in
// length-prefixed form, a fill byte 0xFF when that part is odd, the id
// little-endian, then the value (WORD and DWORD as four bytes high byte first; a
// STRING length-prefixed and filled to even). Returns their number, or 0 when the
// name or the text is too long for its length byte.
int EncodeParameterEntry(unsigned char* buffer, const ParameterTableItem& item);

// The assembler text of the whole table. False, with a message in `error`, when
// an entry cannot be encoded.
bool FormatParmsTable(const ParameterTableList& list, std::string& text, std::string& error);

// Writes the table to a stream open for writing in text mode; 1, or 0 when an
// entry cannot be encoded (reported as an internal error with its message), when
// memory runs out, or when the text cannot be written.
int WriteParmsTable(kQC_Stream& out, const ParameterTableList& list);
