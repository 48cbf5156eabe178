// The LED button: a push button that shows an LED image from a strip of two images
// (off, on) beside its caption.
//
// The LED's place comes from the button's client height when the button is attached
// (radius = half the height - 5, at most 6; centred vertically or radius + 1 from
// the top); loading the strip moves it to x = 1 and up by half the image height, and
// keeps the caption clear of the image. A strip that cannot be loaded leaves no LED
// area: the caption starts at the left edge.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"

class LedButtonModel {
 public:
  static constexpr int32_t kTextOffset = 20;

  LedButtonModel(int32_t state, bool centred) : state_(state), centred_(centred) {}

  void Attach(const platform::Rect& client);
  // The strip's image size; a width of 0 when it could not be loaded.
  void SetStrip(int32_t imageWidth, int32_t imageHeight);

  // Stores the state; true when it differs from the stored one (the button then
  // repaints at once).
  bool SetState(int32_t state);
  int32_t GetState() const { return state_; }
  // 0 off, 1 on (any non-zero state).
  int ImageIndex() const { return state_ != 0 ? 1 : 0; }

  bool HasStrip() const { return imageWidth_ > 0; }
  int32_t ImageWidth() const { return imageWidth_; }
  int32_t ImageHeight() const { return imageHeight_; }
  int32_t Radius() const { return radius_; }
  int32_t TextOffset() const { return textOffset_; }
  // Where the top-left corner of the LED image goes.
  platform::Point LedPosition() const;

  // The face and the caption (word-wrapped between the text offset and 2 pixels
  // from the right, centred vertically, drawn transparently) in the system colours;
  // the LED image is the caller's, at LedPosition().
  void Paint(platform::DeviceContext& dc, const platform::Rect& client, std::string_view caption,
             platform::SysColorSource colors) const;

 private:
  int32_t state_;
  bool centred_;
  bool stripSet_ = false;
  int32_t textOffset_ = kTextOffset;
  int32_t radius_ = 0;
  platform::Point base_;  // the LED's place from the attach alone
  int32_t imageWidth_ = 0;
  int32_t imageHeight_ = 0;
};
