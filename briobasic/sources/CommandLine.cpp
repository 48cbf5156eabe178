/*
 * Reads the compiler's command line into paths and a debug level. ParseBasicCommandLine resets the
 * current compilation's object, runs the inherited Parse, which reports options back through
 * OnOption, and then derives the remaining paths.
 */
#include "briobasic/sources/CommandLine.h"

#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/ScriptPaths.h"

namespace brio {

void CommandLine::Setup() {
  Release();
  kQC_CommandLine::Setup();
  debugLevel = 0;
  outputPath.clear();
}

uint16_t CommandLine::OnOption(char letter) {
  switch (letter) {
    case 'd':
      // Plain -d leaves level 0; only a 1 right after the letter is consumed.
      if (NextChar() == '1') {
        debugLevel = 1;
        NextChar();
      }
      return kOk;
    case 'm': return ReadValue(mapPath);
    case 'o': return ReadValue(outputPath);
    default: return kUnknownOption;
  }
}

uint16_t CommandLine::OnEnd() {
  const char* word = GetPositionalWord();
  return word && *word ? kOk : kNoPositionalWord;
}

CommandLine& GetCommandLine() { return CurrentCompilation().commandLine; }

uint16_t ParseBasicCommandLine(const char* text) {
  CommandLine& line = GetCommandLine();
  line.Setup();
  if (text == nullptr || *text == '\0' || line.Parse(text) != kQC_CommandLine::kOk) return kCommandLineRefused;
  line.scriptPath = line.GetPositionalWord();
  // Set after Parse, so it replaces whatever -o stored.
  line.outputPath = ScriptSidePath(line.scriptPath, "asm");
  line.dumpPath = ScriptSidePath(line.scriptPath, "dmp");
  return 0;
}

}  // namespace brio
