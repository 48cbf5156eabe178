/*
 * Collects a search text and two options, and keeps them in step with a stored history.
 * OnInitDialog loads the history into the controls; OnOK adds the text, rebuilds the options,
 * forms the request and saves before it closes the dialog. The Find button and the Enter key both
 * end in OnOK.
 */
#include "qzstudio/dialogs/qt/DFind.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/TextCodec.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

DFind::DFind(QWidget* parent) : kQC_DialogBase(55, parent), text_(new ide::kQC_ComboBox(this, kIdText)) {
  setObjectName("DFind");
  setWindowTitle("Dialog");
  setFixedSize(330, 150);
  AddControl(413, MakeGroup(this, "@", QRect(8, 6, 314, 106)));
  AddControl(409, MakeLabel(this, "@", QRect(18, 26, 294, 16)));
  text_->setEditable(true);
  // Qt would otherwise add typed text to the list by itself on Enter; here history_ decides which
  // texts are kept.
  text_->setInsertPolicy(QComboBox::NoInsert);
  text_->setGeometry(18, 44, 294, 24);
  AddControl(kIdText, text_);
  AddControl(kIdCaseSensitive, MakeCheckBox(this, "@TA@Case Sensitive", QRect(18, 80, 140, 20)));
  AddControl(kIdWholeWord, MakeCheckBox(this, "@TA@Whole word", QRect(168, 80, 140, 20)));
  AddControl(kIdFind, MakeButton(this, "@", QRect(156, 118, 80, 24), [this] { OnOK(); }));
  AddControl(2, MakeButton(this, "Cancel", QRect(242, 118, 80, 24), [this] { reject(); }));
}

int DFind::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(55);
  LoadFindHistory(history_);
  text_->clear();
  // The history holds its texts in code page 1252, so each one is converted to UTF-8 before Qt
  // reads it.
  for (int i = 0; i < history_.GetCount(); ++i)
    text_->addItem(QString::fromStdString(Cp1252ToUtf8(history_.GetEntryText(i))));
  SetCheck(kIdCaseSensitive, (history_.options & FindHistory::kCaseSensitive) != 0 ? 1 : 0);
  SetCheck(kIdWholeWord, (history_.options & FindHistory::kWholeWord) != 0 ? 1 : 0);
  FocusControl(kIdText);
  return 1;
}

void DFind::AddCurrentText() { AddSearchText(history_, GetControlTextCopy(kIdText).GetSafeString()); }

// The request is built from the options just stored in history_, so the search and the saved
// history agree. Cancel skips the save, so texts added during the run are not written by this
// dialog.
void DFind::OnOK() {
  AddCurrentText();
  history_.options = FindOptions(GetCheck(kIdCaseSensitive) != 0, GetCheck(kIdWholeWord) != 0);
  request_ = MakeFindRequest(GetControlTextCopy(kIdText).GetSafeString(), history_.options);
  SaveFindHistory(history_);
  accept();
}

bool DFind::event(QEvent* event) {
  if (event->type() == platform::PostedMessageEvent::EventType()) {
    // A control's notification adds the current text but leaves the dialog open.
    if (static_cast<platform::PostedMessageEvent*>(event)->message().message == USERMSG_CONTROL_NOTIFY)
      AddCurrentText();
    return true;
  }
  return kQC_DialogBase::event(event);
}

void DFind::keyPressEvent(QKeyEvent* event) {
  // No button is the default one: Enter is the dialog's OK wherever the focus is.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OnOK();
    return;
  }
  kQC_DialogBase::keyPressEvent(event);
}
