// The list of the places that use an address: the IDE's list control with every cell
// light on dark.
#pragma once

#include "qzstudio/controls/qt/kQC_ListCtrl.h"

class VarMapListCtrl : public kQC_ListCtrl {
 public:
  VarMapListCtrl(QWidget* parent, int id) : kQC_ListCtrl(parent, id) {}
  int GetCellColors(int row, int column, platform::Color* background, platform::Color* text) override;
};
