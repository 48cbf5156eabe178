// Proves generated text by assembling it with the GNU ARM assembler (Cortex-M3,
// Thumb) into a temporary object.
#pragma once

#include <string>

struct AssemblyResult {
  bool available = true;  // false: the assembler cannot be run on this machine
  int exitCode = -1;
  std::string messages;  // what the assembler printed (empty: not even a warning)
  std::string symbols;   // "arm-none-eabi-nm" of the object
};

AssemblyResult AssembleThumb(const std::string& source);
// The way the IDE's build takes a generated file: the preprocessor (cc1 -E -lang-asm)
// first, then the assembler; the messages of both.
AssemblyResult PreprocessAndAssembleThumb(const std::string& source);
