/*
 * Decides whether a typed character may reach an in-place editor's text, by set membership alone
 * for free text and by also parsing the resulting text for the other two kinds, whose result is
 * kept for the colours.
 */
#include "qzstudio/controls/grid/InPlaceTextCheck.h"

#include "commons/text/typ1131.h"

namespace {

constexpr char kBackspace = ide::EditExModel::kBackspace;

std::string_view SetOf(InPlaceTextCheck::Kind kind, std::string_view allowed) {
  switch (kind) {
    case InPlaceTextCheck::Kind::kDirectAddress: return ide::EditExModel::kDirectAddressChars;
    case InPlaceTextCheck::Kind::kIdentifier: return ide::EditExModel::kIdentifierChars;
    default: return allowed.empty() ? ide::EditExModel::kIdentifierChars : allowed;
  }
}

}  // namespace

InPlaceTextCheck::InPlaceTextCheck(Kind kind, std::string_view allowed) : kind_(kind), allowed_(SetOf(kind, allowed)) {}

bool InPlaceTextCheck::Parses(const std::string& candidate) const {
  if (kind_ == Kind::kIdentifier) return ide::EditExModel::IsValidIdentifier(candidate);
  DirectAddress address;
  return Typ1131Parser().ParseDirectAddress(candidate.c_str(), &address, 0) != 0;
}

bool InPlaceTextCheck::Screen(char character, std::string_view text) {
  // A character outside the set is not added to the candidate, so the existing text is judged:
  // "ab" with a refused sign is parsed as "ab".
  const bool inSet = character == kBackspace || allowed_.find(character) != std::string::npos;
  if (kind_ == Kind::kText) return inSet;
  std::string candidate(text);
  if (character == kBackspace) {
    if (!candidate.empty()) candidate.pop_back();
  } else if (inSet) {
    candidate += character;
  }
  // Empty text counts as valid without asking a parser, so deleting the last character clears the
  // error state.
  if (candidate.empty()) {
    valid_ = true;
    return true;
  }
  valid_ = Parses(candidate);
  return valid_ ? inSet : true;
}
