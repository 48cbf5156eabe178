/*
 * Decides for each typed character whether it may enter the edit: Screen lets backspace through,
 * tests the character set and leaves the number rules to CheckNumberInput.
 */
#include "qzstudio/controls/SysFreqFilter.h"

namespace {

constexpr char kBackspace = 8;
constexpr std::size_t kLineBuffer = 16;  // the first line is read into 16 characters

}  // namespace

bool SysFreqFilter::CheckNumberInput(std::string_view text, char c, int position, int selectionStart,
                                     int selectionEnd) {
  const std::string_view line = text.substr(0, std::min(text.find_first_of("\r\n"), kLineBuffer - 1));
  if (line.size() >= kMaxText) return false;
  if (position == 0 && (c == '0' || c == '.')) return false;
  const std::size_t point = line.find('.');
  if (c == '.' && point != std::string_view::npos) return false;
  // A character typed right before the point does not lengthen the fraction, so "1.2345" still
  // takes a digit at position 1.
  if (position >= 0 && static_cast<std::size_t>(position) < line.size() && line[position] == '.') return true;
  if (selectionStart != selectionEnd && position >= selectionStart && position <= selectionEnd) return true;
  if (point == std::string_view::npos) return true;
  return line.size() - point - 1 <= 3;
}

SysFreqFilter::Screening SysFreqFilter::Screen(std::string_view text, char c, int start, int end) const {
  if (!on_ || c == kBackspace) return Screening{};
  if (!IsAllowedCharacter(c)) return Screening{false, 2};
  // CheckNumberInput counts its selection end as included, so a selection from 2 to 5 is handed
  // over as 2 and 4.
  const int last = end != start ? end - 1 : end;
  if (CheckNumberInput(text, c, start, start, last)) return Screening{};
  return Screening{false, 1};
}
