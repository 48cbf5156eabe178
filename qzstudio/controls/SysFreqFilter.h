// The character filter of the frequency edit: a short number-like entry of at most
// seven characters with one point and at most four digits after it (the fourth
// only on the last free place), no leading zero or point, over an allowed set of
// letters, digits and a little punctuation. Backspace always passes.
#pragma once

#include <string>
#include <string_view>

class SysFreqFilter {
 public:
  static constexpr std::string_view kDefaultAllowed =
      "ABCDEFGHIJKLMNOPQRSTUWVXYZabcdefghijklmnopqrtsuvwyxz0123456789.:*# _";
  static constexpr std::size_t kMaxText = 7;

  SysFreqFilter() { SetAllowedCharacters(kDefaultAllowed); }

  // Stores the set and switches the filter on.
  void SetAllowedCharacters(std::string_view set) {
    allowed_ = set;
    on_ = true;
  }
  bool IsOn() const { return on_; }
  bool IsAllowedCharacter(char c) const { return c != '\0' && allowed_.find(c) != std::string::npos; }

  // Whether `c` typed at `position` of the edit's first line `text` (selection
  // from `selectionStart` to `selectionEnd`) keeps it a valid entry.
  static bool CheckNumberInput(std::string_view text, char c, int position, int selectionStart, int selectionEnd);

  // What a typed character does: whether it reaches the text, and how many beeps
  // it gives (one for a refused character, two for one outside the set). The
  // selection runs from `start` to `end` (equal for a caret).
  struct Screening {
    bool pass = true;
    int beeps = 0;
    bool operator==(const Screening&) const = default;
  };
  Screening Screen(std::string_view text, char c, int start, int end) const;

 private:
  std::string allowed_;
  bool on_ = false;
};
