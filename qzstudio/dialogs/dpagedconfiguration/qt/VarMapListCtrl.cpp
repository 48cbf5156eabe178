/*
 * Gives cells one fixed colour pair, whatever their row or column.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/VarMapListCtrl.h"

int VarMapListCtrl::GetCellColors(int /*row*/, int /*column*/, platform::Color* background, platform::Color* text) {
  *background = 0x202020;
  *text = 0xFFF0F0;
  return 1;
}
