// Whole files written on one background thread while the caller goes on: each file
// handed over is written over what its path held (platform::OverwriteFile), in the
// order handed over. Files go to the thread in batches, so that it wakes rarely; it
// starts with the first batch and ends at Finish, when every file is written and
// closed. A file that cannot be written is left out.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BackgroundFileWriter {
 public:
  BackgroundFileWriter() = default;
  ~BackgroundFileWriter() { Finish(); }
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // Takes the path and the bytes over; the writer owns them from here on.
  void Write(std::string path, std::string bytes);
  // Waits until every file handed over is written and closed.
  void Finish();

 private:
  static constexpr std::size_t kBatch = 32;
  struct Job {
    std::string path;
    std::string bytes;
  };
  void HandOver();
  void Run();

  std::vector<Job> batch_;  // the caller's, not yet handed over
  std::mutex mutex_;
  std::condition_variable handedOver_;
  std::vector<Job> jobs_;  // handed over, not yet taken by the thread
  bool finishing_ = false;
  std::thread thread_;
};
