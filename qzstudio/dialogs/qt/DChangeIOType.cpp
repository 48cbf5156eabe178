/*
 * Lets the user pick a block's type code from a picture and hands the choice back through the
 * request. The picture control holds the current code and the dialog keeps no copy, so the setter
 * and getter only forward to it. Names and codes are converted by the shared IOType functions.
 */
#include "qzstudio/dialogs/qt/DChangeIOType.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "qzstudio/dialogs/IOTypeSelector.h"
#include "qzstudio/dialogs/qt/IOTypePicture.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogTable.h"

DChangeIOType::DChangeIOType(QWidget* parent)
    : kQC_DialogBase(320, parent), selector_(new IOTypePicture(this, kIdSelector)) {
  setFixedSize(300, 280);
  AddControl(434, MakeGroup(this, "@", QRect(8, 6, 284, 176)));
  selector_->setGeometry(18, 26, 264, 146);
  AddControl(kIdSelector, selector_);
  AddControl(439, MakeLabel(this, "@", QRect(12, 188, 276, 18)));
  AddControl(kIdDescription, MakeLabel(this, "", QRect(12, 208, 276, 18)));
  auto* cancel = new QPushButton("Cancel", this);
  auto* ok = new QPushButton("OK", this);
  cancel->setGeometry(104, 242, 90, 28);
  ok->setGeometry(202, 242, 90, 28);
  ok->setDefault(true);
  AddControl(2, cancel);
  AddControl(1, ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The picture reports its description text through this handler, which is in place before Run
  // sets the first type.
  selector_->SetDescriptionHandler([this](const char* text) { SetControlText(kIdDescription, text); });
}

void DChangeIOType::SetCurrentType(uint8_t code) { selector_->SetCurrentType(code); }

uint8_t DChangeIOType::GetCurrentType() const { return selector_->GetCurrentType(); }

int DChangeIOType::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(320);
  return 1;
}

int DChangeIOType::GetTypeName(uint8_t code, std::string& name) { return IOType_GetTypeName(code, name); }

uint8_t DChangeIOType::GetTypeCode(const char* name) { return IOType_GetTypeCode(name); }

// The request is changed only when the dialog ends with Accepted. After Cancel it still holds the
// type it came with, and the caller can tell the cases apart by the returned result.
int DChangeIOType::Run(QWidget* parent, IOTypeRequest& request) {
  DChangeIOType dialog(parent);
  dialog.SetCurrentType(request.type);
  const int result = ExecModal(dialog);
  if (result == QDialog::Accepted) request.type = dialog.GetCurrentType();
  return result;
}
