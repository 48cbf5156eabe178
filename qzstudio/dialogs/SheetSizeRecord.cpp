/*
 * Stores a new current sheet size and notes whether it changed.
 */
#include "qzstudio/dialogs/SheetSizeRecord.h"

void SheetSizeRecord::Save(double x, double y) {
  const int16_t givenX = sizes[kSheetCurrentX];
  const int16_t givenY = sizes[kSheetCurrentY];
  SaveCurrentSheetSize(sizes, x, y);
  // An earlier true is never cleared here.
  if (sizes[kSheetCurrentX] != givenX || sizes[kSheetCurrentY] != givenY) modified = true;
}
