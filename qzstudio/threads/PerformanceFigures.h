// What the performance monitor pane shows, without its widgets: the pies' titles
// and slices (code and data usage), the seven fields (controller date and time,
// cycle statistics, bytes written to non-volatile memory) and the position of the
// bar that rates the average cycle rate. Each record changes only the parts its
// flag word marks; a record of a lost link clears what the controller told.
// Texts are in the C locale.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "qzstudio/threads/PerformanceRecord.h"

// The pane's fields in their layout order.
enum PerformanceField : int {
  kFieldPlcDate,
  kFieldPlcTime,
  kFieldFastestCycle,
  kFieldSlowestCycle,
  kFieldCurrentCycle,
  kFieldAverageCycle,
  kFieldWrittenBytes,
  kPerformanceFields,
};

struct PerformancePie {
  std::string title;
  int32_t slice = 0;  // degrees
};

class PerformanceFigures {
 public:
  static constexpr int kInitialBar = 50;

  // The bar position 1 to 100 of an average cycle rate: 100 at 40 cycles per
  // second and below, 1 at 20000 and above, linear between (truncated).
  static int BarPosition(uint32_t averageRate);

  void Apply(const PerformanceRecord& record);

  bool HasUsage() const { return hasUsage_; }
  const PerformancePie& DataPie() const { return data_; }
  const PerformancePie& CodePie() const { return code_; }
  const std::string& Field(int field) const { return fields_[static_cast<std::size_t>(field)]; }
  int Bar() const { return bar_; }

 private:
  bool hasUsage_ = false;
  PerformancePie data_;
  PerformancePie code_;
  std::array<std::string, kPerformanceFields> fields_;
  int bar_ = kInitialBar;
};
