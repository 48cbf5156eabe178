/*
 * Passes jobs from batch_, which only the calling side touches, to jobs_ under mutex_; Run swaps
 * them out and writes them without holding the lock.
 */
#include "fbdc/BackgroundFileWriter.h"

#include <utility>

#include "platform/File.h"

void BackgroundFileWriter::Write(std::string path, std::string bytes) {
  batch_.push_back({std::move(path), std::move(bytes)});
  if (batch_.size() >= kBatch) HandOver();
}

void BackgroundFileWriter::HandOver() {
  if (batch_.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    for (Job& job : batch_) jobs_.push_back(std::move(job));
  }
  batch_.clear();
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  handedOver_.notify_one();
}

void BackgroundFileWriter::Finish() {
  HandOver();
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  handedOver_.notify_one();
  thread_.join();
  // After the join no other thread reads the flag, and a later HandOver can start a new thread.
  finishing_ = false;
}

void BackgroundFileWriter::Run() {
  std::vector<Job> taken;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      handedOver_.wait(lock, [this] { return !jobs_.empty() || finishing_; });
      // Reached with jobs_ empty only when finishing_ is set, so queued files are written first.
      if (jobs_.empty()) return;
      taken.swap(jobs_);
    }
    for (const Job& job : taken) platform::OverwriteFile(job.path, job.bytes);
    taken.clear();
  }
}
