/*
 * Reads an address and a grid of masked words from the controls and queues them as one register
 * write with sink_ as the requester. The Write button is disabled from that moment until the sink
 * delivers USERMSG_CONTROL_NOTIFY, which keeps a second request from being started with it
 * meanwhile.
 */
#include "qzstudio/dialogs/qt/DWriteRegisters.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "qzstudio/core/RegisterWriteRequest.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/dialogs/qt/RegisterControls.h"

DWriteRegisters::DWriteRegisters(QWidget* parent) : kQC_DialogBase(33, parent), sink_(this) {
  setWindowTitle("Write Registers");
  setFixedSize(502, 282);
  AddControl(280, MakeGroup(this, " Data to write ", QRect(8, 6, 486, 230)));
  MakeLabel(this, "Address (Word Number)", QRect(20, 28, 150, 18));
  AddRegisterAddress(this, *this, kIdRegisterAddress, kIdRegisterSpin, QRect(20, 48, 90, 22), 0);
  AddMaskGrid(this, *this, 16, 76);
  auto* write = new QPushButton("Write", this);
  write->setGeometry(160, 46, 86, 26);
  AddControl(kIdRegisterWrite, write);
  auto* close = new QPushButton("Close", this);
  close->setGeometry(404, 246, 90, 28);
  AddControl(1, close);
  connect(write, &QPushButton::clicked, this, [this] { OnWrite(); });
  connect(close, &QPushButton::clicked, this, [this] { accept(); });
}

// Members are destroyed after this body, so the sink is taken off the write list while it still
// exists; a pending request would otherwise point to a dead object.
DWriteRegisters::~DWriteRegisters() { GetRegisterWriteList().RemoveRequester(&sink_); }

int DWriteRegisters::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  return 1;
}

void DWriteRegisters::OnWrite() {
  const auto request = ReadMaskRequest(*this);
  // Without a readable request nothing is queued, and Write stays enabled, as no answer would come
  // to enable it again.
  if (!request) return;
  QueueRegisterRequest(*request, &sink_);
  EnableControl(kIdRegisterWrite, 0);
}

void DWriteRegisters::accept() { NotifyParent(); }

bool DWriteRegisters::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_DialogBase::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_CONTROL_NOTIFY) EnableControl(kIdRegisterWrite, 1);
  return true;
}
