/*
 * While the ring fills, calls are appended and next_ stays 0; once it is full, each call
 * overwrites the oldest, which next_ points at, and Recent() unrolls the ring from there.
 */
#include "plcsim/CallLog.h"

namespace plcsim {

void CallLog::SetSize(size_t size) {
  std::vector<BiosCallRecord> recent = Recent();
  if (recent.size() > size) recent.erase(recent.begin(), recent.end() - static_cast<std::ptrdiff_t>(size));
  ring_ = std::move(recent);
  ring_.shrink_to_fit();
  size_ = size;
  // Recent() put the oldest call first, so index 0 is the next to overwrite.
  next_ = 0;
}

void CallLog::Add(const BiosCallRecord& call) {
  ++counts_[call.function];
  if (size_ == 0) return;
  if (ring_.size() < size_) {
    ring_.push_back(call);
    return;
  }
  ring_[next_] = call;
  next_ = (next_ + 1) % size_;
}

std::vector<BiosCallRecord> CallLog::Recent() const {
  std::vector<BiosCallRecord> recent(ring_.begin() + static_cast<std::ptrdiff_t>(next_), ring_.end());
  recent.insert(recent.end(), ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(next_));
  return recent;
}

void CallLog::Clear() {
  ring_.clear();
  next_ = 0;
  counts_ = {};
}

}  // namespace plcsim
