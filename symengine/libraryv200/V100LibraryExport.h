// V100LibraryExport: writes a whole library as one V100 library file (".sli"). A
// library that does not fit the V100 fields (a name too long, more than 400
// symbols or 5 drawing infos, a record beyond its 16-bit size) is refused whole and
// no file is written.
#pragma once

#include <cstdint>
#include <string>

#include "commons/records/RecordWriter.h"
#include "symengine/symengine_api.h"

class LibraryV200;
class SymbolV200;

class SYMENGINE_API V100LibraryExport {
 public:
  static constexpr int kExported = 0;
  static constexpr int kDoesNotFit = 0x204;
  static constexpr int kWriteFailed = 0x602;

  explicit V100LibraryExport(const LibraryV200& library) : library_(library) {}

  // The whole file into `out` (replaced): kExported or kDoesNotFit.
  int Compose(std::string& out);
  // Composes the file and puts it in place of `path` through a temporary file.
  int Export(const char* path);

 private:
  bool ComposeSymbol(SymbolV200& symbol, std::string& out);

  const LibraryV200& library_;
  std::string helpTexts_;  // the texts of the pins written so far, each with its zero
  RecordWriter helpOffsets_{"help offsets"};
  uint32_t pinsWritten_ = 0;
};
