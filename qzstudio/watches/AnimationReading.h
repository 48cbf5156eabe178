// One read of the animation packet, kept with the place each animated item takes in
// it. A watch of an item the sheet animates takes its value from here rather than
// from the watches packet, which the controller answered at another moment: the
// Watches pane and the sheet then show one reading, and a coil's row turns with its
// lamp.
#pragma once

#include <cstdint>
#include <vector>

#include "commons/vars/WatchManager.h"
#include "commons/vars/dynwatch.h"

class AnimationReading {
 public:
  // The packet read under the part's current table, and the places of the part's
  // entries (the caller holds the entries lock).
  void Take(const WatchManager& animation, std::vector<uint8_t> packet);
  // Where the packet holds the value the watch asks for: false when no animated item
  // asks the controller for that value.
  bool Find(const WatchEntry& watch, uint16_t& offset, uint8_t& bit) const;
  const std::vector<uint8_t>& Packet() const { return packet_; }

 private:
  struct Place {
    WatchTableRecord record;
    uint16_t offset;
    uint8_t bit;
  };
  std::vector<uint8_t> packet_;
  std::vector<Place> places_;
};
