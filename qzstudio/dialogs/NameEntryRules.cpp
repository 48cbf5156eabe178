/*
 * Filters entered names, judges them and builds the file path. FilterName alone does not make a
 * name valid: outer or doubled blanks pass it and are refused by IsValidName.
 */
#include "qzstudio/dialogs/NameEntryRules.h"

#include "commons/streams/PathUtility.h"
#include "commons/text/CountMaxConsecutiveBlanks.h"

bool IsNameCharacter(char c) { return c != '\0' && kNameCharacters.find(c) != std::string_view::npos; }

std::string FilterName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    // The limit counts kept characters, so dropped ones use up none of it.
    if (name.size() == kMaxEnteredNameLength) break;
    if (IsNameCharacter(c)) name += c;
  }
  return name;
}

bool IsValidName(std::string_view name) {
  // The empty test must come first, since front and back need at least one character.
  return !name.empty() && name.front() != ' ' && name.back() != ' ' &&
         CountMaxConsecutiveBlanks(kQC_String(std::string(name).c_str())) < 2;
}

std::string NewFileName(const std::string& folder, const std::string& name, const char* extension) {
  const kQC_String path(folder.c_str());
  if (name.empty()) return PathUtility::WithoutTrailingBackslash(path).GetSafeString();
  return std::string(PathUtility::WithTrailingBackslash(path).GetSafeString()) + name + "." + extension;
}
