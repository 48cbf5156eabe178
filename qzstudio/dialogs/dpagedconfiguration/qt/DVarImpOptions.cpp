/*
 * Two small modal questions asked during a variables import, both laid out by BuildChoice and
 * differing in their texts, radios and results. OnInitDialog preselects a radio, and accept turns
 * the chosen one into option_. As only accept writes option_, a cancelled dialog still reports its
 * initial value, so the caller must look at the dialog result first.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/DVarImpOptions.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A group of texts and radios over OK and Cancel; the controls take their ids.
QGroupBox* BuildChoice(kQC_DialogBase& dialog, int groupId, std::initializer_list<std::pair<int, bool>> controls) {
  auto* layout = new QVBoxLayout(&dialog);
  auto* group = new QGroupBox("@TA@", &dialog);
  auto* inner = new QVBoxLayout(group);
  dialog.AddControl(groupId, group);
  for (const auto& [id, radio] : controls) {
    // The cast gives both branches of the conditional a common type, which two unrelated widget
    // pointers lack.
    QWidget* control = radio ? static_cast<QWidget*>(new QRadioButton("@", group)) : new QLabel("@", group);
    inner->addWidget(control);
    dialog.AddControl(id, control);
  }
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  dialog.AddControl(1, buttons->button(QDialogButtonBox::Ok));
  dialog.AddControl(2, buttons->button(QDialogButtonBox::Cancel));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return group;
}

}  // namespace

DVarImpOptions::DVarImpOptions(QWidget* parent) : kQC_DialogBase(67, parent) {
  BuildChoice(*this, 617, {{616, true}, {618, true}});
}

int DVarImpOptions::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(67);
  SetCheck(618, 1);
  return 1;
}

void DVarImpOptions::accept() {
  // The index counts from radio 616: that radio gives 0 and so option 1, while the preselected 618
  // gives 1 and so option 2.
  option_ = GetRadioIndex(616) == 1 ? 2 : 1;
  kQC_DialogBase::accept();
}

DVarImpDup::DVarImpDup(QWidget* parent) : kQC_DialogBase(68, parent) {
  BuildChoice(*this, 620, {{621, false}, {622, true}, {623, true}});
}

int DVarImpDup::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(68);
  SetCheck(622, 1);
  return 1;
}

void DVarImpDup::accept() {
  // Here the index is the option itself: 622 gives 0, 623 gives 1.
  option_ = GetRadioIndex(622) == 1 ? 1 : 0;
  kQC_DialogBase::accept();
}
