/*
 * Routes log events and counter calls to installed handlers, or to stderr and a process-wide array
 * when none is set. Both handler slots share one mutex, held only while a handler is swapped or
 * copied. The slots are function-local statics, so they are built on first use and also work
 * during static initialisation.
 */
#include "commons/streams/DiagnosticLog.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/Format.h"

namespace {

std::mutex& HandlerMutex() {
  static std::mutex m;
  return m;
}

LogMessageHandler& LogHandler() {
  static LogMessageHandler h;
  return h;
}

DiagCounterHandler& CounterHandler() {
  static DiagCounterHandler h;
  return h;
}

std::array<std::atomic<int32_t>, kDiagCounterCount>& DefaultCounters() {
  static std::array<std::atomic<int32_t>, kDiagCounterCount> counters{};
  return counters;
}

template <class T>
T Exchange(T& slot, T value) {
  std::lock_guard lock(HandlerMutex());
  T previous = std::move(slot);
  slot = std::move(value);
  return previous;
}

// Returns a copy, so the caller runs the handler with the mutex released; a handler can then log
// or install another one without deadlocking.
template <class T>
T Current(const T& slot) {
  std::lock_guard lock(HandlerMutex());
  return slot;
}

}  // namespace

std::string FormatLogMessageLine(const LogMessageReport& report) {
  return platform::Format("LOG: Msg=<%s> Source=<%s> Line=<%d>", report.text ? report.text : "",
                          report.source ? report.source : "", report.line);
}

LogMessageHandler SetLogMessageHandler(LogMessageHandler handler) { return Exchange(LogHandler(), std::move(handler)); }

void LogMessage(const char* text, const char* source, int line) {
  const LogMessageReport report{text, source, line};
  const LogMessageHandler handler = Current(LogHandler());
  if (handler) {
    handler(report);
    return;
  }
  std::fprintf(stderr, "%s\n", FormatLogMessageLine(report).c_str());
}

DiagCounterHandler SetDiagCounterHandler(DiagCounterHandler handler) {
  // A half-filled pair counts as none, so increments and reads cannot end up in different places.
  if (!handler.increment || !handler.getValue) handler = DiagCounterHandler{};
  return Exchange(CounterHandler(), std::move(handler));
}

void DiagCounterIncrement(uint32_t index, int32_t value) {
  if (index >= kDiagCounterCount) return;
  const DiagCounterHandler handler = Current(CounterHandler());
  if (handler.increment) {
    handler.increment(index, value);
    return;
  }
  // The element is atomic, so this addition needs no lock.
  DefaultCounters()[index] += value;
}

int32_t DiagCounterGetValue(uint32_t index) {
  if (index >= kDiagCounterCount) return 0;
  const DiagCounterHandler handler = Current(CounterHandler());
  if (handler.getValue) return handler.getValue(index);
  return DefaultCounters()[index].load();
}
