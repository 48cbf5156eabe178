/*
 * Turns a timer's channel programmes into the text and image rows of a week table, and chooses the
 * colours of its cells. OfTimer starts from the rows of Empty, so a time cell it does not write
 * keeps the placeholder. CellColors works from positions alone and reads no archive.
 */
#include "qzstudio/dialogs/domotic/WeekSummary.h"

#include <algorithm>

#include "platform/Format.h"

namespace week_summary {

namespace {

constexpr const char* kDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

std::string Time(uint8_t hour, uint8_t minute) { return platform::Format("%02d:%02d", hour, minute); }

}  // namespace

WeekSummary Empty() {
  WeekSummary summary;
  for (int d = 0; d < 7; ++d) {
    summary[d].day = kDays[d];
    summary[d].times.fill(kNoTime);
    summary[d].image = 1;
  }
  return summary;
}

WeekSummary OfTimer(const PCTimArchive& archive, uint16_t timerId) {
  WeekSummary summary = Empty();
  const PCTimGroup* group = archive.FindGroup(timerId);
  if (!group || group->channels.GetCount() == 0) return summary;
  // Capped at 2 because times has four entries: index c fills 2c and 2c + 1, so index 1 fills
  // entries 2 and 3.
  const int channels = std::min(group->channels.GetCount(), 2);
  const uint32_t days = group->channels.Get(channels - 1)->programme.Flags();
  for (int d = 0; d < 7; ++d) {
    for (int c = 0; c < channels; ++c) {
      const WeekTimerRecord& record = group->channels.Get(c)->programme;
      summary[d].times[2 * c] =
          Time(record.Time(d, WeekTimerRecord::kSetHour), record.Time(d, WeekTimerRecord::kSetMinute));
      summary[d].times[2 * c + 1] =
          Time(record.Time(d, WeekTimerRecord::kResetHour), record.Time(d, WeekTimerRecord::kResetMinute));
    }
    summary[d].image = (days & WeekTimerRecord::DayBit(d)) != 0 ? 0 : 1;
  }
  return summary;
}

void CellColors(int currentDay, int currentChannel, int row, int column, uint32_t& back, uint32_t& text) {
  // The day column maps to channel 0, which the test below excludes, so it stays plain even when
  // currentChannel is 0.
  const int channelOfColumn = column >= 1 && column <= 2 ? 1 : (column >= 3 && column <= 4 ? 2 : 0);
  const bool highlighted = row == currentDay && channelOfColumn != 0 && channelOfColumn == currentChannel;
  back = highlighted ? kHighlightBack : kBack;
  text = highlighted ? kHighlightText : kText;
}

}  // namespace week_summary
