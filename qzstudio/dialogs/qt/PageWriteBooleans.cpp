/*
 * Lays out one controller word as an address, a decimal value and sixteen bit boxes, and keeps
 * value and boxes in step. A clicked box rewrites the value text; a changed value text arrives as
 * a posted message and sets the boxes. Write and Read parse the edits, then queue requests through
 * the base page, which later hands a read's answer to OnReadAnswer.
 */
#include "qzstudio/dialogs/qt/PageWriteBooleans.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

PageWriteBooleans::PageWriteBooleans() : RegisterPage(35, "R/W Word", {kIdRegisterWrite, kIdRead}) {
  AddControl(280, MakeGroup(this, " Data to write ", QRect(8, 6, 404, 190)));
  MakeLabel(this, "Address (Word Number)", QRect(20, 28, 150, 18));
  AddRegisterAddress(this, *this, kIdRegisterAddress, kIdRegisterSpin, QRect(20, 48, 90, 22), 0);
  MakeLabel(this, "Value", QRect(150, 28, 100, 18));
  auto* value = new ide::kQC_EditEx(this, kIdValue);
  value->setGeometry(150, 48, 90, 22);
  AddControl(kIdValue, value);
  MakeGroup(this, " Data ", QRect(16, 80, 388, 60));
  AddBitBoxes(this, *this, kRegisterMaskIds[0], 50, 110, true);
  // AddBitBoxes must have registered the boxes before GetControl can find them here. The signal is
  // clicked, which Qt does not emit for setChecked.
  for (const int id : kRegisterMaskIds[0]) {
    connect(static_cast<QCheckBox*>(GetControl(id)), &QCheckBox::clicked, this, [this] { OnBitClicked(); });
  }
  auto* write = new QPushButton("Write", this);
  auto* read = new QPushButton("Read", this);
  write->setGeometry(20, 154, 86, 26);
  read->setGeometry(112, 154, 86, 26);
  AddControl(kIdRegisterWrite, write);
  AddControl(kIdRead, read);
  connect(write, &QPushButton::clicked, this, [this] { OnWrite(); });
  connect(read, &QPushButton::clicked, this, [this] { OnRead(); });
  SetButtons(0);
}

int PageWriteBooleans::OnInitDialog() {
  RegisterPage::OnInitDialog();
  auto* value = static_cast<ide::kQC_EditEx*>(GetControl(kIdValue));
  value->SetAllowedChars("0123456789");
  // Six digits can still exceed a 16-bit word, so the range check stays with ReadRegisterValue.
  value->setMaxLength(6);
  SetControlText(kIdValue, "0");
  return 1;
}

void PageWriteBooleans::OnWrite() {
  uint16_t address = 0;
  uint16_t value = 0;
  // A refused address ends the test before the value is parsed, so one click shows at most one
  // refusal box.
  if (!ReadRegisterAddress(*this, kIdRegisterAddress, address) || !ReadRegisterValue(*this, kIdValue, value)) return;
  Queue(RegisterRequest_WriteWord(address, value));
  // Queued after the write, so that the answer puts the word read back into the value edit.
  Queue(RegisterRequest_Read(address));
}

void PageWriteBooleans::OnRead() {
  uint16_t address = 0;
  if (!ReadRegisterAddress(*this, kIdRegisterAddress, address)) return;
  Queue(RegisterRequest_Read(address));
}

void PageWriteBooleans::OnBitClicked() {
  SetControlText(kIdValue, std::to_string(ReadBitBoxes(*this, kRegisterMaskIds[0])).c_str());
}

void PageWriteBooleans::OnReadAnswer(const RegisterWriteRequest& reply) {
  SetControlText(kIdValue, std::to_string(reply.data[0]).c_str());
}

void PageWriteBooleans::OnMessage(const platform::PostedMessage& message) {
  if (message.message != USERMSG_EDIT_CHANGED || message.wParam != kIdValue) return;
  std::string text;
  GetControlText(kIdValue, text);
  SetBitBoxes(*this, kRegisterMaskIds[0], RegisterValue_Boxes(text.substr(0, 15)));
}
