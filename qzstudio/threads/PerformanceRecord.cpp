/*
 * Keeps the one registered monitor and forwards records to it under the same mutex, so the
 * receiver cannot be replaced while its Update runs. For that reason Update must not call back
 * into either function.
 */
#include "qzstudio/threads/PerformanceRecord.h"

#include <mutex>

namespace {
std::mutex monitorMutex;
PerformanceMonitor* registered = nullptr;
}  // namespace

void SetPerformanceMonitor(PerformanceMonitor* monitor) {
  std::lock_guard lock(monitorMutex);
  registered = monitor;
}

void PerformanceMonitor_Update(const PerformanceRecord& record) {
  std::lock_guard lock(monitorMutex);
  if (registered) registered->Update(record);
}
