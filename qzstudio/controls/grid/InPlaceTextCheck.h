// How the grid's text editors screen a typed character against their text (the
// caret is not looked at: the candidate is the text with the character appended,
// or with its last character dropped for a backspace).
//
// The free-text editor takes only its column's characters (letters, digits and the
// underscore when the column names none) and backspace. The direct-address and
// identifier editors check the candidate with the compilers' own scanners: they
// take any character while the candidate does not parse, only switching to the
// error colours, and refuse a character outside their set once it does.
#pragma once

#include <string>
#include <string_view>

#include "qzstudio/controls/EditExModel.h"

class InPlaceTextCheck {
 public:
  enum class Kind { kText, kDirectAddress, kIdentifier };

  // `allowed` is the free-text editor's set; the other kinds have their own.
  explicit InPlaceTextCheck(Kind kind, std::string_view allowed = {});

  // Whether the character (8 for backspace) reaches the text; a refusal beeps.
  bool Screen(char character, std::string_view text);
  bool IsValid() const { return valid_; }
  // The pair of the last check's result.
  ide::EditColors Colors() const { return valid_ ? ide::EditExModel::kValidColors : ide::EditExModel::kErrorColors; }
  const std::string& GetAllowedChars() const { return allowed_; }

 private:
  bool Parses(const std::string& candidate) const;

  Kind kind_;
  std::string allowed_;
  bool valid_ = true;
};
