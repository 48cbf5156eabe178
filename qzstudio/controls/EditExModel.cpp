/*
 * Decides for each key press whether it reaches the edit and what the owner hears of it. ScreenKey
 * settles Enter, the full read-only state and the keys that type nothing; ScreenCharacter then
 * builds the text as it would become and runs the checks of the modes that are on. The checks
 * leave their verdict in isValid_, which picks the colours, so a key may pass and still turn the
 * text to the error pair.
 */
#include "qzstudio/controls/EditExModel.h"

#include "commons/text/typ1131.h"

namespace ide {

namespace {

// Works on a copy of what was set so far, so a refused character still carries its
// postInputChanged.
EditScreening Refused(EditScreening screening) {
  screening.beep = true;
  screening.pass = false;
  return screening;
}

bool ScansAsIdentifier(const std::string& text, int flags) {
  // Scratch space for the scanner; just its result counts here.
  char name[EditExModel::kIdentifierMaximum];
  return Typ1131::ScanIdentifier(name, text.c_str(), EditExModel::kIdentifierMaximum, nullptr, flags) != 0;
}

}  // namespace

// Leaves the filter switch alone. The mode set last decides the allowed characters, even when it
// was switched off.
void EditExModel::SetIdentifierMode(bool on) {
  identifierMode_ = on;
  allowed_ = kIdentifierChars;
}

void EditExModel::SetDirectAddressMode(bool on) {
  directAddressMode_ = on;
  allowed_ = kDirectAddressChars;
}

EditScreening EditExModel::ScreenKey(char character, bool enter, std::string_view text) {
  EditScreening screening;
  // Comes before the read-only test, so Enter is reported even while readOnly_ is 1. A reported
  // Enter is kept from the edit; an unreported one can pass unscreened further down.
  if (enter && notifyEnter_) {
    if (identifierMode_ && !CheckIdentifier(Candidate{std::string(text)}, true)) return Refused(screening);
    screening.postEnter = true;
    screening.pass = false;
    return screening;
  }
  // A refused key press types no character either.
  if (readOnly_ == 1) {
    screening.pass = false;
    return screening;
  }
  if (enter || character == 0 || character == kSelectAll || character == kCopy) return screening;
  return ScreenCharacter(character, text);
}

EditScreening EditExModel::ScreenCharacter(char character, std::string_view text) {
  EditScreening screening;
  screening.postInputChanged = notifyChar_;
  const Candidate candidate = MakeCandidate(character, text);
  if (identifierMode_ && !CheckIdentifier(candidate, false)) return Refused(screening);
  // With both modes on, this check runs second and its verdict replaces the identifier's in
  // isValid_.
  if (directAddressMode_) {
    if (!CheckDirectAddress(candidate)) return Refused(screening);
  } else if (candidate.refused) {
    return Refused(screening);
  }
  // A read-only edit takes no typing, without a beep.
  screening.pass = readOnly_ == 0;
  return screening;
}

EditExModel::Candidate EditExModel::MakeCandidate(char character, std::string_view text) const {
  Candidate candidate{std::string(text)};
  if (character == kBackspace) {
    // Backspace on an empty text leaves it empty and is not refused.
    if (!candidate.text.empty()) candidate.text.pop_back();
  } else if (!filter_ || allowed_.find(character) != std::string::npos) {
    candidate.text += character;
  } else {
    candidate.refused = true;
  }
  return candidate;
}

bool EditExModel::CheckIdentifier(const Candidate& candidate, bool forEnter) {
  if (candidate.text.empty()) {
    isValid_ = true;
    return true;
  }
  // An invalid text blocks Enter but not typing. A character outside the allowed set may pass here
  // when the text is invalid; ScreenCharacter tests `refused` again and stops it.
  isValid_ = ScansAsIdentifier(candidate.text, 0);
  bool pass = isValid_ ? !candidate.refused : !forEnter;
  // Without tolerance a text that starts no identifier at all (a bad first
  // character, two underscores in a row) cannot be typed.
  if (!tolerateInvalidStart_ && !ScansAsIdentifier(candidate.text, kScanStopAtOther)) pass = false;
  return pass;
}

bool EditExModel::CheckDirectAddress(const Candidate& candidate) {
  DirectAddress address;
  isValid_ = Typ1131Parser().ParseDirectAddress(candidate.text.c_str(), &address, 0) != 0;
  // A character outside the address set never reaches the text, valid or not.
  return !candidate.refused;
}

bool EditExModel::IsValidIdentifier(std::string_view text) { return ScansAsIdentifier(std::string(text), 0); }

}  // namespace ide
