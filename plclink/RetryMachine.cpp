/*
 * Passes each read result through a small state machine: mode 0 counts failures, mode 1 has the
 * retry dialog open. There is no timer callback; the countdown and the buttons are looked at only
 * when another failing read comes in.
 */
#include "plclink/RetryMachine.h"

#include "plclink/LinkUi.h"
#include "plclink/TimeBase.h"
#include "qzlang/MessageCodes.h"

namespace plclink {

void RetryMachine::Reset() {
  mode_ = 0;
  failures_ = 0;
  seconds_ = 0;
}

int RetryMachine::After(int result, const std::function<void()>& reconnect) {
  if (result == 0) {
    dialogs_.CloseRetry();
    dialogs_.ClearRetryNow();
    time_.SetBreak(0);
    Reset();
    return 0;
  }
  if (mode_ == 1) return WhileRetrying(result, reconnect);
  // Failures one to three raise the count to 3; the fourth finds it there and opens the dialog.
  if (failures_ != 3) {
    ++failures_;
    return result;
  }
  mode_ = 1;
  dialogs_.ShowRetry();
  seconds_ = kSeconds;
  time_.SetCountdown(kRetrySlot, 1000);
  dialogs_.RetryCountdownText(seconds_);
  return result;
}

int RetryMachine::WhileRetrying(int result, const std::function<void()>& reconnect) {
  if (dialogs_.TakeRetryNow()) {
    dialogs_.CloseRetry();
    // The failure count stays at 3, so the next failing read opens the dialog again at once.
    mode_ = 0;
    reconnect();
    reconnect();
    return result;
  }
  if (time_.BreakSet()) {
    dialogs_.CloseRetry();
    return codes::kUserBreak;
  }
  if (!time_.Expired(kRetrySlot)) return result;
  time_.SetCountdown(kRetrySlot, 1000);
  if (seconds_ != 0) --seconds_;
  if (seconds_ == 0) {
    // The countdown starts over before the reconnect, so the text below shows 15 and not 0.
    seconds_ = kSeconds;
    reconnect();
  }
  dialogs_.RetryCountdownText(seconds_);
  return result;
}

}  // namespace plclink
