/*
 * Turns device points into snapped sheet points and keeps the values of the call before. Update
 * shifts the old values before storing new ones, so its order of assignments matters. Track
 * restarts the idle times first when nothing is pressed, and GetDragInfo packs the outcome for the
 * tools.
 */
#include "qzstudio/schemaeditor/MouseTracking.h"

using platform::Point;

MouseTracking::MouseTracking(const platform::SteadyClock& clock) : clock_(&clock) { ResetIdleTracking(); }

Point MouseTracking::Update(ViewGeometry& geometry, Point device, bool press) {
  previousRaw_ = raw_;
  raw_ = device;
  previous_ = current_;
  Point unsnapped;
  current_ = geometry.DeviceToSheet(device, &unsnapped);
  previousMark_ = mark_;
  mark_ = current_;
  markDelta_ = Point{mark_.x - previousMark_.x, mark_.y - previousMark_.y};
  // Uses the previous point, so it lags one call: pressed at 10, then moved to 12 and 15, it reads
  // 2 at 15.
  dragOffset_ = Point{previous_.x - anchor_.x, previous_.y - anchor_.y};
  unsnappedCurrent_ = unsnapped;
  unsnappedSum_ = Point{unsnappedAnchor_.x + unsnappedCurrent_.x, unsnappedAnchor_.y + unsnappedCurrent_.y};
  if (press) {
    // The drag offset and the unsnapped sum above were still taken from the old anchor.
    anchor_ = current_;
    markDelta_ = Point{};
    previous_ = current_;
    unsnappedAnchor_ = unsnappedCurrent_;
  }
  return unsnapped;
}

Point MouseTracking::Track(ViewGeometry& geometry, Point device, bool press) {
  if (!press) ResetIdleTracking();
  return Update(geometry, device, press);
}

void MouseTracking::ResetIdleTracking() {
  idle_.since = idle_.last = clock_->Now();
  idle_.active = true;
  idle_.state = 0;
}

MouseDragInfo MouseTracking::GetDragInfo() const {
  return MouseDragInfo{static_cast<int16_t>(current_.x),
                       static_cast<int16_t>(current_.y),
                       current_.x,
                       current_.y,
                       static_cast<int16_t>(previous_.x),
                       static_cast<int16_t>(previous_.y),
                       static_cast<int16_t>(dragOffset_.x),
                       static_cast<int16_t>(dragOffset_.y),
                       raw_.x,
                       raw_.y};
}

void MouseTracking::SaveMark(int index) {
  const int slot = SlotOf(index);
  // Slots 4 to 255 are ignored: 256 means slot 0, while -1 becomes 255 and saves nothing.
  if (slot < kSavedMarks) savedMarks_[slot] = mark_;
}

bool MouseTracking::MarkChanged(int index) const {
  const int slot = SlotOf(index);
  return slot < kSavedMarks && !(savedMarks_[slot] == mark_);
}
