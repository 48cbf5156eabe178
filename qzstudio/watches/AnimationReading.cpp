/*
 * Matches watches to the places their values take in one animation packet. Take replaces packet
 * and places together, so what Find returns fits only the packet last taken.
 */
#include "qzstudio/watches/AnimationReading.h"

void AnimationReading::Take(const WatchManager& animation, std::vector<uint8_t> packet) {
  packet_ = std::move(packet);
  places_.clear();
  const WatchEntryList& entries = animation.GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    const WatchEntry& entry = *entries.Get(i);
    if (entry.tableIndex == 0) continue;  // not in the table the packet was read under
    places_.push_back({MakeWatchRecord(entry), entry.watchOffset, entry.watchBit});
  }
}

bool AnimationReading::Find(const WatchEntry& watch, uint16_t& offset, uint8_t& bit) const {
  const WatchTableRecord wanted = MakeWatchRecord(watch);
  for (const Place& place : places_) {
    // The first matching entry wins; with none, offset and bit stay untouched.
    if (!WatchRecordsReadAlike(place.record, wanted)) continue;
    offset = place.offset;
    bit = place.bit;
    return true;
  }
  return false;
}
