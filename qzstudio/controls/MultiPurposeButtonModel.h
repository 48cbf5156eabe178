// The multi-purpose button: a push button, or a toggle with an image, that tells a
// notify window when it is clicked.
//
// A push button is down while the left button holds it; moving out of it lets it up
// and gives up the mouse, so a release outside is not a click. A toggle flips at
// every release, inside or out, but only a release inside is a click. The button
// paints a raised or sunken edge with its text centred (moved by one pixel while
// down); a toggle shows image 1 when up and image 0 when down.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"

class MultiPurposeButtonModel {
 public:
  enum Mode : int32_t { kPush = 1, kToggle = 2 };

  // What the window does after a mouse event.
  struct MouseResult {
    bool repaint = false;
    bool click = false;  // tell the notify window
  };

  // Where an image of the strip goes.
  struct ImagePlace {
    int index;
    platform::Point at;
  };

  void SetMode(int32_t mode) { mode_ = mode; }
  int32_t GetMode() const { return mode_; }
  void SetText(std::string_view text) { text_ = text; }
  const std::string& GetText() const { return text_; }
  bool SetDown(bool down) { return down_ = down; }
  bool IsDown() const { return down_; }
  void SetImageSize(int32_t width, int32_t height);
  bool HasImages() const { return imageWidth_ > 0; }
  int32_t ImageWidth() const { return imageWidth_; }
  int32_t ImageHeight() const { return imageHeight_; }
  // Whether the button holds the mouse: from a press until a release, or until a push
  // button is left. Events outside the button count only while it holds the mouse.
  bool HasCapture() const { return capture_; }

  MouseResult LeftButtonDown();
  MouseResult MouseMove(platform::Point point, const platform::Rect& client);
  MouseResult LeftButtonUp(platform::Point point, const platform::Rect& client);

  // Face, edge and text in `font` (none: the context's), in the system colours; the
  // image is the caller's.
  void Paint(platform::DeviceContext& dc, const platform::Rect& client, const platform::Font* font,
             platform::SysColorSource colors) const;
  std::optional<ImagePlace> Image(const platform::Rect& client) const;
  // The smallest client that shows a text of that size whole inside the edge, centred
  // clear of the image, while up and while down.
  platform::Size NeededSize(platform::Size text) const;

 private:
  static constexpr int32_t kEdge = 2;       // the raised or sunken edge
  static constexpr int32_t kImageLeft = 4;  // one more while down
  bool IsToggle() const { return (mode_ & 0xFF) == kToggle; }
  bool ShowsImage() const { return IsToggle() && HasImages(); }
  bool IsPush() const { return (mode_ & 0xFF) == kPush; }

  int32_t mode_ = kPush;
  std::string text_ = "*MPB*";
  bool down_ = false;
  bool capture_ = false;
  int32_t imageWidth_ = 0;
  int32_t imageHeight_ = 0;
};
