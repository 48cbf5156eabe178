/*
 * Turns mouse events into the up or down state of a button and tells the window what to do next.
 * The handlers share down_ and capture_: a press sets the capture, and leaving a push button or
 * releasing the mouse ends it. They draw nothing themselves but return whether to repaint and
 * whether to report a click. Paint, Image and NeededSize use the same offsets, so a change to one
 * has to be matched in the others.
 */
#include "qzstudio/controls/MultiPurposeButtonModel.h"

#include <algorithm>

#include "platform/DrawEdge.h"

namespace {

// Right and bottom edges excluded.
bool Inside(platform::Point p, const platform::Rect& r) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Right and bottom edges included.
bool InsideOrOnEdge(platform::Point p, const platform::Rect& r) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

void MultiPurposeButtonModel::SetImageSize(int32_t width, int32_t height) {
  imageWidth_ = width;
  imageHeight_ = height;
}

MultiPurposeButtonModel::MouseResult MultiPurposeButtonModel::LeftButtonDown() {
  if (!IsPush() && !IsToggle()) return {};
  // Only a push button goes down at the press. A toggle just takes the mouse here and changes its
  // state in LeftButtonUp.
  if (IsPush()) down_ = true;
  capture_ = true;
  return MouseResult{true, false};
}

MultiPurposeButtonModel::MouseResult MultiPurposeButtonModel::MouseMove(platform::Point point,
                                                                        const platform::Rect& client) {
  // A toggle ignores moves and so keeps the mouse until the release. For a push button a point on
  // the right or bottom edge still counts as inside here, though LeftButtonUp reports no click for
  // a release there.
  if (!IsPush() || !capture_ || InsideOrOnEdge(point, client)) return {};
  down_ = false;
  capture_ = false;
  return MouseResult{true, false};
}

MultiPurposeButtonModel::MouseResult MultiPurposeButtonModel::LeftButtonUp(platform::Point point,
                                                                           const platform::Rect& client) {
  const bool inside = Inside(point, client);
  // Without the mouse held, a release reaches the button only over it.
  if (!capture_ && !inside) return {};
  capture_ = false;
  MouseResult result{true, false};
  if (IsPush()) {
    down_ = false;
    result.click = inside;
  } else if (IsToggle()) {
    down_ = !down_;
    result.click = inside;
  }
  return result;
}

void MultiPurposeButtonModel::Paint(platform::DeviceContext& dc, const platform::Rect& client,
                                    const platform::Font* font, platform::SysColorSource colors) const {
  dc.FillRect(client, platform::Brush::Solid(colors(platform::kColorButtonFace)));
  // The font is selected before the text is measured, as the centring depends on its size. Without
  // a font the context's own one is remembered, so the last line can select it back in both cases.
  const platform::Font previous = font != nullptr ? dc.SelectFont(*font) : dc.State().font;
  const platform::Size size = text_.empty() ? platform::Size{} : dc.MeasureString(text_);
  // The position comes from the width and height alone, so the client rectangle is expected to
  // start at 0, 0.
  platform::Point origin{client.Width() / 2 - size.cx / 2, client.Height() / 2 - size.cy / 2};
  platform::DrawEdge(dc, client, down_ ? platform::EdgeStyle::kSunken : platform::EdgeStyle::kRaised, colors);
  if (down_) {
    origin.x += 1;
    origin.y += 1;
  }
  const platform::BackgroundMode mode = dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  const platform::Color color = dc.SetTextColor(colors(platform::kColorWindowText));
  dc.DrawText(text_, platform::Rect{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy},
              platform::TextAlign::kCenter);
  dc.SetTextColor(color);
  dc.SetBackgroundMode(mode);
  dc.SelectFont(previous);
}

std::optional<MultiPurposeButtonModel::ImagePlace> MultiPurposeButtonModel::Image(const platform::Rect& client) const {
  if (!ShowsImage()) return std::nullopt;
  // An image 16 high in a client 30 high goes to 4, 7 while up and to 5, 8 while down, moving
  // together with the text.
  const int32_t y = client.Height() / 2 - imageHeight_ / 2;
  if (down_) return ImagePlace{0, platform::Point{kImageLeft + 1, y + 1}};
  return ImagePlace{1, platform::Point{kImageLeft, y}};
}

platform::Size MultiPurposeButtonModel::NeededSize(platform::Size text) const {
  // The text moves one pixel right and down while the button is down.
  const int32_t side = ShowsImage() ? kImageLeft + 1 + imageWidth_ : kEdge;
  const int32_t height = std::max(text.cy, ShowsImage() ? imageHeight_ + 1 : 0);
  // The extra pixel is for the shift while down. A text of 50 by 13 needs 55 by 18 without an
  // image, and 93 by 22 beside an image of 16 by 16.
  return {text.cx + 2 * side + 1, height + 2 * kEdge + 1};
}
