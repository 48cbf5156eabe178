/*
 * Converts a range whose maximum includes the page into the positions a Qt scroll bar can reach.
 */
#include "qzstudio/controls/qt/WindowsScrollRange.h"

#include <QScrollBar>
#include <algorithm>

void SetWindowsRange(QScrollBar* bar, const ScrollBarRange& range) {
  // A maximum of 99 with a page of 10 gives 90 as the last position; a page of 0 takes nothing
  // off.
  const int32_t last = range.max - std::max(range.page - 1, 0);
  bar->setRange(range.min, std::max(range.min, last));
  bar->setPageStep(range.page);
  bar->setEnabled(range.enabled);
}
