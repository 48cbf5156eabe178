/*
 * Keeps the archive, the tree's selection and the display copies in fields_ and summary_ in step.
 * Edits of times, days and the enable bit find the selected node by its tree handle, write the
 * archive, then call ShowSelected to rebuild the copies. Start fills the archive before the first
 * Refresh, which selects channel 1 of timer 1. Reload, SendAll and Tick send requests to the
 * live-control queue; replies come back through OnReply, which stores records and refreshes the
 * page on the reply to the last reload request.
 */
#include "qzstudio/dialogs/domotic/WeekTimerPage.h"

#include "commons/os/dispatcher.h"
#include "platform/Format.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/domotic/DomoticMessages.h"
#include "qzstudio/dialogs/domotic/TimerTree.h"
#include "qzstudio/threads/LiveControlRequests.h"

namespace {

constexpr uint16_t kBusyQueue = 8;

uint32_t Send(uint16_t code, const domotic::Bytes& payload) {
  return domotic::SendTracked(WeekTimerPage::kSubscriber, code, payload);
}

bool InRange(WeekTimerRecord::TimeField field, int value) {
  const bool hour = field == WeekTimerRecord::kSetHour || field == WeekTimerRecord::kResetHour;
  return value >= 0 && value <= (hour ? 23 : 59);
}

}  // namespace

void WeekTimerPage::Start() {
  for (uint16_t t = 1; t <= 2; ++t) {
    PCTimGroup* group = archive_.AddGroup(platform::Format("Timer#%d", t).c_str(), t);
    archive_.AddEntry(group, platform::Format("Channel#%d", 1).c_str(), t, 1);
    archive_.AddEntry(group, "Channel#2", t, 2);
  }
  Refresh();
}

// Returns the page to Monday and channel 1 of timer 1, whatever was selected before. The selection
// is set after the tree is built and before ShowSelected, which reads it back from the tree.
void WeekTimerPage::Refresh() {
  timer_tree::Build(tree_, archive_);
  day_ = 0;
  tree_.Store().Select(archive_.GetEntryHandle(1, 1));
  timer_ = 1;
  channel_ = 1;
  ShowSelected();
}

namespace {

// Adds a slash when the folder lacks one: "data" and "data/" both give "data/weektimer.pct". An
// empty folder gives the bare file name, relative to the working directory.
std::string PresetPath(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder + WeekTimerPage::kPresetFile
                                                : folder + "/" + WeekTimerPage::kPresetFile;
}

}  // namespace

bool WeekTimerPage::LoadPreset(const std::string& folder) {
  if (archive_.Serialize(0, PresetPath(folder).c_str()) == 0) return false;
  Refresh();
  return true;
}

bool WeekTimerPage::SavePreset(const std::string& folder) {
  return archive_.Serialize(1, PresetPath(folder).c_str()) != 0;
}

// Stays 0 when the lookup sets no kind, which ShowSelected takes as nothing to show.
char WeekTimerPage::SelectedKind() const {
  char kind = 0;
  archive_.FindNodeByHandle(tree_.Store().GetSelected(), kind);
  return kind;
}

// Null for the root; for a channel node the edits below use the result as the timer the channel
// belongs to.
PCTimGroup* WeekTimerPage::SelectedTimer() const {
  char kind = 0;
  PCTimGroup* group = nullptr;
  archive_.FindNodeByHandle(tree_.Store().GetSelected(), kind, &group);
  return kind == PCTimArchive::kRoot ? nullptr : group;
}

PCTimEntry* WeekTimerPage::SelectedChannel() const { return archive_.FindEntryByHandle(tree_.Store().GetSelected()); }

void WeekTimerPage::ShowSelected() {
  const char kind = SelectedKind();
  if (kind != 0) Show(kind);
}

void WeekTimerPage::SetDay(int day) {
  if (day < 0 || day > 6) return;
  day_ = day;
  ShowSelected();
}

void WeekTimerPage::FillSummary(uint16_t timerId) { summary_ = week_summary::OfTimer(archive_, timerId); }

