// A message shown in a balloon that closes by itself: its title, text, icon kind
// and anchor, the layout of its window, and the message-box form it takes while
// balloon messages are switched off.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/MessageBox.h"

class BalloonMessage {
 public:
  static constexpr std::chrono::milliseconds kAutoClose{4000};
  static constexpr std::chrono::milliseconds kTick{30};
  // Icon kinds: 1 information, 3 error, any other a warning.
  static constexpr int kInformation = 1;
  static constexpr int kError = 3;
  static constexpr int32_t kIconSize = 32;
  static constexpr int32_t kPadding = 8;

  BalloonMessage(std::string_view title, std::string_view text, std::optional<platform::Point> anchor, int icon)
      : title_(title), text_(text), anchor_(anchor), icon_(icon) {}

  const std::string& Title() const { return title_; }
  const std::string& Text() const { return text_; }
  const std::optional<platform::Point>& Anchor() const { return anchor_; }
  int IconKind() const { return icon_; }
  platform::MessageIcon Icon() const { return IconOf(icon_); }
  static platform::MessageIcon IconOf(int kind);

  // The message box's text: the title and a blank line when there is a title,
  // then the text.
  std::string BoxText() const;

  // Where things go in a window for a title and a text of the measured sizes: the
  // box below the pointer (the window's top 31 pixels), the icon at its top left,
  // the title beside the icon and the text under both. An empty title takes no
  // room.
  struct Layout {
    platform::Size window;
    platform::Rect icon;
    platform::Rect title;
    platform::Rect text;
  };
  Layout Place(platform::Size title, platform::Size text) const;

 private:
  std::string title_;
  std::string text_;
  std::optional<platform::Point> anchor_;
  int icon_;
};

// Whether messages show as balloons (true unless switched off); off, they show as
// message boxes.
bool BalloonMessagesEnabled();
void SetBalloonMessagesEnabled(bool enabled);
