// The keys the project configuration sheet watches before its pages see them: Ctrl
// and Alt held (bits 0 and 1), Ctrl+Alt+L switching the pin pad learning on and
// Ctrl+A assigning the learned point. Key-ups, system ones included, clear the bits.
#pragma once

#include <cstdint>

class ConfigurationKeys {
 public:
  enum class Action { kNone, kStartLearning, kAssignLearnedPoint };
  enum Key : int { kOther = 0, kControl, kAlt, kL, kA };

  Action KeyDown(Key key);
  void KeyUp(Key key);
  uint32_t State() const { return state_; }

 private:
  static constexpr uint32_t kCtrlBit = 1;
  static constexpr uint32_t kAltBit = 2;
  uint32_t state_ = 0;
};