// Rebuilds the display copies from the selected node. A channel sets both timer_ and channel_; a
// timer sets channel_ to 0, so no summary cell can match the current channel; the remaining case
// clears both.
void WeekTimerPage::Show(char kind) {
  const PCTimGroup* group = SelectedTimer();
  const PCTimEntry* entry = SelectedChannel();
  // Cleared first so that the root leaves no channel behind as the source of the festivity marks.
  maskSource_ = nullptr;
  if (kind == PCTimArchive::kChannel && entry) {
    timer_ = entry->timerId;
    channel_ = entry->id;
    for (int f = 0; f < 4; ++f)
      fields_.times[f] = entry->programme.Time(day_, static_cast<WeekTimerRecord::TimeField>(f));
    fields_.enabled = (entry->programme.Flags() & WeekTimerRecord::kEnabled) != 0;
    fields_.dayBits = archive_.GetGroupDays(timer_);
    maskSource_ = entry;
    FillSummary(timer_);
  } else if (kind == PCTimArchive::kTimer && group) {
    timer_ = group->id;
    channel_ = 0;
    // A timer node has no enable bit of its own here: its first channel's bit stands for it, and a
    // timer without channels reads as disabled.
    const PCTimEntry* first = group->channels.Get(0);
    fields_.enabled = first && (first->programme.Flags() & WeekTimerRecord::kEnabled) != 0;
    fields_.dayBits = archive_.GetGroupDays(timer_);
    maskSource_ = archive_.FindEntry(group, 1);
    FillSummary(timer_);
  } else {
    timer_ = channel_ = 0;
    fields_.times = {};
    fields_.enabled = false;
    summary_ = week_summary::Empty();
  }
  fields_.groupA = kind != PCTimArchive::kRoot;
  fields_.groupB = kind == PCTimArchive::kChannel;
}

void WeekTimerPage::SelectSummaryCell(int row, int column) {
  if (row < 0 || row > 6) return;
  // Set before ShowSelected, because Show reads the channel's times for day_.
  day_ = row;
  const PCTimGroup* group = SelectedTimer();
  if (!group) return;
  const uint16_t channel = column <= 2 ? 1 : (column <= 4 ? 2 : 0);
  const uint32_t handle = archive_.GetEntryHandle(group->id, channel);
  // Handle 0 means there is no such node; the present selection is then kept.
  if (handle != 0) tree_.Store().Select(handle);
  ShowSelected();
}

bool WeekTimerPage::SetTime(WeekTimerRecord::TimeField field, int value) {
  PCTimEntry* entry = SelectedChannel();
  // The range test precedes the cast to one byte, which would otherwise wrap: 256 would be stored
  // as 0.
  if (!entry || !InRange(field, value)) return false;
  entry->programme.SetTime(day_, field, static_cast<uint8_t>(value));
  ShowSelected();
  return true;
}

void WeekTimerPage::SetDays(uint32_t dayBits) {
  const PCTimGroup* group = SelectedTimer();
  if (!group) return;
  archive_.SetGroupDays(group->id, dayBits);
  ShowSelected();
}

void WeekTimerPage::SetEnabled(bool on) {
  const PCTimGroup* group = SelectedTimer();
  if (!group) return;
  archive_.SetGroupEnabled(*group, on);
  ShowSelected();
}

// Channel 1 decides the new state for all channels, so channels that differed agree afterwards. No
// ShowSelected is needed, since Festivities reads the mask afresh through maskSource_.
void WeekTimerPage::ToggleFestivity(int row) {
  const PCTimGroup* group = SelectedTimer();
  if (!group || row < 0 || row >= archive_.festivities.GetCount()) return;
  const PCTimEntry* first = archive_.FindEntry(group, 1);
  if (!first) return;
  archive_.SelectFestivityEverywhere(row, first->IsFestivitySelected(row) ? 0 : 1);
}

void WeekTimerPage::ToggleSummaryDay(int row) {
  const PCTimGroup* group = SelectedTimer();
  if (!group || row < 0 || row > 6) return;
  const PCTimEntry* entry = SelectedChannel();
  uint32_t word = entry ? entry->programme.Flags() : archive_.GetGroupDays(group->id);
  // Flips one day and leaves the other bits of the word: row 2 is 0x200, so 0x80 (Monday) becomes
  // 0x280, and a second call restores 0x80.
  word ^= WeekTimerRecord::DayBit(row);
  archive_.SetGroupDays(group->id, word);
  ShowSelected();
}

