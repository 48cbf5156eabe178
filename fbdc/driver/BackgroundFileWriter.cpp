/*
 * Caller and thread pass batches in a ring: filling_ moves to jobs_, the thread writes what it
 * takes from there, and the emptied batch returns through spare_ to become filling_ again. The
 * caller alone touches filling_, the held view and thread_, so gathering needs no lock; jobs_ and
 * spare_ change hands under mutex_.
 */
#include "fbdc/driver/BackgroundFileWriter.h"

#include <system_error>
#include <utility>

#include "platform/File.h"

void BackgroundFileWriter::Batch::WriteAll() const {
  std::size_t path = 0;
  std::size_t start = 0;
  // Each file stores only where its path and bytes end, and the previous ends are its starts: path
  // ends 3 and 6 in "a.cb.c" give "a.c" and "b.c". A held file adds no copied bytes.
  for (const File& file : files) {
    const std::string_view copied = std::string_view(bytes).substr(start, file.bytesEnd - start);
    platform::OverwriteFile(paths.substr(path, file.pathEnd - path), file.held.empty() ? copied : file.held);
    path = file.pathEnd;
    start = file.bytesEnd;
  }
  for (const auto& [wholePath, wholeBytes] : whole) platform::OverwriteFile(wholePath, *wholeBytes);
}

void BackgroundFileWriter::Batch::Clear() {
  paths.clear();
  bytes.clear();
  files.clear();
  owners.clear();
  whole.clear();
}

void BackgroundFileWriter::Open(std::string_view path) {
  // Closing comes first, because Close takes the end of paths as the old file's path end and may
  // replace filling_.
  Close();
  filling_.paths += path;
  fileStart_ = filling_.bytes.size();
  open_ = true;
}

void BackgroundFileWriter::CopyHeld() {
  filling_.bytes += held_;
  held_ = {};
}

void BackgroundFileWriter::Append(std::string_view bytes) {
  if (!open_) return;
  CopyHeld();
  filling_.bytes += bytes;
}

void BackgroundFileWriter::Append(std::string_view bytes, const std::shared_ptr<char[]>& owner) {
  if (!open_) return;
  if (!held_.empty() && heldOwner_ == owner.get() && held_.data() + held_.size() == bytes.data()) {
    held_ = {held_.data(), held_.size() + bytes.size()};
    return;
  }
  // Only one unbroken range can be held. For anything else the copying Append first moves the held
  // bytes over, which keeps their order.
  if (!held_.empty() || filling_.bytes.size() != fileStart_) return Append(bytes);
  held_ = bytes;
  heldOwner_ = owner.get();
  if (filling_.owners.empty() || filling_.owners.back() != owner) filling_.owners.push_back(owner);
}

void BackgroundFileWriter::Close() {
  if (!open_) return;
  open_ = false;
  filling_.files.push_back({filling_.paths.size(), filling_.bytes.size(), held_});
  held_ = {};
  if (filling_.files.size() >= kBatchFiles) HandOver();
}

void BackgroundFileWriter::Write(std::string path, std::shared_ptr<const std::string> bytes) {
  Close();
  filling_.whole.emplace_back(std::move(path), std::move(bytes));
  HandOver();
}

void BackgroundFileWriter::HandOver() {
  if (filling_.files.empty() && filling_.whole.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(filling_));
    // A moved-from batch has unspecified contents, so it is replaced before refilling.
    filling_ = Batch{};
    if (!spare_.empty()) {
      filling_ = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (thread_.joinable() || StartThread()) {
    handedOver_.notify_one();
    return;
  }
  std::vector<Batch> taken;  // no thread to be had: the caller writes them
  {
    const std::lock_guard lock(mutex_);
    taken.swap(jobs_);
  }
  WriteTaken(taken);
}

bool BackgroundFileWriter::StartThread() {
  try {
    thread_ = std::thread([this] { Run(); });
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

void BackgroundFileWriter::WriteTaken(std::vector<Batch>& taken) {
  for (Batch& batch : taken) {
    // Files are written outside the lock, so the caller can queue more meanwhile; clearing then
    // drops the shared buffers.
    batch.WriteAll();
    batch.Clear();
  }
  const std::lock_guard lock(mutex_);
  for (Batch& batch : taken) spare_.push_back(std::move(batch));
  taken.clear();
}

void BackgroundFileWriter::Finish() {
  Close();
  HandOver();
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    // Set under the lock, so the thread cannot miss it between testing its condition and sleeping.
    finishing_ = true;
  }
  handedOver_.notify_one();
  thread_.join();
  // Reset after the join, or a thread started by a later batch would end as soon as its queue was
  // empty.
  finishing_ = false;
}

void BackgroundFileWriter::Run() {
  std::vector<Batch> taken;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      handedOver_.wait(lock, [this] { return !jobs_.empty() || finishing_; });
      // Jobs are tested rather than finishing_, so batches still queued at Finish are written
      // before the thread ends.
      if (jobs_.empty()) return;
      taken.swap(jobs_);
    }
    WriteTaken(taken);
  }
}
