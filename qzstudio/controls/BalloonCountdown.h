// The countdown that closes balloon tips: one list for all balloons, in the order
// they were shown, each entry starting at 50 ticks (a tick is one pass, about
// 100 ms). A pass counts the entries down in order and ends at the first that
// reaches 0: that entry leaves the list and its balloon expires, so at most one
// balloon expires a pass and the entries behind it wait for the next.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

template <class Balloon>
class BalloonCountdown {
 public:
  static constexpr int32_t kTicks = 50;

  void Add(const Balloon& balloon) { entries_.push_back(Entry{balloon, kTicks}); }
  // A balloon closed otherwise leaves at once.
  void Remove(const Balloon& balloon) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&balloon](const Entry& entry) { return entry.balloon == balloon; }),
                   entries_.end());
  }
  bool IsEmpty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

  // One pass; the balloon that expired, if one did.
  std::optional<Balloon> Pass() {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (--entry->ticks > 0) continue;
      Balloon expired = entry->balloon;
      entries_.erase(entry);
      return expired;
    }
    return std::nullopt;
  }

 private:
  struct Entry {
    Balloon balloon;
    int32_t ticks;
  };
  std::vector<Entry> entries_;
};
