// Feeds a Qt scroll bar from scroll settings in the system's terms, so that every
// control keeps its ranges as the system computes them and shows them the same way.
#pragma once

#include "qzstudio/controls/ScrollBarRange.h"

class QScrollBar;

// The bar's range becomes min .. max - (page - 1) (at least min), its page step the
// page, and it is enabled or disabled as the settings say. The position is not set.
void SetWindowsRange(QScrollBar* bar, const ScrollBarRange& range);
