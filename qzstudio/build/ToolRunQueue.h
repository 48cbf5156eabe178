// ToolRunQueue: runs the build's independent tool runs side by side on worker
// threads, never more at once than it was given workers. With one worker every task
// runs at once in Submit, on the caller's thread (the one-after-another build).
// Tasks must not touch the message centre or the build context: they leave their
// results in their own records, which the build reads after Wait.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ToolRunQueue {
 public:
  // 0 takes one worker per core of the machine.
  explicit ToolRunQueue(unsigned workers);
  ~ToolRunQueue();
  ToolRunQueue(const ToolRunQueue&) = delete;
  ToolRunQueue& operator=(const ToolRunQueue&) = delete;

  // The number of workers: one per core when asked for 0 or for more than the cores.
  static unsigned WorkersFor(unsigned asked);
  unsigned GetWorkers() const { return workers_; }

  void Submit(std::function<void()> task);
  // Returns when every task submitted so far has ended.
  void Wait();

 private:
  void Work();

  unsigned workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
