/*
 * Keeps the caption buttons in one vector whose first four entries are the standard ones, so an
 * index alone tells whether a click becomes a system command or a notification. Attach creates
 * those four, and Layout then gives the shown buttons their rectangles; until it has run, no point
 * hits a button. Press records the entry and the mouse button, Move updates the look, and LeftUp
 * or RightUp ends the press, tells the frame and refreshes the hot state. The button models only
 * store the look here, since the press itself is tracked by the manager. A process-wide set of
 * frames enforces one manager per frame.
 */
#include "qzstudio/controls/CaptionButtonManager.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace {

using platform::Point;
using platform::Rect;

// The frames that carry a manager, one manager each.
struct FrameMap {
  // Guards the set only; the managers' own members are not covered by it.
  std::mutex lock;
  std::set<const CaptionFrame*> frames;
};

FrameMap& Frames() {
  static FrameMap map;
  return map;
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

constexpr int32_t kGap = 2;

}  // namespace

CaptionButtonManager::CaptionButtonManager() = default;

// A manager that goes away leaves its frame free for another.
CaptionButtonManager::~CaptionButtonManager() { Detach(); }

int CaptionButtonManager::Attach(CaptionFrame* frame, uint32_t iconId) {
  if (frame == nullptr) return -2;
  if (frame_ != nullptr) return -10;
  if ((frame->Style() & (WS_BORDER | WS_DLGFRAME)) == 0) return -4;
  {
    FrameMap& map = Frames();
    std::lock_guard<std::mutex> guard(map.lock);
    // A failed insertion means another manager already has this frame.
    if (!map.frames.insert(frame).second) return -2;
  }
  // Must be set before the loop, because AddButton refuses to work without a frame.
  frame_ = frame;
  iconId_ = iconId;
  for (int entry = kClose; entry < kFirstExtra; ++entry) {
    const int answer = AddButton(nullptr, 0, entry == kClose ? 1 : 0, false);
    if (answer == 0) continue;
    Detach();
    return answer;
  }
  return 0;
}

int CaptionButtonManager::Detach() {
  if (frame_ == nullptr) return 0;
  {
    FrameMap& map = Frames();
    std::lock_guard<std::mutex> guard(map.lock);
    // The pointer serves only as a key here; the frame is not called.
    map.frames.erase(frame_);
  }
  frame_ = nullptr;
  buttons_.clear();
  pressed_ = hot_ = -1;
  press_ = BitmapButtonModel::kNone;
  return 0;
}

int CaptionButtonManager::AddButton(const Rect* rect, uint32_t id, int kind, bool ownWidth) {
  if (frame_ == nullptr) return -11;
  if (kind < 0 || kind > 7) return -2;
  Button button;
  button.model.SetButtonKind(kind);
  button.id = id;
  button.ownWidth = ownWidth;
  if (rect != nullptr) button.own = *rect;
  // May move the entries, so Button pointers obtained earlier become invalid. The new button has
  // an empty rectangle and cannot be hit until the next Layout.
  buttons_.push_back(button);
  // The four buttons made by Attach do not reach this count, so only extra buttons cause a redraw.
  if (buttons_.size() > kFirstExtra) frame_->Redraw();
  return 0;
}

const CaptionButtonManager::Button* CaptionButtonManager::GetButtonById(uint32_t id) const {
  // Starts after the standard buttons, whose id is 0, so that asking for 0 cannot return one of
  // them. With duplicate ids the first added wins.
  for (std::size_t index = kFirstExtra; index < buttons_.size(); ++index) {
    if (buttons_[index].id == id) return &buttons_[index];
  }
  return nullptr;
}

int32_t CaptionButtonManager::StripHeight(uint32_t style, uint32_t exStyle, const CaptionMetrics& m) {
  const bool thick = (style & WS_THICKFRAME) != 0;
  const int32_t borderY = thick ? m.thickBorderY : m.borderY;
  return ((exStyle & WS_EX_TOOLWINDOW) != 0 ? m.smallCaptionHeight : m.captionHeight) + borderY - 1;
}

