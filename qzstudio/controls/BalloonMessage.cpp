/*
 * Holds the process-wide switch between balloons and message boxes and works out what either form
 * needs: the joined text of a box, or a balloon's rectangles from sizes the caller has measured.
 */
#include "qzstudio/controls/BalloonMessage.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int32_t kPointerHeight = 31;  // the box starts below the pointer (BalloonModel::Box)

std::atomic<bool>& Enabled() {
  static std::atomic<bool> enabled{true};
  return enabled;
}

}  // namespace

bool BalloonMessagesEnabled() { return Enabled().load(); }
void SetBalloonMessagesEnabled(bool enabled) { Enabled().store(enabled); }

platform::MessageIcon BalloonMessage::IconOf(int kind) {
  if (kind == kInformation) return platform::MessageIcon::Information;
  if (kind == kError) return platform::MessageIcon::Error;
  return platform::MessageIcon::Warning;
}

std::string BalloonMessage::BoxText() const { return title_.empty() ? text_ : title_ + "\n\n" + text_; }

BalloonMessage::Layout BalloonMessage::Place(platform::Size title, platform::Size text) const {
  if (title_.empty()) title = platform::Size{0, 0};
  const int32_t left = kPadding + kIconSize + kPadding;
  const int32_t top = kPointerHeight + kPadding;
  // The top is 31 + 8 = 39. A title 20 high puts the text at 39 + 20 + 4 = 63; without a title it
  // starts at 39, level with the icon.
  const int32_t textTop = std::max(top + title.cy + (title.cy > 0 ? kPadding / 2 : 0), top);
  Layout layout;
  layout.icon = platform::Rect{kPadding, top, kPadding + kIconSize, top + kIconSize};
  layout.title = platform::Rect{left, top, left + title.cx, top + title.cy};
  layout.text = platform::Rect{left, textTop, left + text.cx, textTop + text.cy};
  const int32_t right = std::max(layout.title.right, layout.text.right) + kPadding;
  const int32_t bottom = std::max(layout.text.bottom, layout.icon.bottom) + kPadding;
  // BalloonModel::Box ends 2 pixels short of the client area, so these 2 keep the padding inside
  // the box.
  layout.window = platform::Size{right + 2, bottom + 2};
  return layout;
}
