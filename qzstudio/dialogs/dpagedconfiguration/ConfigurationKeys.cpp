/*
 * Remembers which modifiers are held between calls and answers L and A according to them, so
 * releases must be passed to KeyUp or a modifier stays held.
 */
#include "qzstudio/dialogs/dpagedconfiguration/ConfigurationKeys.h"

ConfigurationKeys::Action ConfigurationKeys::KeyDown(Key key) {
  switch (key) {
    case kControl: state_ |= kCtrlBit; break;
    case kAlt: state_ |= kAltBit; break;
    case kL:
      if ((state_ & (kCtrlBit | kAltBit)) == (kCtrlBit | kAltBit)) return Action::kStartLearning;
      break;
    case kA:
      // Alt is not looked at, so Ctrl+Alt+A assigns too.
      if ((state_ & kCtrlBit) != 0) return Action::kAssignLearnedPoint;
      break;
    case kOther: break;
  }
  return Action::kNone;
}

void ConfigurationKeys::KeyUp(Key key) {
  if (key == kControl) state_ &= ~kCtrlBit;
  if (key == kAlt) state_ &= ~kAltBit;
}