int32_t CaptionButtonManager::Layout(int32_t stripWidth, int32_t minTextWidth, const CaptionMetrics& m) {
  if (frame_ == nullptr) return 0;
  const uint32_t style = frame_->Style();
  const bool tool = (frame_->ExStyle() & WS_EX_TOOLWINDOW) != 0;
  const int32_t borderX = (style & WS_THICKFRAME) != 0 ? m.thickBorderX : m.borderX;
  const int32_t width = (tool ? m.smallSizeX : m.sizeX) - 2;
  const int32_t height = (tool ? m.smallSizeY : m.sizeY) - 4;
  int32_t offset = 0;
  const auto place = [&](Button& button, int32_t buttonWidth, int32_t gap) {
    // `offset` is the distance from the strip's right edge to the left edge of the latest button,
    // and `gap` lies to the button's right. With default metrics and a strip of 300, close takes
    // 278 to 298 and maximize 256 to 276.
    offset += buttonWidth + gap;
    button.rect = Rect{stripWidth - offset, 2, stripWidth - offset + buttonWidth, 2 + height};
  };
  // Buttons not placed in this pass must end up empty, since an empty rectangle is what marks them
  // as hidden.
  for (Button& button : buttons_) button.rect = Rect{};
  const bool sysMenu = (style & WS_SYSMENU) != 0;
  if (sysMenu) {
    place(buttons_[kClose], width, kGap);
    // One of the two styles is enough to show both buttons; the one without its style is shown
    // disabled. Help gets a place only when neither style is set.
    if ((style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) != 0) {
      buttons_[kMaximize].model.SetEnabled((style & WS_MAXIMIZEBOX) != 0);
      buttons_[kMinimize].model.SetEnabled((style & WS_MINIMIZEBOX) != 0);
      place(buttons_[kMaximize], width, kGap);
      // No gap, so minimize touches maximize: 236 to 256 in the same example.
      place(buttons_[kMinimize], width, 0);
    } else if ((frame_->ExStyle() & WS_EX_CONTEXTHELP) != 0) {
      place(buttons_[kHelp], width, kGap);
    }
  }
  if (!frame_->IsIconic()) {
    for (std::size_t index = kFirstExtra; index < buttons_.size(); ++index) {
      Button& extra = buttons_[index];
      place(extra, extra.ownWidth ? extra.own.Width() : width, kGap);
    }
  }
  // A sizing frame with a system menu, these three buttons and a 40-pixel text needs 4 + 22 + 40 +
  // 64 = 130.
  return borderX + (sysMenu ? m.smallIcon + 6 : 4) + minTextWidth + offset;
}

int32_t CaptionButtonManager::ButtonAreaLeft(int32_t stripWidth) const {
  int32_t left = stripWidth;
  for (const Button& button : buttons_) {
    if (!IsEmpty(button.rect)) left = std::min(left, button.rect.left);
  }
  return left;
}

int CaptionButtonManager::EntryAt(Point point) const {
  for (std::size_t index = 0; index < buttons_.size(); ++index) {
    // Disabled buttons are found too, so HitTest still reports them; Press turns them away through
    // IsValid.
    if (!IsEmpty(buttons_[index].rect) && Contains(buttons_[index].rect, point)) return static_cast<int>(index);
  }
  return -1;
}

int32_t CaptionButtonManager::HitTest(Point point) const {
  static constexpr int32_t kCodes[] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON, HTHELP};
  const int entry = EntryAt(point);
  if (entry < 0) return HTNOWHERE;
  return entry < kFirstExtra ? kCodes[entry] : HTCAPTION;
}

// Accepts -1 and stale indices, so callers can pass pressed_ or hot_ unchecked. SetState does no
// such check and relies on this one.
bool CaptionButtonManager::IsValid(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < buttons_.size() &&
         buttons_[static_cast<std::size_t>(index)].model.VisualState() != BitmapButtonModel::kDisabled;
}

void CaptionButtonManager::SetState(int index, int32_t state) {
  buttons_[static_cast<std::size_t>(index)].model.SetVisualState(state);
  if (frame_ != nullptr) frame_->Redraw();
}

