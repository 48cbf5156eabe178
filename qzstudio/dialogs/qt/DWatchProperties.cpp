/*
 * Edits one watch's enabled state and comment. Run copies the watch into the dialog, OnInitDialog
 * fills the controls from that copy, accept reads them back into it, and Run copies it out only
 * when the answer is Accepted, so Cancel leaves the caller's watch alone.
 */
#include "qzstudio/dialogs/qt/DWatchProperties.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogTable.h"

DWatchProperties::DWatchProperties(QWidget* parent) : kQC_DialogBase(32, parent) {
  setWindowTitle("Watch properties");
  setFixedSize(340, 140);
  AddControl(831, MakeGroup(this, " Properties ", QRect(8, 6, 324, 90)));
  auto* enable = new QCheckBox("Enable", this);
  enable->setGeometry(20, 26, 200, 20);
  AddControl(kIdEnable, enable);
  AddControl(828, MakeLabel(this, "Comment", QRect(20, 56, 70, 20)));
  auto* comment = new ide::kQC_EditEx(this, kIdComment);
  comment->setGeometry(90, 54, 230, 22);
  AddControl(kIdComment, comment);
  auto* cancel = new QPushButton("Cancel", this);
  auto* ok = new QPushButton("OK", this);
  cancel->setGeometry(146, 104, 90, 28);
  ok->setGeometry(242, 104, 90, 28);
  ok->setDefault(true);
  AddControl(2, cancel);
  AddControl(1, ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int DWatchProperties::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  auto* comment = static_cast<ide::kQC_EditEx*>(GetControl(kIdComment));
  // The edit takes 127 + 1 = 128 characters, one more than is kept; accept drops the last.
  comment->setMaxLength(kCommentLength + 1);
  comment->SetCharacterFilter(0);
  SetCheck(kIdEnable, entry_.kind != 0 ? 1 : 0);
  SetControlText(kIdComment, entry_.description.GetSafeString());
  return 1;
}

void DWatchProperties::accept() {
  // The kind is reduced to 1 or 0, so any other non-zero value is lost on OK.
  entry_.kind = GetCheck(kIdEnable) == 1 ? 1 : 0;
  std::string comment;
  GetControlText(kIdComment, comment);
  if (comment.size() > kCommentLength) comment.resize(kCommentLength);
  entry_.description = comment.c_str();
  // The base call ends the run, so the entry has to be complete before it.
  kQC_DialogBase::accept();
}

int DWatchProperties::Run(QWidget* parent, WatchEntry& entry) {
  DWatchProperties dialog(parent);
  dialog.Entry().Copy(entry);
  const int result = ExecModal(dialog);
  if (result == QDialog::Accepted) entry.Copy(dialog.Entry());
  return result;
}
