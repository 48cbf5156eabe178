// The project's variables table in the forms the variables page imports and
// exports: the variables XML file (both ways), the variables chunk of an older
// single-sheet diagram file, and two comma-separated text layouts (import only).
// The object has no state; every operation receives the file name, the list and
// the count of variables read or written. The XML and text imports append to the
// list; the diagram-file import replaces it.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/vars/AliasVariable.h"

class VariablesXmlFile {
 public:
  // 1 with the count written, 0 when the document or an element cannot be made or saved.
  int Export(const kQC_String& fileName, uint32_t* count, const AliasVariableList& source);
  // 1 with the count read, 0 when the file cannot be loaded or has no variables.
  int Import(uint32_t* count, const kQC_String& fileName, AliasVariableList& target);
  // 1 when the file holds a variables chunk (read into the emptied list), else 0 and
  // the list unchanged; so is a file cut short before its header or chunk ends.
  int ImportFromSheetFile(uint32_t* count, const kQC_String& fileName, AliasVariableList& target);
  // Reads the lines that match the file's layout (A or B, told by its first line);
  // malformed lines are skipped. 1 with the count, 0 when the file cannot be opened.
  int ImportText(uint32_t* count, const kQC_String& fileName, AliasVariableList& target);
};
