/*
 * Lists the targets found in a folder and stores the chosen one in a selection record owned by the
 * caller. OnInitDialog fills the list and highlights the stored target; moving through the list
 * calls Highlight, which fetches the description. Only Select writes to the record, so Cancel
 * leaves it alone.
 */
#include "qzstudio/dialogs/qt/DChangeTarget.h"

#include <QFont>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

DChangeTarget::DChangeTarget(QWidget* parent) : kQC_DialogBase(40, parent), list_(new QListWidget(this)) {
  setObjectName("DChangeTarget");
  setWindowTitle("Select target");
  setFixedSize(420, 260);
  MakeGroup(this, " Destination Target ", QRect(8, 6, 160, 246));
  list_->setGeometry(16, 26, 144, 218);
  AddControl(kIdTargets, list_);
  auto* description = new QPlainTextEdit(this);
  description->setGeometry(176, 12, 236, 196);
  description->setReadOnly(true);
  AddControl(kIdDescription, description);
  AddControl(2, MakeButton(this, "Cancel", QRect(246, 220, 80, 24), [this] { reject(); }));
  QPushButton* select = MakeButton(this, "Select", QRect(332, 220, 80, 24), [this] { OnSelect(); });
  select->setDefault(true);
  AddControl(kIdSelect, select);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list has no current item, for instance after clear, and there is
    // nothing to describe.
    if (row >= 0) Highlight(row);
  });
}

int DChangeTarget::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  QFont bold("Arial");
  bold.setPixelSize(16);
  bold.setBold(true);
  GetControl(kIdDescription)->setFont(bold);
  list_->clear();
  if (selection_ == nullptr) return 1;
  targets_.Fill(selection_->targetsFolder.GetSafeString());
  for (int i = 0; i < targets_.GetCount(); ++i) list_->addItem(QString::fromLatin1(targets_.Row(i).shown.c_str()));
  const int row = targets_.InitialRow(selection_->targetName.GetSafeString());
  if (row >= 0) Highlight(row);
  return 1;
}

void DChangeTarget::Highlight(int row) {
  kQC_String directory;
  GetDirectory(kDirDataRoot, directory, 1);
  // Starts empty, so an old description does not remain if the hook writes nothing.
  char description[kTargetDescriptionSize] = "";
  TargetSelectionHook(directory.GetSafeString(), targets_.Row(row).shown.c_str(), description);
  SetControlText(kIdDescription, description);
  // Making a new row current emits currentRowChanged and so enters Highlight once more; that
  // second call finds the row already current and the signal is not repeated.
  list_->setCurrentRow(row);
}

void DChangeTarget::OnSelect() {
  const int row = list_->currentRow();
  // Stores the row's name and not its shown text; with no current row the stored name becomes
  // empty.
  if (selection_ != nullptr) selection_->targetName = row >= 0 ? targets_.Row(row).name.c_str() : "";
  accept();
}
