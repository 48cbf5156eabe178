// The automatic retry of the polling data read (command 13): three failing reads
// only count; the fourth opens the retry dialog with a 15-second countdown that
// advances at most one second per failing read and tries a reconnect each time it
// runs out. ReTry reconnects at once, Abort makes the next failing read answer
// kUserBreak, and a successful read closes the dialog and clears the state.
#pragma once

#include <cstdint>
#include <functional>

namespace plclink {

class LinkDialogs;
class TimeBase;

class RetryMachine {
 public:
  static constexpr int kRetrySlot = 4;
  static constexpr uint16_t kSeconds = 15;

  RetryMachine(TimeBase& time, LinkDialogs& dialogs) : time_(time), dialogs_(dialogs) {}

  // The result of a read passed through the machine; `reconnect` sends command 20.
  int After(int result, const std::function<void()>& reconnect);
  void Reset();

  uint8_t Mode() const { return mode_; }
  uint16_t Failures() const { return failures_; }
  uint16_t Seconds() const { return seconds_; }

 private:
  int WhileRetrying(int result, const std::function<void()>& reconnect);

  TimeBase& time_;
  LinkDialogs& dialogs_;
  uint8_t mode_ = 0;
  uint16_t failures_ = 0;
  uint16_t seconds_ = 0;
};

}  // namespace plclink
