// Test equipment of the online control: a main frame that keeps what is posted to
// it, a watch window's value model, a performance monitor and an internal-error
// handler that record what they get, and the wait for a condition.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/threads/PerformanceRecord.h"
#include "qzstudio/watches/WatchData.h"

class RecordingFrame : public MessageWindow {
 public:
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override { sink.Post(message, wParam, lParam); }
  intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
  platform::QueueMessageSink sink;
};

class RecordingValues : public WatchValueModel {
 public:
  void SetValueText(int32_t row, const std::string& text) override {
    std::lock_guard lock(mutex_);
    rows_[row] = text;
  }
  std::string Row(int32_t row) {
    std::lock_guard lock(mutex_);
    return rows_[row];
  }

 private:
  std::mutex mutex_;
  std::map<int32_t, std::string> rows_;
};

class RecordingMonitor : public PerformanceMonitor {
 public:
  void Update(const PerformanceRecord& record) override {
    std::lock_guard lock(mutex_);
    (record.flags & PERFORMANCE_USAGE ? usage_ : cycles_) = record;
    ++count_;
  }
  PerformanceRecord Cycles() {
    std::lock_guard lock(mutex_);
    return cycles_;
  }
  PerformanceRecord Usage() {
    std::lock_guard lock(mutex_);
    return usage_;
  }
  int Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  PerformanceRecord cycles_, usage_;
  int count_ = 0;
};

// The codes of the internal errors raised on any thread while it lives.
class RecordingErrors {
 public:
  RecordingErrors()
      : previous_(SetRaiseErrorHandler([this](const RaiseErrorReport& r) {
          std::lock_guard lock(mutex_);
          codes_.push_back(r.code);
        })) {}
  ~RecordingErrors() { SetRaiseErrorHandler(previous_); }
  std::vector<int> Codes() {
    std::lock_guard lock(mutex_);
    return codes_;
  }

 private:
  std::mutex mutex_;
  std::vector<int> codes_;
  RaiseErrorHandler previous_;
};

// How long a wait goes on before it calls what it waits for a hang: far longer than
// any step takes, also under a sanitizer on a loaded machine. Tests wait for their
// conditions; this limit only turns a hang into a failure.
inline constexpr std::chrono::minutes kHangLimit{5};

// Runs `step` until `done` holds (true) or the hang limit has passed (false).
template <class Done, class Step>
bool WaitFor(Done done, Step step) {
  const auto hang = std::chrono::steady_clock::now() + kHangLimit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > hang) return false;
    step();
  }
  return true;
}

template <class Done>
bool WaitFor(Done done) {
  return WaitFor(done, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
}
