/*
 * Holds the drawing state a device context shares with its derived surfaces, along with helpers
 * built on the drawing calls. Every setter goes through one exchange step that stores the new
 * value and then reports the item to the derived class, which can read it back through State().
 * Saved states form a stack of whole copies, and restoring one reports the items again. The free
 * functions map face names, split text into lines and paint bitmaps with a transparent colour.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool SameFace(std::string_view a, std::string_view b) {
  // The four-iterator form of std::equal also compares lengths, so "Courier" does not match
  // "Courier New" and the order of the substitute table does not matter.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // above 0x7F can have.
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
      {"Times New Roman", "DejaVu Serif"}, {"Courier New", "DejaVu Sans Mono"}, {"Courier", "DejaVu Sans Mono"},
      {"Terminal", "DejaVu Sans Mono"},    {"FixedSys", "DejaVu Sans Mono"},
  };
  for (const Substitute& s : kSubstitutes) {
    if (SameFace(face, s.stored)) return s.drawn;
  }
  return "DejaVu Sans";
}

template <class T>
T DeviceContext::Exchange(T DeviceState::*member, const T& value, StateItem item) {
  // The old value is copied out before the store, and the hook runs after it, so a StateChanged
  // override already sees the new value in State().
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

void DeviceContext::SetClipRect(const Rect& rect) {
  // The rectangle is wrapped explicitly because T is deduced from both the member pointer and the
  // value, and the two must agree.
  Exchange(&DeviceState::clip, std::optional<Rect>(rect), StateItem::kClip);
}

void DeviceContext::ClearClip() { Exchange(&DeviceState::clip, std::optional<Rect>(), StateItem::kClip); }

int DeviceContext::SaveState() {
  saved_.push_back(state_);
  const int depth = static_cast<int>(saved_.size());
  StateSaved(depth);
  return depth;
}

bool DeviceContext::RestoreState(int saved) {
  const int depth = static_cast<int>(saved_.size());
  // With nothing saved, -1 becomes index 0 and fails the range check below, just as an unknown
  // number does.
  const int index = saved == -1 ? depth : saved;
  if (index < 1 || index > depth) return false;
  // The state is copied back before the resize destroys its slot. With three states kept,
  // RestoreState(2) takes saved_[1], leaves one state and reports depth 1.
  state_ = saved_[static_cast<std::size_t>(index - 1)];
  saved_.resize(static_cast<std::size_t>(index - 1));
  StateRestored(index - 1);
  return true;
}

// An override that does not call this version gets no StateChanged calls after a restore and must
// bring its own surface up to date.
void DeviceContext::StateRestored(int /*depth*/) {
  for (StateItem item : kAllStateItems) StateChanged(item);
}

namespace {

// A copy of the bitmap where the key colour becomes `keyTo` and every other pixel
// `otherTo`, or keeps its colour when `otherTo` is absent.
Bitmap Recolour(const Bitmap& bitmap, Color key, Color keyTo, const std::optional<Color>& otherTo) {
  Bitmap out = bitmap;
  // The comparison covers the whole 32-bit word, so a pixel matches the key only if its top byte
  // is equal too.
  for (Color& c : out.pixels) c = c == key ? keyTo : otherTo.value_or(c);
  return out;
}

}  // namespace

void DrawTransparentBitmap(DeviceContext& dc, const Bitmap& bitmap, int32_t x, int32_t y, Color key) {
  if (!bitmap.IsValid()) return;
  constexpr Color kWhite = 0xFFFFFF;
  constexpr Color kBlack = 0x000000;
  const Rect destination{x, y, x + bitmap.width, y + bitmap.height};
  // The key pixels become white in the mask and black in the image: AND keeps the
  // surface there and clears the rest, OR then puts the image in.
  dc.DrawBitmap(Recolour(bitmap, key, kWhite, kBlack), destination, BlitOp::kSourceAnd);
  // This must come second: the AND pass would otherwise black out the pixels just drawn.
  dc.DrawBitmap(Recolour(bitmap, key, kBlack, std::nullopt), destination, BlitOp::kSourceOr);
}

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  // The views point into the caller's buffer, which must outlive them.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // CR LF is stepped over as one break, so "a\r\n\nb" gives "a", "" and "b".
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
