// The weekly-timer page without its window: two timers of two channels shown in the
// timer tree, the current day, timer and channel, what the fields, day boxes,
// summary and festivity list show for the selected node, the edits that write the
// archive, and the exchanges with the live-control thread (reload and send of every
// channel, the clock and the output states) with their replies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/dialogs/domotic/PCTimArchive.h"
#include "qzstudio/dialogs/domotic/WeekSummary.h"

class WeekTimerPage {
 public:
  static constexpr uint16_t kSubscriber = 1201;
  // The preset file of the data folder that the page's hidden buttons load and save.
  static constexpr const char* kPresetFile = "weektimer.pct";
  // Images of the festivity rows.
  static constexpr int kFestivitySelected = 2;
  static constexpr int kFestivityNotSelected = 3;

  // What the selected node shows in the page's fields.
  struct Fields {
    bool enabled = false;            // the timer's enable bit
    std::array<uint8_t, 4> times{};  // set hour, set minute, reset hour, reset minute of the current day
    uint32_t dayBits = 0;
    bool groupA = false;  // the timer's controls: enable, day list and boxes, both lists
    bool groupB = false;  // the channel's time fields
  };
  struct FestivityLine {
    std::string date;  // "%02d/%02d" day, month
    std::string name;
    int image = kFestivityNotSelected;
  };

  WeekTimerPage(PCTimArchive& archive, TreeControl& tree) : archive_(archive), tree_(tree) {}

  // The two timers of two channels in the archive and the tree; channel 1 of timer
  // 1 selected, Monday current.
  void Start();
  // Shows the tree's selected node (after a selection change or a new day).
  void ShowSelected();
  void SetDay(int day);
  // The summary's cell (row, column) clicked: that day, and channel 1 (columns 0-2)
  // or 2 (3-4) of the selected node's timer.
  void SelectSummaryCell(int row, int column);

  // Edits of the selected node. SetTime refuses (false, nothing changed) a value
  // outside 0-23 for hours and 0-59 for minutes, or a node that is not a channel.
  bool SetTime(WeekTimerRecord::TimeField field, int value);
  void SetDays(uint32_t dayBits);
  void SetEnabled(bool on);
  // A double click on festivity row `row`: channel 1's selection, inverted, for
  // every channel of every timer.
  void ToggleFestivity(int row);
  // A double click on summary row `row`: that day on or off for the selected timer.
  void ToggleSummaryDay(int row);

  // Reload: request 9 for every channel; the last request's number is remembered.
  // False when the live-control thread has no queue.
  bool Reload();
  // The hidden preset buttons: the archive from or into the preset file of `folder`
  // (a failure is reported and changes nothing); a load refreshes the page.
  bool LoadPreset(const std::string& folder);
  bool SavePreset(const std::string& folder);
  // Save: request 10 for every channel.
  bool SendAll();
  // The 500 ms tick: the clock request 5 and the output-state request 20 when fewer
  // than 8 messages wait for the live-control thread.
  void Tick();
  // A reply for the page; true when it refreshed the whole page (the last reload reply).
  bool OnReply(uint16_t code, const uint8_t* data, uint16_t length);
  // The controller's time of the last good clock reply (0 before one).
  uint32_t ControllerTime() const { return clock_; }

  const Fields& GetFields() const { return fields_; }
  const WeekSummary& Summary() const { return summary_; }
  std::vector<FestivityLine> Festivities() const;
  int CurrentDay() const { return day_; }
  uint16_t CurrentTimer() const { return timer_; }
  uint16_t CurrentChannel() const { return channel_; }
  char SelectedKind() const;

 private:
  PCTimGroup* SelectedTimer() const;
  PCTimEntry* SelectedChannel() const;
  void Show(char kind);
  void Refresh();
  void FillSummary(uint16_t timerId);

  PCTimArchive& archive_;
  TreeControl& tree_;
  Fields fields_;
  WeekSummary summary_ = week_summary::Empty();
  const PCTimEntry* maskSource_ = nullptr;
  int day_ = 0;
  uint16_t timer_ = 0;
  uint16_t channel_ = 0;
  uint32_t lastReload_ = 0;
  uint32_t clock_ = 0;
};
