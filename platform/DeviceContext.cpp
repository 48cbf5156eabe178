#include "platform/DeviceContext.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool SameFace(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

const char* SubstituteFontFace(std::string_view face) {
  struct Substitute {
    const char* stored;
    const char* drawn;
  };
  static constexpr Substitute kSubstitutes[] = {
      {"Times New Roman", "DejaVu Serif"},
      {"Courier New", "DejaVu Sans Mono"},
      {"Courier", "DejaVu Sans Mono"},
      {"Terminal", "DejaVu Sans Mono"},
  };
  for (const Substitute& s : kSubstitutes) {
    if (SameFace(face, s.stored)) return s.drawn;
  }
  return "DejaVu Sans";
}

template <class T>
T DeviceContext::Exchange(T DeviceState::*member, const T& value, StateItem item) {
  T previous = state_.*member;
  state_.*member = value;
  StateChanged(item);
  return previous;
}

Pen DeviceContext::SelectPen(const Pen& pen) { return Exchange(&DeviceState::pen, pen, StateItem::kPen); }

Brush DeviceContext::SelectBrush(const Brush& brush) { return Exchange(&DeviceState::brush, brush, StateItem::kBrush); }

Font DeviceContext::SelectFont(const Font& font) { return Exchange(&DeviceState::font, font, StateItem::kFont); }

Color DeviceContext::SetTextColor(Color color) {
  return Exchange(&DeviceState::textColor, color, StateItem::kTextColor);
}

Color DeviceContext::SetBackgroundColor(Color color) {
  return Exchange(&DeviceState::backgroundColor, color, StateItem::kBackgroundColor);
}

BackgroundMode DeviceContext::SetBackgroundMode(BackgroundMode mode) {
  return Exchange(&DeviceState::backgroundMode, mode, StateItem::kBackgroundMode);
}

RasterOp DeviceContext::SetRasterOp(RasterOp op) { return Exchange(&DeviceState::rasterOp, op, StateItem::kRasterOp); }

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

Size DeviceContext::MeasureTextBlock(std::string_view text) {
  std::vector<std::string_view> lines = SplitTextLines(text);
  if (lines.empty()) return Size{};
  Size block;
  for (std::string_view line : lines) block.cx = std::max(block.cx, MeasureString(line).cx);
  block.cy = GetTextMetrics().height * static_cast<int32_t>(lines.size());
  return block;
}

}  // namespace platform
