/*
 * Feeds tasks to worker threads that are started as needed, with one mutex over the shared state
 * and one condition variable for workers and waiters alike.
 */
#include "qzstudio/build/ToolRunQueue.h"

#include <utility>

ToolRunQueue::ToolRunQueue(unsigned workers) : workers_(WorkersFor(workers)) {}

ToolRunQueue::~ToolRunQueue() {
  Wait();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

unsigned ToolRunQueue::WorkersFor(unsigned asked) {
  const unsigned cores = std::thread::hardware_concurrency() != 0 ? std::thread::hardware_concurrency() : 1;
  return asked == 0 || asked > cores ? cores : asked;
}

void ToolRunQueue::Submit(std::function<void()> task) {
  if (workers_ <= 1) return task();
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    // Adds a thread only when unfinished tasks outnumber threads: two threads with one task
    // running and one queued need no third.
    if (threads_.size() < workers_ && threads_.size() < tasks_.size() + running_)
      threads_.emplace_back([this] { Work(); });
  }
  changed_.notify_all();
}

void ToolRunQueue::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

void ToolRunQueue::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    // Released while the task runs, so others can submit and start work.
    lock.unlock();
    task();
    lock.lock();
    --running_;
    // Wakes all, as callers of Wait and idle workers share the condition.
    changed_.notify_all();
  }
}