// Builds the lines anew from the archive on each call. Without a mask source, as with the root
// selected, the lines all get the unselected image.
std::vector<WeekTimerPage::FestivityLine> WeekTimerPage::Festivities() const {
  std::vector<FestivityLine> lines;
  for (int i = 0; i < archive_.festivities.GetCount(); ++i) {
    const PCTimFestivity* f = archive_.festivities.Get(i);
    const bool selected = maskSource_ && maskSource_->IsFestivitySelected(i);
    lines.push_back({platform::Format("%02d/%02d", f->day, f->month), f->name.GetSafeString(),
                     selected ? kFestivitySelected : kFestivityNotSelected});
  }
  return lines;
}

bool WeekTimerPage::Reload() {
  if (!domotic::LiveControlQueue()) return false;
  for (int i = 0; i < archive_.GetTimerCount(); ++i) {
    const PCTimGroup* group = archive_.GetTimer(i);
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      // Overwritten on each pass, so after the loops it holds the number of the last request sent,
      // which OnReply compares with the replies.
      lastReload_ =
          Send(REQ_LIVECONTROLMSG_READ_WEEKTIMER, domotic::WeekTimerReadRequest(group->id, group->channels.Get(j)->id));
    }
  }
  return true;
}

bool WeekTimerPage::SendAll() {
  if (!domotic::LiveControlQueue()) return false;
  for (int i = 0; i < archive_.GetTimerCount(); ++i) {
    const PCTimGroup* group = archive_.GetTimer(i);
    for (int j = 0; j < group->channels.GetCount(); ++j) {
      const PCTimEntry* entry = group->channels.Get(j);
      Send(REQ_LIVECONTROLMSG_WRITE_WEEKTIMER, domotic::WeekTimerWriteRequest(entry->programme, group->id, entry->id));
    }
  }
  return true;
}

void WeekTimerPage::Tick() {
  DispatcherQueue* queue = domotic::LiveControlQueue();
  // Skips this tick while the queue is long, so that periodic requests do not pile up behind a
  // slow connection.
  if (!queue || queue->GetPendingCount() >= kBusyQueue) return;
  domotic::PushPlain(kSubscriber, REQ_LIVECONTROLMSG_READ_RTC, {});
  Send(REQ_LIVECONTROLMSG_READ_MEMORY, domotic::OutputStatesRequest());
}

bool WeekTimerPage::OnReply(uint16_t code, const uint8_t* data, uint16_t length) {
  // The clock request was pushed without tracking, so its reply is handled before DecodeTracked
  // and completes no request.
  if (code == REQ_LIVECONTROLMSG_READ_RTC + kLiveControlReplyOffset) {
    if (const auto seconds = domotic::DecodeClockReply(data, length)) clock_ = *seconds;
    return false;
  }
  const auto tracked = domotic::DecodeTracked(data, length);
  if (!tracked) return false;
  // Completed before the code is examined, so a tracked reply that is not decoded below still ends
  // its request.
  GetDispatcher().CompleteRequest({tracked->done ? 1 : 0, tracked->requestId});
  if (code == REQ_LIVECONTROLMSG_READ_MEMORY + kLiveControlReplyOffset) {
    if (const auto states = domotic::DecodeOutputStatesReply(data, length))
      timer_tree::ShowOutputStates(tree_, *states);
    return false;
  }
  if (code != REQ_LIVECONTROLMSG_READ_WEEKTIMER + kLiveControlReplyOffset) return false;
  const auto reply = domotic::DecodeWeekTimerReply(data, length);
  if (!reply) return false;
  if (!reply->done) return false;
  // The record names its own timer and channel in its first two bytes; one that matches no entry
  // is dropped.
  if (PCTimEntry* entry = archive_.FindEntryById(reply->record.bytes[0], reply->record.bytes[1]))
    entry->programme = reply->record;
  // Earlier reload replies have updated the archive by now, but the page is rebuilt once, on the
  // last one, instead of losing the user's selection repeatedly.
  if (reply->requestId != lastReload_) return false;
  Refresh();
  return true;
}
