/*
 * Builds a page with an address edit and the four-word mask grid, and turns its fields into one
 * masked write request when Write is clicked.
 */
#include "qzstudio/dialogs/qt/PageWritemask.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/dialogs/qt/RegisterControls.h"

PageWritemask::PageWritemask() : RegisterPage(34, "Write Mask", {kIdRegisterWrite}) {
  AddControl(280, MakeGroup(this, " Data to write ", QRect(8, 6, 486, 230)));
  MakeLabel(this, "Address (Word Number)", QRect(20, 28, 150, 18));
  AddRegisterAddress(this, *this, kIdRegisterAddress, kIdRegisterSpin, QRect(20, 48, 90, 22), 6);
  AddMaskGrid(this, *this, 16, 76);
  auto* write = new QPushButton("Write", this);
  write->setGeometry(160, 46, 86, 26);
  AddControl(kIdRegisterWrite, write);
  connect(write, &QPushButton::clicked, this, [this] { OnWrite(); });
  SetButtons(0);
}

void PageWritemask::OnWrite() {
  // No value means a refusal was already shown, so nothing is queued. Queueing here goes past
  // Queue, so the buttons keep their state.
  if (const auto request = ReadMaskRequest(*this)) QueueRegisterRequest(*request, Requester());
}
