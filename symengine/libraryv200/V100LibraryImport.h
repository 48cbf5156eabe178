// V100LibraryImport: brings the symbols of V100 library files (".sli") into a
// library. Each file is read whole and every offset, count and size in it is checked
// against its length before a byte is used; a symbol joins the library only once it
// was converted whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "commons/records/RecordFault.h"
#include "symengine/symengine_api.h"

class LibraryV200;
class RecordReader;
class SymbolV200;

class SYMENGINE_API V100LibraryImport {
 public:
  // Results (0 success).
  static constexpr int kImported = 0;
  static constexpr int kNoFile = 0x200;          // no file matches, or a file cannot be opened
  static constexpr int kNoMemory = 0x201;        // no memory for the file copy or a symbol
  static constexpr int kReadFailed = 0x202;      // a file is short, or its contents do not fit it
  static constexpr int kTooManySymbols = 0x203;  // a file has more than 400 symbols

  explicit V100LibraryImport(LibraryV200& library) : library_(library) {}

  // Imports every file of the pattern in list order, then gives the library the ten
  // default groups. On a failure the library keeps the symbols converted before it
  // and its groups.
  int Import(const char* pattern);

  // Converts the symbols of one file held in memory (its whole length), appending
  // them to the library; the groups stay.
  int ImportFileBytes(const unsigned char* file, std::size_t length);

  // Help text `n` (1-based, at most the file's help count) of a file of `length`
  // bytes: 1 with `out` set to the text, or 0 when n is out of range or the text does
  // not lie whole, terminated, inside the file.
  static int GetHelpStringFromV100(std::string_view* out, int n, const unsigned char* file, std::size_t length);

  // Where and why the last kReadFailed of a file's contents arose (offset in the
  // file, the symbol and its part, what was expected); empty after other results.
  const RecordFault& Fault() const { return fault_; }

 private:
  int ImportFile(const char* path);
  int ConvertSymbol(RecordReader& file, uint16_t number, std::size_t at, std::size_t* next);
  // Keep the fault, report it through the library and answer kReadFailed.
  int Refuse(const RecordReader& in);
  int Refuse(RecordFault fault);
  int RefuseHeader();
  void ReplaceGroups();

  LibraryV200& library_;
  RecordFault fault_;
  std::string path_;  // the file being read, named in the reports
};
