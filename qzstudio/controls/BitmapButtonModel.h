// The bitmap button without a window: its kind (which skin it would take from the
// visual style: window caption buttons, the drop-down, spin and scroll-bar
// arrows), its visual state, the mouse press it holds and what a release tells the
// parent, and the drawing rules shared by the child button and the caption bar:
// the image index of a state, the glyph colours, and the nine-part layout of a skin
// image. Without a visual style (the only case here) no skin exists and the face
// is drawn the classic way.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"

class BitmapButtonModel {
 public:
  enum State : int32_t { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4 };
  // Press codes: what put the button down.
  enum PressCode : uint8_t { kNone = 0, kLeftDown = 1, kLeftDouble = 2, kRightDown = 3, kRightDouble = 4 };
  static constexpr int32_t kKinds = 12;

  // The kind's skin source: images in the skin and the image of the normal state.
  struct KindInfo {
    int32_t images;
    int32_t firstImage;
  };
  static std::optional<KindInfo> InfoOf(int32_t kind);

  // 0, or -2 for a kind outside 0 to 11 (the kind stays).
  int32_t SetButtonKind(int32_t kind);
  int32_t Kind() const { return kind_; }
  int32_t VisualState() const { return state_; }
  uint8_t HeldCode() const { return press_; }
  // The state shown, set from outside (the caption bar tracks its buttons itself);
  // a disabled button keeps state 4.
  void SetVisualState(int32_t state) {
    if (enabled_) state_ = state;
  }
  // A disabled button shows state 4; an enabled one in state 4 shows normal again.
  void SetEnabled(bool enabled);

  // Mouse input of a child button, `inside` its client area. A press inside holds
  // the button down; a move shows pressed or normal while it is held, hot
  // otherwise; a release of the pressing button inside answers the code the parent
  // is told (NM_CLICK, NM_DBLCLK, NM_RCLICK or NM_RDBLCLK) and shows hot while the
  // cursor is still inside, else normal.
  bool Press(PressCode code, bool inside);
  void Move(bool inside);
  void Leave();
  std::optional<int32_t> Release(bool rightButton, bool inside);
  bool IsHeld() const { return press_ != kNone; }

  // The skin image of the state: state - 1, plus 4 for the window caption kinds
  // (0 and 1) of an inactive frame.
  static int32_t ImageIndex(int32_t state, int32_t kind, bool frameActive);
  // Glyph colour of an image without skin: button text, grey text for the disabled
  // images 3 and 7.
  static platform::Color GlyphColor(int32_t image, platform::SysColorSource colors);

  // The classic face of a state: the button face with a raised edge, sunken while
  // pressed.
  static void PaintClassicFace(platform::DeviceContext& dc, const platform::Rect& rect, int32_t state,
                               platform::SysColorSource colors);

  // The nine parts of a skin image drawn into a `width` x `height` rectangle with
  // the sizing margins: source rectangles in one image of `imageWidth` x
  // `imageHeight`, destination rectangles from the origin. Empty when the
  // rectangle is smaller than both margins together; margins widened to fill a
  // rectangle smaller than twice them, leaving no centre.
  struct Margins {
    int32_t left, right, top, bottom;
  };
  struct Part {
    platform::Rect source;
    platform::Rect destination;
    bool operator==(const Part&) const = default;
  };
  static std::vector<Part> NineParts(const Margins& margins, int32_t imageWidth, int32_t imageHeight, int32_t width,
                                     int32_t height);

 private:
  int32_t kind_ = 0;
  int32_t state_ = kNormal;
  uint8_t press_ = kNone;
  bool enabled_ = true;
};
