/*
 * Turns a text and its format flags into DrawText calls, one for each line shown. Prefix marks are
 * removed first, so measuring and wrapping work on the characters that will be drawn. Single-line
 * text is then placed vertically by its measured height, while other text is split, wrapped if
 * asked, and stacked from the top.
 */
#include "platform/DrawTextFormat.h"

#include <vector>

namespace platform {

namespace {

TextAlign HorizontalAlign(uint32_t format) {
  if (format & DT_RIGHT) return TextAlign::kRight;
  if (format & DT_CENTER) return TextAlign::kCenter;
  return TextAlign::kLeft;
}

// The words of a line joined back into lines no wider than `width` (a word wider
// than that stands alone).
void AppendWrapped(DeviceContext& dc, std::string_view line, int32_t width, std::vector<std::string>& out) {
  std::string current;
  std::size_t start = 0;
  // Using <= lets an empty line, or the empty word after a trailing space, go through the loop
  // once more, so "a " keeps its space.
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(start, end - start);
    std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
    // The empty check keeps an overlong first word from pushing a blank line ahead of it. At 10
    // units a character and width 50, "ab cd" measures exactly 50 and stays together.
    if (!current.empty() && dc.MeasureString(candidate).cx > width) {
      out.push_back(std::move(current));
      current = std::string(word);
    } else {
      current = std::move(candidate);
    }
    start = end + 1;
  }
  out.push_back(std::move(current));
}

}  // namespace

std::string DisplayedText(std::string_view text, uint32_t format) {
  if (format & DT_NOPREFIX) return std::string(text);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 == text.size()) break;
      // Stepping past the mark copies the next character unexamined, so "R&&D" shows "R&D" and
      // "&File" shows "File".
      ++i;
    }
    shown.push_back(text[i]);
  }
  return shown;
}

void DrawFormattedText(DeviceContext& dc, std::string_view text, const Rect& rect, uint32_t format) {
  const std::string shown = DisplayedText(text, format);
  const TextAlign align = HorizontalAlign(format);
  const bool clip = (format & DT_NOCLIP) == 0;
  if (clip) dc.SetClipRect(rect);
  if (format & DT_SINGLELINE) {
    std::string line;
    for (char c : shown) {
      // Breaks vanish without leaving a space: "a\r\nb" is drawn as "ab".
      if (c != '\r' && c != '\n') line.push_back(c);
    }
    const int32_t height = dc.MeasureString(line).cy;
    Rect at = rect;
    if (format & DT_BOTTOM) {
      at.top = rect.bottom - height;
    } else if (format & DT_VCENTER) {
      // A 14-unit line in a 20-unit rectangle starts 3 units down; a line taller than the
      // rectangle starts above its top.
      at.top = rect.top + (rect.Height() - height) / 2;
    }
    dc.DrawText(line, at, align);
  } else {
    std::vector<std::string> lines;
    for (std::string_view line : SplitTextLines(shown)) {
      if (format & DT_WORDBREAK) {
        AppendWrapped(dc, line, rect.Width(), lines);
      } else {
        lines.emplace_back(line);
      }
    }
    Rect at = rect;
    for (const std::string& line : lines) {
      dc.DrawText(line, at, align);
      // Nothing stops the loop at the bottom of the rectangle; only the clip hides lines that run
      // past it.
      at.top += dc.MeasureString(line).cy;
    }
  }
  if (clip) dc.ClearClip();
}

}  // namespace platform
