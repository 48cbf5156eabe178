// The mouse state a sheet view keeps for its tools: the current, previous and anchor
// points (snapped sheet points), the mark with its delta and four saved copies, the
// unsnapped points, the raw device points, and the idle tracking that the view's
// tick handler advances. Time comes from an injectable steady clock, so what happens
// after the mouse rests can be shown without waiting.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/SteadyClock.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"

// The drag record the view hands to its tools.
struct MouseDragInfo {
  int16_t x16 = 0;  // current point, low 16 bits
  int16_t y16 = 0;
  int32_t x = 0;  // current point
  int32_t y = 0;
  int16_t previousX = 0;
  int16_t previousY = 0;
  int16_t dragOffsetX = 0;  // previous point less the anchor
  int16_t dragOffsetY = 0;
  int32_t rawX = 0;  // device pixels
  int32_t rawY = 0;
};

// Restarted whenever the mouse moves; the view's tick handler advances the state.
struct IdleTracking {
  bool active = true;
  uint16_t state = 0;
  platform::SteadyClock::time_point since{};
  platform::SteadyClock::time_point last{};
};

class MouseTracking {
 public:
  static constexpr int kSavedMarks = 4;

  explicit MouseTracking(const platform::SteadyClock& clock = platform::SystemSteadyClock());

  // A mouse point in device pixels: the current point becomes its snapped sheet
  // point, the previous ones move along, and a press makes it the anchor. Answers the
  // unsnapped sheet point.
  platform::Point Update(ViewGeometry& geometry, platform::Point device, bool press);
  // Update, after restarting the idle tracking when no button was pressed.
  platform::Point Track(ViewGeometry& geometry, platform::Point device, bool press);
  void ResetIdleTracking();

  // The device point of a mouse move, before a tool converts it.
  void SetCurrentDevicePoint(platform::Point device) { current_ = device; }
  platform::Point Current() const { return current_; }
  platform::Point Previous() const { return previous_; }
  platform::Point Anchor() const { return anchor_; }
  platform::Point DragOffset() const { return dragOffset_; }
  platform::Point Mark() const { return mark_; }
  platform::Point MarkDelta() const { return markDelta_; }
  platform::Point UnsnappedCurrent() const { return unsnappedCurrent_; }
  platform::Point UnsnappedAnchor() const { return unsnappedAnchor_; }
  platform::Point UnsnappedSum() const { return unsnappedSum_; }
  platform::Point Raw() const { return raw_; }
  platform::Point PreviousRaw() const { return previousRaw_; }
  MouseDragInfo GetDragInfo() const;

  // The mark into saved slot `index` (taken modulo 256; 0 to 3 kept); whether the
  // mark moved away from that copy.
  void SaveMark(int index);
  bool MarkChanged(int index) const;

  const IdleTracking& Idle() const { return idle_; }
  IdleTracking& Idle() { return idle_; }
  const platform::SteadyClock& Clock() const { return *clock_; }
  void SetClock(const platform::SteadyClock& clock) { clock_ = &clock; }

 private:
  static int SlotOf(int index) { return index & 0xFF; }

  const platform::SteadyClock* clock_;
  platform::Point current_;
  platform::Point previous_;
  platform::Point dragOffset_;
  platform::Point anchor_;
  platform::Point previousMark_;
  platform::Point mark_;
  platform::Point markDelta_;
  platform::Point unsnappedCurrent_;
  platform::Point unsnappedAnchor_;
  platform::Point unsnappedSum_;
  platform::Point raw_;
  platform::Point previousRaw_;
  platform::Point savedMarks_[kSavedMarks];
  IdleTracking idle_;
};
