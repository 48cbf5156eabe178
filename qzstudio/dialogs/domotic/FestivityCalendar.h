// The dates the festivities page has given out: 12 months of 32 day slots. The
// first free date skips the days a month cannot have (30 February, 31 April, ...);
// 29 February is given, as every fourth year has it.
#pragma once

#include <bitset>
#include <cstdint>

class PCTimFestivityList;

class FestivityCalendar {
 public:
  // Clears every slot and marks the date of each dated festivity.
  void Rebuild(const PCTimFestivityList& festivities);
  // Marks and answers the first free date from 1 January on; false when none is left.
  bool TakeFirstFree(uint8_t& day, uint8_t& month);
  bool IsTaken(uint8_t day, uint8_t month) const;
  void Mark(uint8_t day, uint8_t month);

 private:
  static int Slot(uint8_t day, uint8_t month) { return (month - 1) * 32 + (day - 1); }
  std::bitset<12 * 32> taken_;
};
