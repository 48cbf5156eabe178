/*
 * Shows the project variables as rows of a list and lets the user pick one as a reference. The
 * variables and the reference buffer are lent through setters before the dialog runs, since
 * OnInitDialog fills the list and looks up the current reference there. OnSelect writes the choice
 * into the same buffer and accepts.
 */
#include "qzstudio/dialogs/qt/kQC_DResourceBrowse.h"

#include <QPushButton>
#include <cstring>
#include <string>

#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/dialogs/ResourceRows.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

kQC_DResourceBrowse::kQC_DResourceBrowse(QWidget* parent)
    : kQC_DialogBase(213, parent), list_(new kQC_ListCtrl(this, kIdList)) {
  setObjectName("kQC_DResourceBrowse");
  setWindowTitle("Resource browse");
  setFixedSize(640, 360);
  list_->setGeometry(8, 8, 624, 310);
  AddControl(kIdList, list_);
  AddControl(2, MakeButton(this, "Cancel", QRect(466, 328, 80, 24), [this] { reject(); }));
  QPushButton* select = MakeButton(this, "Select", QRect(552, 328, 80, 24), [this] { OnSelect(); });
  select->setDefault(true);
  AddControl(kIdSelect, select);
}

int kQC_DResourceBrowse::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  list_->ResetAll();
  list_->setColumnCount(kResourceColumnCount);
  QStringList titles;
  for (const ResourceColumn& column : kResourceColumns) titles << column.title;
  list_->setHeaderLabels(titles);
  for (int i = 0; i < kResourceColumnCount; ++i) list_->setColumnWidth(i, kResourceColumns[i].width);
  if (variables_ != nullptr) {
    const std::vector<ResourceRow> rows = MakeResourceRows(*variables_);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      for (int column = 0; column < kResourceColumnCount; ++column)
        list_->SetCellText(row, column, rows[row][column].c_str(), row);
    }
  }
  if (reference_ != nullptr) {
    const int row = list_->FindRowByText(0, reference_);
    if (row >= 0) list_->SelectRow(row);
  }
  list_->setFocus();
  return 1;
}

void kQC_DResourceBrowse::OnSelect() {
  const int row = list_->GetSelectedRow();
  // Without a selected row or a buffer nothing is copied, yet the dialog still ends with OK, so
  // the caller finds the old reference.
  if (reference_ != nullptr && row >= 0) {
    const std::string chosen = ChosenReference(list_->GetCellText(row, 0));
    // The extra byte copies the terminator: 31 characters plus the zero fill a 32-byte buffer
    // exactly, so the length limit and the buffer size belong together.
    std::memcpy(reference_, chosen.c_str(), chosen.size() + 1);
  }
  accept();
}
