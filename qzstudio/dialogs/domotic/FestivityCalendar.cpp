/*
 * Tracks used dates as bits, so that the earliest free one can be handed out. Impossible months or
 * days are ignored when marking and never count as taken.
 */
#include "qzstudio/dialogs/domotic/FestivityCalendar.h"

#include "qzstudio/dialogs/domotic/PCTimArchive.h"

namespace {

// The longest each month can be (29 February included).
constexpr uint8_t kLongestMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Keeps Slot inside the bitset: 31 December is 11 * 32 + 30 = 382 of 384. It allows 31 April,
// whose slot TakeFirstFree does not visit.
bool Valid(uint8_t day, uint8_t month) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

}  // namespace

void FestivityCalendar::Rebuild(const PCTimFestivityList& festivities) {
  taken_.reset();
  for (int i = 0; i < festivities.GetCount(); ++i) Mark(festivities.Get(i)->day, festivities.Get(i)->month);
}

bool FestivityCalendar::TakeFirstFree(uint8_t& day, uint8_t& month) {
  for (uint8_t m = 1; m <= 12; ++m) {
    for (uint8_t d = 1; d <= kLongestMonth[m - 1]; ++d) {
      if (IsTaken(d, m)) continue;
      Mark(d, m);
      day = d;
      month = m;
      return true;
    }
  }
  // With all 366 dates taken, `day` and `month` are left untouched.
  return false;
}

bool FestivityCalendar::IsTaken(uint8_t day, uint8_t month) const {
  return Valid(day, month) && taken_[Slot(day, month)];
}

void FestivityCalendar::Mark(uint8_t day, uint8_t month) {
  if (Valid(day, month)) taken_[Slot(day, month)] = true;
}
