// Reads the text description of the standard symbol library.
//
// One statement a line; blank lines and lines that begin with '#' are skipped:
//   library NAME                      the library's name
//   include HEADER                    a runtime header the record checks include
//   group CODE NAME...                a library-bar group
//   symbol NAME GROUP ... end         a symbol, its statements between:
//     text WORDS...  prefix P  noauto
//     flags terminator|state|source|ground|input|output|memory...
//     ext ident|value|ownname|inline...
//     value TYPE  body NAME  init  calls ROUTINE...
//     propstr CTYPE  datastr CTYPE
//     in NAME TYPE [rising|falling|negated]  out NAME TYPE [negated]
//     form contact|coil|value|power|ground [LETTER]   a block without it; LETTER: / S R P N
//     parm NAME TYPE [address|pad]  data NAME TYPE [watch]  watch NAME TYPE
//   op NAME GROUP TYPE... -> TYPE     an operator: inputs IN (or IN1, IN2...), output OUT
// A line the grammar refuses, an unknown type or group, a name that is too long or
// repeated, a symbol that breaks the library's rules: the read stops with the line
// and a message, and the description read so far is left as it is.
#pragma once

#include <string>
#include <string_view>

#include "stdlib/SymbolDescription.h"

class DescriptionReader {
 public:
  static constexpr int kRead = 0;
  static constexpr int kRefused = 1;
  static constexpr std::size_t kMaxName = 31;
  static constexpr std::size_t kMaxSymbols = 511;  // the compiler's symbol index has 10 bits
  static constexpr std::size_t kMaxPinsPerEdge = 16;

  int Read(std::string_view text, LibraryDescription& out);
  // Reads the description file; a file that cannot be read is refused at line 0.
  int ReadFile(const std::string& path, LibraryDescription& out);
  // For the command-line tools: reads the file and, when it is refused, writes
  // "<path>:<line>: <fault>" to standard error; true when it was read.
  static bool ReadForTool(const char* path, LibraryDescription& out);
  int FaultLine() const { return faultLine_; }
  const std::string& FaultText() const { return faultText_; }

 private:
  bool Statement(const std::vector<std::string>& words, LibraryDescription& out);
  bool SymbolStatement(const std::vector<std::string>& words, SymbolDescription& symbol);
  bool Operator(const std::vector<std::string>& words, LibraryDescription& out);
  bool BeginSymbol(const std::vector<std::string>& words, SymbolDescription& symbol, const LibraryDescription& out);
  bool EndSymbol(SymbolDescription& symbol, LibraryDescription& out);
  bool Field(const std::vector<std::string>& words, std::vector<FieldDescription>& fields, bool parameter);
  bool Pin(const std::vector<std::string>& words, SymbolDescription& symbol);
  bool Form(const std::vector<std::string>& words, SymbolDescription& symbol);
  bool Fail(const std::string& text);

  int line_ = 0;
  bool inSymbol_ = false;
  SymbolDescription symbol_;
  int faultLine_ = 0;
  std::string faultText_;
};
