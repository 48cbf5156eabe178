// The code-generation report: one 32-bit word per code fragment of the sheet's trees,
// in the order of the generated code, and a tree-begin word before each tree. Written
// after the last tree as "fragment.txt" beside the other trace files, it tells which
// component and member each fragment belongs to.
//
// A component word: bits 28-31 the kind 1, 16-27 the component index, 6-15 the
// library index (the symbol index below 512; 512 + n for the compiler's own kinds,
// n = 1 GND, 2 PWR, 3 SUM, 4 CAST, 5 WRITE, 6 READ, 7 ZERO), 0-5 the member number
// (0 none, 62 the main function, else 1 + the input pins before the pin).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CodeGenReport {
 public:
  static constexpr uint32_t kComponentEntry = 0x10000000;
  static constexpr uint32_t kTreeBegin = 0x20000000;

  void Clear() { entries_.clear(); }
  // 1 when the entry was added, 0 when memory ran out (the entry is dropped). In line
  // while the room lasts: the code generation adds one for each of its operations.
  int AddEntry(uint32_t word) {
    if (entries_.size() == entries_.capacity()) return AddEntryBeyondRoom(word);
    entries_.push_back(word);
    return 1;
  }
  int AddTreeBegin() { return AddEntry(kTreeBegin); }
  uint32_t GetCount() const { return static_cast<uint32_t>(entries_.size()); }
  // Null when the index is out of range.
  const uint32_t* GetEntry(uint32_t index) const;

  // The report as text: the head, one line per entry, the tail.
  std::string Format() const;
  // Writes Format() to base + fileName (a temporary file renamed into place): 1, or 0
  // when the file cannot be written.
  int Write(const char* base, const char* fileName) const;

 private:
  // AddEntry when the room is full: the room grows.
  int AddEntryBeyondRoom(uint32_t word);

  std::vector<uint32_t> entries_;
};

// The report of the library's compilations; the compile driver empties it at the
// start of each one.
CodeGenReport& GetCodeGenReport();
