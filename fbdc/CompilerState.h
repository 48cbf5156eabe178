// The diagram compiler's state: the settings the caller gives and those of one
// compilation's command line. One compilation runs at a time, on the caller's thread;
// the compilation object keeps it, and the next compilation takes it over (the sheet
// number stays from one compilation to the next until the next -D).
#pragma once

#include <cstdint>
#include <string>

class LibraryV200;

// Bits of CompilerState::traceFlags.
inline constexpr uint32_t kTracePcodeBuckets = 1;
inline constexpr uint32_t kTraceFiles = 2;

// Set up for each compilation and handed to the compile driver; no step of the
// Thumb-2 compilation reads its values.
struct CompileOptions {
  uint16_t word0 = 2;
  uint8_t byte2 = 0;
  uint8_t byte3 = 2;
  uint8_t byte4 = 0;
  uint16_t word5 = 'N';
  uint8_t bytes7[4] = {};
};

struct CompilerState {
  uint8_t outputLanguage = 0;  // 2: Thumb-2 assembler text
  uint8_t datastructTargetLanguage = 0;
  LibraryV200* boundLibrary = nullptr;  // lent by the caller, never owned
  const void* legacyLibrary = nullptr;  // kept, read by nothing
  uint32_t traceFlags = 0;
  std::string listingDir;  // ends with a separator when set
  std::string sheetName;
  uint16_t sheetNumber = 0;
  std::string mainLabel;
  std::string initLabel;
  uint32_t headerStampFlag = 0;  // 1: release text and compile time in the file header
  uint32_t multisheetFlag = 0;   // 1: the sheet is part of a multi-sheet program
  std::string netlistPath;
  std::string outputPath;
};

// The state of the current compilation.
CompilerState& GetCompilerState();
