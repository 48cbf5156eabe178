/*
 * Builds the page and turns its buttons into queued register requests. Set and Reset queue a bit
 * write followed by a read of the same word; Read queues the read alone. The value field is filled
 * only from the answer to a read, in OnReadAnswer, so it shows what the controller reports and not
 * what was asked for.
 */
#include "qzstudio/dialogs/qt/PageWriteBit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/dialogs/qt/RegisterControls.h"

PageWriteBit::PageWriteBit() : RegisterPage(36, "R/W Bit", {kIdRead, kIdSet, kIdReset}) {
  AddControl(280, MakeGroup(this, " Data to read/write ", QRect(8, 6, 404, 150)));
  MakeLabel(this, "Address (Word Number)", QRect(20, 28, 150, 18));
  AddRegisterAddress(this, *this, kIdAddress, kIdSpin, QRect(20, 48, 90, 22), 0);
  MakeLabel(this, "Bit Number", QRect(150, 28, 100, 18));
  auto* bit = new ide::kQC_ComboBox(this, kIdBit);
  bit->setGeometry(150, 48, 70, 22);
  // Text and item data are both the bit number, 0 to 15.
  for (uint32_t i = 0; i < 16; ++i) bit->AddItem(std::to_string(i).c_str(), i);
  AddControl(kIdBit, bit);
  const struct {
    int id;
    const char* text;
    int x;
  } buttons[] = {{kIdSet, "Set (1)", 20}, {kIdReset, "Reset (0)", 112}, {kIdRead, "Read", 204}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.text, this);
    button->setGeometry(b.x, 90, 86, 26);
    AddControl(b.id, button);
  }
  MakeLabel(this, " -----> ", QRect(296, 94, 50, 18));
  MakeLabel(this, "Current Value", QRect(324, 72, 86, 18));
  auto* value = new ide::kQC_EditEx(this, kIdValue);
  value->setGeometry(346, 92, 50, 22);
  value->SetReadOnly(1);
  AddControl(kIdValue, value);
  // GetControl finds the buttons by id, so these connections must follow the AddControl calls
  // above.
  connect(static_cast<QPushButton*>(GetControl(kIdSet)), &QPushButton::clicked, this, [this] { OnSet(true); });
  connect(static_cast<QPushButton*>(GetControl(kIdReset)), &QPushButton::clicked, this, [this] { OnSet(false); });
  connect(static_cast<QPushButton*>(GetControl(kIdRead)), &QPushButton::clicked, this, [this] { OnRead(); });
  SetButtons(0);
}

int PageWriteBit::OnInitDialog() {
  RegisterPage::OnInitDialog();
  SetComboSelection(kIdBit, 0);
  return 1;
}

// The mask keeps the shift count within a 16-bit word whatever the combo returns; -1 would become
// 15.
int PageWriteBit::Bit() const { return GetComboSelection(kIdBit) & 15; }

void PageWriteBit::OnSet(bool set) {
  uint16_t address = 0;
  // Without a readable address nothing is queued.
  if (!ReadRegisterAddress(*this, kIdAddress, address)) return;
  Queue(RegisterRequest_WriteBit(address, Bit(), set));
  // Queued after the write so that the field shows the word as it is afterwards.
  Queue(RegisterRequest_Read(address));
}

void PageWriteBit::OnRead() {
  uint16_t address = 0;
  if (!ReadRegisterAddress(*this, kIdAddress, address)) return;
  Queue(RegisterRequest_Read(address));
}

// The answer carries the whole word, and the bit is picked by the combo's selection at this
// moment. For the word 0x0005, bit 2 gives (5 >> 2) & 1 = 1 and shows "1", while bit 1 shows "0".
void PageWriteBit::OnReadAnswer(const RegisterWriteRequest& reply) {
  SetControlText(kIdValue, ((reply.data[0] >> Bit()) & 1) != 0 ? "1" : "0");
}
