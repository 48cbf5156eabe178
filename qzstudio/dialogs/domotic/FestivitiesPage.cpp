/*
 * Keeps the festivity rows, the configuration file and the controller's table in exchange. Start
 * reads both lists before it asks the controller, because the reply is applied together with the
 * current list. Save queues its writes in `waiting_`, and SendWrites releases them while fewer
 * than eight are unanswered. Each write reply frees a place and sends the next.
 */
#include "qzstudio/dialogs/domotic/FestivitiesPage.h"

#include "commons/os/dispatcher.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/threads/LiveControlRequests.h"

void FestivitiesPage::Start() {
  current_ = festivity_config::Read(file_.c_str(), festivity_config::kCurrent);
  defaults_ = festivity_config::Read(file_.c_str(), festivity_config::kDefault);
  Load();
}

bool FestivitiesPage::Load() {
  DispatcherQueue* queue = domotic::LiveControlQueue();
  // This counts what is pending in the thread's queue, not this page's own writes; 8 still passes,
  // 9 does not.
  if (!queue || queue->GetPendingCount() > kMaxOutstanding) return false;
  domotic::SendTracked(kSubscriber, REQ_LIVECONTROLMSG_READ_FESTIVITIES, domotic::FestivitiesReadRequest());
  return true;
}

bool FestivitiesPage::Save() {
  festivity_config::Merge(current_, table_.Archive().festivities);
  const bool written = festivity_config::WriteCurrent(file_.c_str(), current_) != 0;
  if (!written)
    platform::ShowMessage("Festivities", platform::Format("The festivities could not be saved in %s.", file_.c_str()));
  if (domotic::LiveControlQueue()) {
    // The begin request goes in ahead of the records, and the queue is sent from the front, so it
    // leaves first.
    waiting_.push_back(domotic::FestivitiesBeginRequest());
    for (domotic::Bytes& request : table_.WriteRequests()) waiting_.push_back(std::move(request));
    SendWrites();
  }
  return written;
}

void FestivitiesPage::SendWrites() {
  while (!waiting_.empty() && outstanding_ < kMaxOutstanding) {
    domotic::SendTracked(kSubscriber, REQ_LIVECONTROLMSG_WRITE_FESTIVITIES, waiting_.front());
    waiting_.pop_front();
    ++outstanding_;
  }
}

void FestivitiesPage::OnReply(uint16_t code, const uint8_t* data, uint16_t length) {
  const auto tracked = domotic::DecodeTracked(data, length);
  if (!tracked) return;
  // Done before the code is examined, so failed requests are completed too.
  GetDispatcher().CompleteRequest({tracked->done ? 1 : 0, tracked->requestId});
  if (code == REQ_LIVECONTROLMSG_WRITE_FESTIVITIES + kLiveControlReplyOffset) {
    // A failed write also frees its place, so the rest still go out; the test keeps the counter
    // from going negative.
    if (outstanding_ > 0) --outstanding_;
    SendWrites();
    return;
  }
  if (code != REQ_LIVECONTROLMSG_READ_FESTIVITIES + kLiveControlReplyOffset) return;
  if (const auto reply = domotic::DecodeFestivitiesReply(data, length)) table_.TakeControllerTable(*reply, current_);
}
