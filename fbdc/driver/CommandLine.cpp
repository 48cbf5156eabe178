/*
 * Turns option letters into output settings and fields of the compiler state, which the labels are
 * then built from. Options act in the order they come, and a nonzero result from reading a value
 * is passed straight back. OnEnd supplies an output path when no option gave one.
 */
#include "fbdc/driver/CommandLine.h"

#include <cstdlib>
#include <cstring>

#include "commons/streams/PathUtility.h"
#include "fbdc/CompilerState.h"
#include "fbdc/LabelNames.h"

void CommandLine::Setup() {
  kQC_CommandLine::Setup();
  outputPath_.clear();
  archiveName_.clear();
  helpText_.clear();
  if (options_) *options_ = CompileOptions();
}

// A one-character switch: the flag takes the position of the character in
// `values` (0-based) when it is one of them; one more character is skipped.
uint16_t CommandLine::ReadSwitch(uint32_t& flag, const char* values) {
  const char c = NextChar();
  // strchr also finds the terminating NUL, so the end of the text is ruled out first; otherwise
  // "01" would yield 2.
  const char* at = c ? std::strchr(values, c) : nullptr;
  if (at) flag = static_cast<uint32_t>(at - values);
  NextChar();
  return kOk;
}

uint16_t CommandLine::OnOption(char letter) {
  std::string value;
  switch (letter) {
    case 'o': return ReadValue(outputPath_);
    case 'A': return ReadValue(archiveName_);
    case 'h': return ReadValue(helpText_);
    case 'a': return kOk;
    case 'S': return ReadValue(state_.sheetName);
    case 'd':
      if (const uint16_t result = ReadValue(value)) return result;
      if (!PathUtility::IsSeparator(value.back())) value += '/';
      state_.listingDir = value;
      return kOk;
    case 'D':
      if (const uint16_t result = ReadValue(value)) return result;
      // Text that starts with no number gives 0, and only the low 16 bits are kept: 65537 becomes
      // 1.
      state_.sheetNumber = static_cast<uint16_t>(std::strtoul(value.c_str(), nullptr, 10));
      return kOk;
    case 'e':
      NextChar();  // the selector
      if (const uint16_t result = ReadValue(value)) return result;
      // Both labels use the sheet name and number as they stand now, so S and D must come before e
      // to affect them.
      state_.mainLabel = DecorateLabelName(state_.sheetName.c_str(), state_.sheetNumber, kLabelEntry);
      state_.initLabel = DecorateLabelName(state_.sheetName.c_str(), state_.sheetNumber, kLabelInit);
      return kOk;
    case 't': return ReadSwitch(state_.headerStampFlag, "01");
    case 'm': {
      // '2' selects the main-program frame, as '0' does.
      uint32_t mode = state_.multisheetFlag;
      ReadSwitch(mode, "012");
      state_.multisheetFlag = mode == 1 ? 1 : 0;
      return kOk;
    }
    default: return kUnknownOption;
  }
}

uint16_t CommandLine::OnEnd() {
  // An explicit output path wins, and no positional word is then required here.
  if (!outputPath_.empty()) return kOk;
  const char* word = GetPositionalWord();
  if (word == nullptr) return kNoPositionalWord;
  kQC_String path(word);
  if (!PathUtility::ChangeExtension(path, "c")) path += ".c";
  outputPath_ = path.GetSafeString();
  return kOk;
}

CommandLine& GetCommandLine() {
  // Built on the first call; later calls share the same object and its settings.
  static CommandLine commandLine(GetCompilerState());
  return commandLine;
}