bool CaptionButtonManager::Press(Point point, BitmapButtonModel::PressCode code) {
  const int entry = EntryAt(point);
  if (!IsValid(entry)) return false;
  pressed_ = entry;
  press_ = code;
  SetState(entry, BitmapButtonModel::kPressed);
  return true;
}

void CaptionButtonManager::Move(Point point) {
  // While a button is held, the others do not turn hot and hot_ keeps its value.
  if (pressed_ >= 0) {
    if (!IsValid(pressed_)) return;
    const bool inside = Contains(buttons_[static_cast<std::size_t>(pressed_)].rect, point);
    SetState(pressed_, inside ? BitmapButtonModel::kPressed : BitmapButtonModel::kNormal);
    return;
  }
  const int entry = EntryAt(point);
  if (entry >= 0 && IsValid(entry)) SetState(entry, BitmapButtonModel::kHot);
  if (hot_ != entry && IsValid(hot_)) SetState(hot_, BitmapButtonModel::kNormal);
  // Stored even when the entry is -1 or disabled, so the next move knows which button was left.
  hot_ = entry;
}

void CaptionButtonManager::Leave() {
  if (hot_ < 0 || pressed_ >= 0) return;
  if (IsValid(hot_)) SetState(hot_, BitmapButtonModel::kNormal);
  hot_ = -1;
}

std::optional<CaptionButtonManager::Release> CaptionButtonManager::EndPress(Point point, bool right) {
  const bool ends = right ? (press_ == BitmapButtonModel::kRightDown || press_ == BitmapButtonModel::kRightDouble)
                          : (press_ == BitmapButtonModel::kLeftDown || press_ == BitmapButtonModel::kLeftDouble);
  if (!ends) return std::nullopt;
  // Taken before the fields are reset, because the caller needs the entry after the press has
  // ended.
  const Release release{pressed_,
                        IsValid(pressed_) && Contains(buttons_[static_cast<std::size_t>(pressed_)].rect, point),
                        press_ == BitmapButtonModel::kLeftDown || press_ == BitmapButtonModel::kRightDown};
  pressed_ = -1;
  press_ = BitmapButtonModel::kNone;
  return release;
}

void CaptionButtonManager::Settle(int entry, Point point) {
  // The entry is checked again because the frame has been called since the press ended. With
  // pressed_ already -1, Move takes its hover path and makes the button under the pointer hot.
  if (IsValid(entry)) SetState(entry, BitmapButtonModel::kNormal);
  Move(point);
}

void CaptionButtonManager::LeftUp(Point point) {
  const std::optional<Release> release = EndPress(point, false);
  if (!release.has_value()) return;
  const int entry = release->entry;
  if (release->inside && entry >= kFirstExtra) {
    const Button& button = buttons_[static_cast<std::size_t>(entry)];
    frame_->Notify(NotifyHeader{&button, button.id, release->once ? NM_CLICK : NM_DBLCLK});
  } else if (release->inside && release->once) {
    const bool zoomed = frame_->IsZoomed();
    const bool iconic = frame_->IsIconic();
    // Indexed by entry, so the order must match kClose to kHelp. A maximized or minimized frame
    // gets the restore command from the matching button.
    const uint32_t commands[] = {SC_CLOSE, zoomed ? SC_RESTORE : SC_MAXIMIZE, iconic ? SC_RESTORE : SC_MINIMIZE,
                                 SC_CONTEXTHELP};
    frame_->SysCommand(commands[entry]);
  }
  Settle(entry, point);
}

void CaptionButtonManager::RightUp(Point point) {
  const std::optional<Release> release = EndPress(point, true);
  if (!release.has_value()) return;
  // Standard buttons notify here as well, with id 0, and never send a system command for the right
  // button.
  if (release->inside) {
    const Button& button = buttons_[static_cast<std::size_t>(release->entry)];
    frame_->Notify(NotifyHeader{&button, button.id, release->once ? NM_RCLICK : NM_RDBLCLK});
  }
  Settle(release->entry, point);
}
