// The C text that holds the runtime's records to the library description: for every
// properties and data record a symbol names, _Static_asserts on its size and on the
// offset and width of each field. Compiled for the controller against the runtime's
// headers, it fails when the two disagree.
#pragma once

#include <string>

#include "stdlib/SymbolDescription.h"

class RecordChecks {
 public:
  static std::string Write(const LibraryDescription& description);

 private:
  static void Record(std::string& text, const SymbolDescription& symbol, const std::string& type,
                     const std::vector<FieldDescription>& fields);
};
