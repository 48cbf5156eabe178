// CommandLine: the compiler's command line on the shared tokenizer.
//
//   <script> [-d | -d1] [-m<map>] [-o<output>] [-f<command file>]
//
// Values may be quoted (blanks allowed). The last positional word is the script;
// the output and dump paths are derived from it ("asm", "dmp"); -o is read and
// ignored; -d1 sets the debug level 1. An unknown option letter, a missing or empty
// script path and a character no rule reads refuse the line.
#pragma once

#include <cstdint>
#include <string>

#include "commons/text/kQC_CommandLine.h"

namespace brio {

class CommandLine : public kQC_CommandLine {
 public:
  static constexpr uint16_t kStrayCharacter = 11;

  // Forgets everything of an earlier call but the map path.
  void Setup() override;
  uint16_t OnOption(char letter) override;
  uint16_t OnEnd() override;
  uint16_t OnStrayCharacter(char /*c*/) override { return kStrayCharacter; }

  std::string scriptPath;
  std::string outputPath;
  std::string dumpPath;
  std::string mapPath;
  uint32_t debugLevel = 0;
};

CommandLine& GetCommandLine();

inline constexpr uint16_t kCommandLineRefused = 80;

// 0 accepted, 80 refused; fills the process-wide command line.
uint16_t ParseBasicCommandLine(const char* text);

}  // namespace brio
