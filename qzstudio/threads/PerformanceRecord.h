// What the performance monitor pane shows: the controller's cycle statistics from
// the live-control polls, and the code and data usage from a build or a
// synchronisation. The pane registers itself as the receiver; records sent while
// none is registered are dropped.
#pragma once

#include <cstdint>

enum : uint32_t {
  PERFORMANCE_USAGE = 0x1,
  PERFORMANCE_CYCLES = 0x2,
  PERFORMANCE_TIME = 0x4,
  PERFORMANCE_WRITTEN = 0x8,
  // The link is gone: the controller's figures (cycles, date and time, written
  // bytes) no longer hold and are cleared; the usage stays.
  PERFORMANCE_LINK_LOST = 0x10,
};

struct PerformanceRecord {
  uint32_t flags = 0;
  uint32_t currentCycle = 0;
  uint32_t slowestCycle = 0;
  uint32_t fastestCycle = 0;
  uint32_t averageCycle = 0;
  uint32_t controllerTime = 0;
  uint32_t writtenBytes = 0;
  float codeUsage = 0;  // per cent
  float dataUsage = 0;
};

class PerformanceMonitor {
 public:
  virtual ~PerformanceMonitor() = default;
  // Called on the thread that has the figures; the receiver copies what it keeps.
  virtual void Update(const PerformanceRecord& record) = 0;
};

void SetPerformanceMonitor(PerformanceMonitor* monitor);
// Hands the record to the registered receiver.
void PerformanceMonitor_Update(const PerformanceRecord& record);
