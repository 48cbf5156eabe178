// What the page properties sheet edits: a sheet's size between the smallest size
// that keeps its content and the largest one, laid out as the first six values of
// the sheet-setup record (EnvironmentCopies.h), and whether OK changed it.
#pragma once

#include <cstdint>

#include "qzstudio/dialogs/EnvironmentCopies.h"

inline constexpr int kSheetSizeCount = kSheetCurrentY + 1;

struct SheetSizeRecord {
  // In use X and Y (the opener gives 400 for an empty sheet), largest X and Y
  // (20000), current X and Y.
  int16_t sizes[kSheetSizeCount] = {kSheetSizeSmallest, kSheetSizeSmallest, kSheetSizeLargest,
                                    kSheetSizeLargest,  kSheetSizeSmallest, kSheetSizeSmallest};
  bool modified = false;

  // The page's save: the spin values clamped as the current size; modified when
  // either size now differs from the one the record held.
  void Save(double x, double y);
};
