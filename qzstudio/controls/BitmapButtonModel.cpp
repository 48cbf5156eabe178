/*
 * Turns mouse events on a button into a visual state and, on release, a notification code, and
 * works out how its face is laid out and coloured. press_ remembers which mouse button went down
 * until the matching release, while state_ is only what is shown. While the button is disabled the
 * mouse methods leave state_ alone, until SetEnabled restores it. The drawing helpers are static
 * and take the state or image as an argument, so they need no button object.
 */
#include "qzstudio/controls/BitmapButtonModel.h"

#include "platform/DrawEdge.h"
#include "qzstudio/core/UserMessages.h"

namespace {

// The margins of one direction fitted into `size`: widened to fill it when it is
// smaller than twice their sum; none when it is smaller than the sum.
std::optional<std::pair<int32_t, int32_t>> Fit(int32_t first, int32_t second, int32_t size) {
  if (size < first + second) return std::nullopt;
  // Margins 3 and 4 in a size of 10: the 3 spare pixels split into 1 and 2, giving 4 and 6, which
  // add up to 10 exactly. The odd pixel goes to the second margin.
  if (size < 2 * (first + second)) {
    const int32_t d = size - (first + second);
    first += d / 2;
    second += d - d / 2;
  }
  return std::pair{first, second};
}

}  // namespace

std::optional<BitmapButtonModel::KindInfo> BitmapButtonModel::InfoOf(int32_t kind) {
  if (kind < 0 || kind >= kKinds) return std::nullopt;
  if (kind <= 1) return KindInfo{8, 0};
  if (kind <= 7) return KindInfo{4, 0};
  // Kinds 8 to 11 share one 16-image skin, four images each: kind 9 starts at image 4, kind 11 at
  // 12.
  return KindInfo{16, (kind - 8) * 4};
}

int32_t BitmapButtonModel::SetButtonKind(int32_t kind) {
  if (!InfoOf(kind).has_value()) return -2;
  kind_ = kind;
  return 0;
}

void BitmapButtonModel::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) state_ = kDisabled;
  // Only the disabled state is reset, so enabling an already enabled button keeps it hot or
  // pressed.
  if (enabled && state_ == kDisabled) state_ = kNormal;
}

bool BitmapButtonModel::Press(PressCode code, bool inside) {
  if (!inside || !enabled_) return false;
  press_ = code;
  state_ = kPressed;
  return true;
}

void BitmapButtonModel::Move(bool inside) {
  if (!enabled_) return;
  state_ = IsHeld() ? (inside ? kPressed : kNormal) : kHot;
}

void BitmapButtonModel::Leave() {
  if (enabled_ && !IsHeld()) state_ = kNormal;
}

std::optional<int32_t> BitmapButtonModel::Release(bool rightButton, bool inside) {
  const bool matches =
      rightButton ? (press_ == kRightDown || press_ == kRightDouble) : (press_ == kLeftDown || press_ == kLeftDouble);
  if (!matches) return std::nullopt;
  static constexpr int32_t kCodes[] = {0, NM_CLICK, NM_DBLCLK, NM_RCLICK, NM_RDBLCLK};
  const int32_t code = kCodes[press_];
  // The hold ends even when the release is outside; otherwise later moves would still count as
  // dragging a held button. The code has to be read from press_ before this.
  press_ = kNone;
  if (enabled_) state_ = inside ? kHot : kNormal;
  if (!inside) return std::nullopt;
  return code;
}

int32_t BitmapButtonModel::ImageIndex(int32_t state, int32_t kind, bool frameActive) {
  // Kind 0 pressed in an inactive frame: 3 - 1 + 4 = image 6.
  return state - 1 + ((kind == 0 || kind == 1) && !frameActive ? 4 : 0);
}

platform::Color BitmapButtonModel::GlyphColor(int32_t image, platform::SysColorSource colors) {
  return colors(image == 3 || image == 7 ? platform::kColorGrayText : platform::kColorButtonText);
}

void BitmapButtonModel::PaintClassicFace(platform::DeviceContext& dc, const platform::Rect& rect, int32_t state,
                                         platform::SysColorSource colors) {
  dc.FillRect(rect, platform::Brush::Solid(colors(platform::kColorButtonFace)));
  platform::DrawEdge(dc, rect, state == kPressed ? platform::EdgeStyle::kSunken : platform::EdgeStyle::kRaised, colors);
}

std::vector<BitmapButtonModel::Part> BitmapButtonModel::NineParts(const Margins& m, int32_t imageWidth,
                                                                  int32_t imageHeight, int32_t width, int32_t height) {
  const auto across = Fit(m.left, m.right, width);
  const auto down = Fit(m.top, m.bottom, height);
  if (!across.has_value() || !down.has_value()) return {};
  // Column and row edges of the source image and the destination rectangle.
  const int32_t sx[] = {0, m.left, imageWidth - m.right, imageWidth};
  const int32_t sy[] = {0, m.top, imageHeight - m.bottom, imageHeight};
  const int32_t dx[] = {0, across->first, width - across->second, width};
  const int32_t dy[] = {0, down->first, height - down->second, height};
  std::vector<Part> parts;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const platform::Rect destination{dx[column], dy[row], dx[column + 1], dy[row + 1]};
      // Widened margins leave a middle column or row of zero size, and a zero margin an empty
      // edge; such parts are dropped, so fewer than nine may come back.
      if (destination.Width() <= 0 || destination.Height() <= 0) continue;
      parts.push_back(Part{platform::Rect{sx[column], sy[row], sx[column + 1], sy[row + 1]}, destination});
    }
  }
  return parts;
}
