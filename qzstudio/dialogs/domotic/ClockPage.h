// The clock page without its window: the controller's time polled while the page is
// active, the fields' date and time written into it, and the day list that follows
// the chosen month and year (the days "1" to the month's length; a selected day
// past the end becomes the last day).
#pragma once

#include <cstdint>

struct DayListState {
  int count = 0;     // items "1" to "count"
  int selected = 0;  // the day selected afterwards
};

DayListState AdjustDayList(int selectedDay, uint16_t year, uint8_t month);

class ClockPage {
 public:
  static constexpr uint16_t kSubscriber = 1200;
  static constexpr uint16_t kBusyQueue = 7;

  // The tick: request 5 unless more than 7 messages wait for the live-control thread.
  void Tick();
  // "@set": request 6 with the fields' date and time; false without a queue.
  bool Set(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second);
  // A reply: 1005 with status 0 sets the time shown (true), 1006 beeps once.
  bool OnReply(uint16_t code, const uint8_t* data, uint16_t length);
  uint32_t ControllerTime() const { return clock_; }

 private:
  uint32_t clock_ = 0;
};
