/*
 * Gathers the main-file generator's options: OnOption hands the letter to a reader, which takes
 * the value from the command line text and stores it in a member for the getters. ReadSheet and
 * ReadFlag start with NextChar, since the cursor still stands on the option letter.
 * GetMainFileCommandLine gives out one shared object, so without Setup before a parse the sheets
 * of the previous one would stay in the list.
 */
#include "fbdc/driver/CreateMultisheetMainFileCmdLine.h"

#include <cstdlib>

#include "commons/streams/PathUtility.h"

namespace {

constexpr uint16_t kMaxSheetNumberText = 31;

}  // namespace

CreateMultisheetMainFileCmdLine::CreateMultisheetMainFileCmdLine() { sheets_.SetDeltaGrow(10); }

void CreateMultisheetMainFileCmdLine::Setup() {
  kQC_CommandLine::Setup();
  sheets_.RemoveAllItems();
  basicCode_ = 0;
  basicEntry_ = 0;
}

uint16_t CreateMultisheetMainFileCmdLine::OnOption(char letter) {
  switch (letter) {
    case 'r': return ReadValue(outputFolder_);
    case 'o': return ReadValue(outputName_);
    case 'e': return ReadValue(entryLabel_);
    case 's': return ReadSheet();
    case 'b': return ReadFlag(basicCode_);
    case 'B': return ReadFlag(basicEntry_);
    default: return kUnknownOption;
  }
}

// name ':' number, optionally in double quotes, both of identifier characters.
uint16_t CreateMultisheetMainFileCmdLine::ReadSheet() {
  const bool quoted = NextChar() == '"';
  if (quoted) NextChar();
  std::string name;
  if (ReadToken(name, kMaxValue, kRowIdentifier) <= 0 || CurrentChar() != ':') return kBadValue;
  std::string number;
  if (ReadToken(number, kMaxSheetNumberText, kRowIdentifier) <= 0) return kBadValue;
  if (quoted && CurrentChar() == '"') NextChar();
  MainFileSheetEntry entry;
  entry.name = name.c_str();
  // Base 10 is fixed, so a leading zero does not mean octal: "010" gives 10.
  entry.number = static_cast<uint16_t>(std::strtoul(number.c_str(), nullptr, 10));
  return sheets_.AddItem(&entry, 1) == 0 ? kOk : kNoMemory;
}

uint16_t CreateMultisheetMainFileCmdLine::ReadFlag(uint32_t& flag) {
  // Only a '1' is stepped over; another character clears the switch, stays current and still gives
  // kOk.
  flag = NextChar() == '1' ? 1 : 0;
  if (flag) NextChar();
  return kOk;
}

std::string CreateMultisheetMainFileCmdLine::GetOutputPath() const {
  if (outputName_.empty()) return {};
  if (outputFolder_.empty()) return outputName_;
  // The check above ensures that back() has a character to look at.
  if (PathUtility::IsSeparator(outputFolder_.back())) return outputFolder_ + outputName_;
  return outputFolder_ + '/' + outputName_;
}

CreateMultisheetMainFileCmdLine& GetMainFileCommandLine() {
  static CreateMultisheetMainFileCmdLine commandLine;
  return commandLine;
}
