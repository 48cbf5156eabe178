// The variables page's grid: the IDE's grid showing the working variables list
// through VariableGridRows, with the list editors' choices of its columns.
#pragma once

#include "qzstudio/controls/grid/qt/CGridCtrl.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariableGridRows.h"

class VariableConfigGridControl : public CGridCtrl {
 public:
  VariableConfigGridControl(QWidget* parent, AliasVariableList& variables, const PLCWordTableManager* tables)
      : CGridCtrl(parent), rows_(*this, variables, tables) {}

  VariableGridRows& Rows() { return rows_; }
  void FillListItems(int32_t col, CInPlaceList& list) override;

 private:
  VariableGridRows rows_;
};
