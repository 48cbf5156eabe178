// The balloon tip of the sheet view: a light-yellow rounded box below a pointer
// whose tip is the window's top-left corner (put on the anchor), with a block of
// text lines in it.
//
// The window is the text block's extent (the widest line by the line height times
// the line count, in font kind 2 of the workspace) plus 20 by 58 pixels. The mouse
// keeps the balloon open within 10 pixels around the window (left and top edges of
// that area inside, right and bottom ones outside).
#pragma once

#include <string>
#include <string_view>

#include "commons/drawing/FontCache.h"
#include "platform/DeviceContext.h"

class BalloonModel {
 public:
  static constexpr platform::Color kFillColor = 0xF0FFFF;
  static constexpr platform::Color kOutlineColor = 0x202020;
  static constexpr platform::Color kTextColor = 0x180000;
  static constexpr int32_t kExtraWidth = 20;
  static constexpr int32_t kExtraHeight = 58;
  static constexpr int32_t kMouseMargin = 10;

  explicit BalloonModel(std::string_view text = {}) : text_(text) {}
  void SetText(std::string_view text) { text_ = text; }
  const std::string& GetText() const { return text_; }

  // The text block's extent on `dc`, and the window's size from it.
  platform::Size MeasureText(platform::DeviceContext& dc);
  platform::Size WindowSize(platform::DeviceContext& dc) {
    const platform::Size text = MeasureText(dc);
    return platform::Size{text.cx + kExtraWidth, text.cy + kExtraHeight};
  }

  // Box, pointer and text in a client area of that size (0, 0, W, H).
  void Paint(platform::DeviceContext& dc, const platform::Rect& client);
  // The box the text goes in: (1, 31, W - 2, H - 2).
  static platform::Rect Box(const platform::Rect& client);

  // The rounded box with the pointer whose tip is the client's top-left corner:
  // light yellow with a dark outline (the balloon message window draws it too).
  static void PaintShape(platform::DeviceContext& dc, const platform::Rect& box);

  // Whether the mouse at `point` (client coordinates) keeps the balloon open.
  static bool KeepsOpen(platform::Point point, const platform::Rect& client);

 private:
  void SelectTextFont(platform::DeviceContext& dc);
  void PaintText(platform::DeviceContext& dc, const platform::Rect& box);

  std::string text_;
  FontCache font_;
  platform::Size extent_;
};
