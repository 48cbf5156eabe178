/*
 * Shows build progress in a small window whose controls are themselves the store of the current
 * texts. SetProgress reads them back, lets the record change them and writes them all out again.
 * The button does not close the window but posts a request to the main frame, which owns that
 * decision.
 */
#include "qzstudio/dialogs/qt/DCompiling.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/TextCodec.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"

DCompiling::DCompiling(QWidget* parent) : kQC_DialogBase(42, parent) {
  setObjectName("DCompiling");
  setWindowTitle("@");
  setFixedSize(330, 150);
  auto* group = new QGroupBox("@TA@", this);
  group->setGeometry(8, 6, 314, 104);
  auto* heading = new QLabel("@TA@", group);
  heading->setGeometry(10, 20, 294, 16);
  auto* status = new QLabel(group);
  status->setGeometry(10, 40, 294, 54);
  status->setWordWrap(true);
  status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* button = new QPushButton("@TA@", this);
  button->setGeometry(122, 118, 86, 24);
  AddControl(kIdGroup, group);
  AddControl(kIdHeading, heading);
  AddControl(kIdStatus, status);
  AddControl(kIdButton, button);
  // Connected to the same reject that QDialog calls for Escape, so both take one path.
  connect(button, &QPushButton::clicked, this, &DCompiling::reject);
}

// The window stays until the frame destroys it: a window only hidden would be the one
// the next build finds, and it would show nothing.
void DCompiling::reject() { PostMessageToMainFrame(USERMSG_CLOSE_COMPILING_DIALOG, 0, 0); }

int DCompiling::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  return TranslateTexts(42);
}

// Starting from the shown texts lets a record that carries only some of them leave the others
// unchanged.
void DCompiling::SetProgress(const tagCOMPILINGPROGRESSION& record) {
  CompilingTexts texts = Texts();
  texts.Apply(record);
  // The caption bypasses SetControlText, so it is converted from code page 1252 here; Texts
  // converts it back the same way.
  setWindowTitle(QString::fromStdString(Cp1252ToUtf8(texts.caption)));
  SetControlText(kIdStatus, texts.status.c_str());
  SetControlText(kIdButton, texts.button.c_str());
  SetControlText(kIdGroup, texts.group.c_str());
  SetControlText(kIdHeading, texts.heading.c_str());
}

CompilingTexts DCompiling::Texts() const {
  CompilingTexts texts;
  texts.caption = Utf8ToCp1252(windowTitle().toStdString());
  GetControlText(kIdStatus, texts.status);
  GetControlText(kIdButton, texts.button);
  GetControlText(kIdGroup, texts.group);
  GetControlText(kIdHeading, texts.heading);
  return texts;
}
