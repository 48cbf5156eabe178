/*
 * Reads and writes the controller's clock through the live-control queue. Tick and Set only queue
 * a request; the stored time changes in OnReply, once a read reply decodes. After a Set, the new
 * time therefore shows only with a later read.
 */
#include "qzstudio/dialogs/domotic/ClockPage.h"

#include <algorithm>

#include "commons/os/dispatcher.h"
#include "commons/text/datetime.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/threads/LiveControlRequests.h"

DayListState AdjustDayList(int selectedDay, uint16_t year, uint8_t month) {
  const int days = GetDaysInMonth(year, month);
  // Day 31 in a 30-day month becomes 30; there is no lower bound, so 0 stays 0.
  return {days, std::min(selectedDay, days)};
}

void ClockPage::Tick() {
  DispatcherQueue* queue = domotic::LiveControlQueue();
  // A skipped tick queues nothing, so polls do not pile up behind a slow thread; the next tick
  // tries again.
  if (!queue || queue->GetPendingCount() > kBusyQueue) return;
  domotic::PushPlain(kSubscriber, REQ_LIVECONTROLMSG_READ_RTC, {});
}

bool ClockPage::Set(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute, uint8_t second) {
  // Tested here because PushPlain drops a request silently when there is no queue.
  if (!domotic::LiveControlQueue()) return false;
  domotic::PushPlain(kSubscriber, REQ_LIVECONTROLMSG_WRITE_RTC,
                     domotic::ClockWriteRequest(DateTimeToSeconds(year, month, day, hour, minute, second)));
  return true;
}

bool ClockPage::OnReply(uint16_t code, const uint8_t* data, uint16_t length) {
  if (code == REQ_LIVECONTROLMSG_WRITE_RTC + kLiveControlReplyOffset) {
    platform::MessageBeep(platform::BeepKind::Simple);
    return false;
  }
  if (code != REQ_LIVECONTROLMSG_READ_RTC + kLiveControlReplyOffset) return false;
  const auto seconds = domotic::DecodeClockReply(data, length);
  if (!seconds) return false;
  clock_ = *seconds;
  return true;
}
