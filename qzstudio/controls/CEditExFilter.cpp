/*
 * Decides on one typed character at a time by fixed ASCII ranges and a punctuation list, without
 * the locale, so accented letters are refused; four control codes for editing pass before that
 * test.
 */
#include "qzstudio/controls/CEditExFilter.h"

#include <string_view>

namespace ide {

namespace {

constexpr char kCopy = 3;
constexpr char kBackspace = 8;
constexpr char kPaste = 22;
constexpr char kCut = 24;
constexpr std::string_view kPunctuation = "\r \"#*+,-./:;@";

bool IsAlphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

bool CEditExFilter::Accepts(char character) {
  if (character == kCopy || character == kBackspace || character == kPaste || character == kCut) return true;
  return character != '\0' && (IsAlphanumeric(character) || kPunctuation.find(character) != std::string_view::npos);
}

}  // namespace ide
