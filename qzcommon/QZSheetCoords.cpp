/*
 * Formats a coordinate pair as text; after a direct write to x or y, call UpdateText to refresh
 * it.
 */
#include "qzcommon/QZSheetCoords.h"

#include "platform/Format.h"

QZSheetCoords::QZSheetCoords() : x(0), y(0), text{} {}

void QZSheetCoords::Set(uint16_t new_x, uint16_t new_y) {
  x = new_x;
  y = new_y;
  UpdateText();
}

void QZSheetCoords::UpdateText() { platform::FormatTo(text, sizeof text, "%d,%d", x, y); }
