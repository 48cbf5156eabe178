/*
 * Turns performance records into the texts, pie slices and bar position that a pane can show.
 * Apply looks at each flag in turn and rewrites the parts it marks, so figures from different
 * senders build up side by side.
 */
#include "qzstudio/threads/PerformanceFigures.h"

#include <algorithm>

#include "commons/text/datetime.h"
#include "platform/Format.h"

namespace {

constexpr int64_t kSlowestRate = 40;
constexpr int64_t kFastestRate = 20000;

// The slice is cut to whole degrees: 25 per cent gives 90, and 45.5 per cent gives 163 from 163.8.
// Usage above 100 is not clamped.
PerformancePie Pie(const char* format, float usage) {
  return PerformancePie{platform::Format(format, static_cast<double>(usage)), static_cast<int32_t>(usage * 360 / 100)};
}

}  // namespace

int PerformanceFigures::BarPosition(uint32_t averageRate) {
  const auto v = static_cast<double>(std::clamp<int64_t>(averageRate, kSlowestRate, kFastestRate));
  // The factor 1 - 100 makes the scale fall as the rate rises: 10020 gives -49.5 + 100 = 50.5, cut
  // to 50.
  return static_cast<int>((v - kSlowestRate) * (1 - 100) / (kFastestRate - kSlowestRate) + 100);
}

void PerformanceFigures::Apply(const PerformanceRecord& record) {
  // Comes first, so a record that also carries new figures still shows them after the clearing.
  if (record.flags & PERFORMANCE_LINK_LOST) {
    for (int field : {kFieldPlcDate, kFieldPlcTime, kFieldFastestCycle, kFieldSlowestCycle, kFieldCurrentCycle,
                      kFieldAverageCycle, kFieldWrittenBytes})
      fields_[static_cast<std::size_t>(field)].clear();
    bar_ = kInitialBar;
  }
  if (record.flags & PERFORMANCE_USAGE) {
    hasUsage_ = true;
    data_ = Pie("DATA (%.2f%%)", record.dataUsage);
    code_ = Pie("CODE (%.2f%%)", record.codeUsage);
  }
  if (record.flags & PERFORMANCE_CYCLES) {
    fields_[kFieldCurrentCycle] = platform::Format("%d Cycles", record.currentCycle);
    fields_[kFieldSlowestCycle] = platform::Format("%d Cycles/sec", record.slowestCycle);
    fields_[kFieldFastestCycle] = platform::Format("%d Cycles/sec", record.fastestCycle);
    fields_[kFieldAverageCycle] = platform::Format("%d Cycles/sec", record.averageCycle);
    bar_ = BarPosition(record.averageCycle);
  }
  if (record.flags & PERFORMANCE_TIME) {
    char text[kDateTimeTextSize];
    fields_[kFieldPlcDate] = FormatDateTime(text, record.controllerTime);
  }
  if (record.flags & PERFORMANCE_WRITTEN)
    fields_[kFieldWrittenBytes] = platform::Format("%d Bytes", record.writtenBytes);
}
