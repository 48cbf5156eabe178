/*
 * Shows one bit of a controller word and forces it on or off by exchanging messages with the
 * live-control thread. OnInitDialog subscribes and asks for the bit; the reply is announced by a
 * posted message that event passes to OnDispatcherNotify, which checks the matching radio button.
 * Apply sends a write, and its confirmed reply starts another read, so the radio buttons follow
 * the controller and not just the click. Run has to set the word and bit first, since the opening
 * request already uses them.
 */
#include "qzstudio/dialogs/qt/DChangeIOStatus.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "commons/os/dispatcher.h"
#include "platform/Format.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/dialogs/OnlineValues.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/threads/LiveControlRequests.h"

DChangeIOStatus::DChangeIOStatus(QWidget* parent)
    : kQC_DialogBase(319, parent), subscription_(this, SUBSCRIBER_FORCE_IO_DIALOG) {
  setFixedSize(300, 210);
  AddControl(636, MakeGroup(this, "@", QRect(8, 6, 284, 56)));
  auto* wordAndBit = new ide::kQC_EditEx(this, kIdWordAndBit);
  wordAndBit->setGeometry(20, 28, 260, 22);
  AddControl(kIdWordAndBit, wordAndBit);
  AddControl(633, MakeGroup(this, "@", QRect(8, 68, 284, 90)));
  auto* set = new QRadioButton("@", this);
  auto* reset = new QRadioButton("@", this);
  set->setGeometry(20, 92, 260, 22);
  reset->setGeometry(20, 122, 260, 22);
  AddControl(kIdSet, set);
  AddControl(kIdReset, reset);
  auto* apply = new QPushButton("@Apply", this);
  auto* close = new QPushButton("Close", this);
  apply->setGeometry(104, 172, 90, 28);
  close->setGeometry(202, 172, 90, 28);
  // Enter pressed outside the buttons closes the dialog and does not write the bit.
  close->setDefault(true);
  AddControl(kIdApply, apply);
  AddControl(kIdClose, close);
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

DChangeIOStatus::~DChangeIOStatus() = default;

int DChangeIOStatus::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  // Comes before RequestState below, so that a subscriber is in place when the reply arrives.
  subscription_.Subscribe();
  TranslateTexts(319);
  auto* wordAndBit = static_cast<ide::kQC_EditEx*>(GetControl(kIdWordAndBit));
  wordAndBit->SetReadOnly(1);
  wordAndBit->SetColors(0xFFF000, 0x000000);
  SetControlText(kIdWordAndBit, platform::Format("Word %d, Bit %d", word_, bit_).c_str());
  RequestState();
  return 1;
}

void DChangeIOStatus::RequestState() {
  EnableControl(kIdApply, 1);
  EnableControl(kIdClose, 1);
  LiveControl_ReadBit(SUBSCRIBER_FORCE_IO_DIALOG, word_, bit_);
}

void DChangeIOStatus::OnApply() {
  EnableControl(kIdApply, 1);
  EnableControl(kIdClose, 1);
  // Sends 1 when Set is checked and 0 otherwise.
  LiveControl_WriteBit(SUBSCRIBER_FORCE_IO_DIALOG, word_, bit_, GetCheck(kIdSet) == 1 ? 1 : 0);
}

void DChangeIOStatus::OnDispatcherNotify() {
  DispatcherReply reply;
  if (!subscription_.Take(reply)) return;
  // A reply carries its request's code plus kLiveControlReplyOffset, which is how read and write
  // replies are told apart.
  if (reply.code == REQ_LIVECONTROLMSG_READ_BIT + kLiveControlReplyOffset) {
    bool set = false;
    // A reply that yields no bit leaves the radio buttons as they were.
    if (IOStatus_ReplyBit(reply.data.data(), reply.data.size(), set) == 1) SetCheck(set ? kIdSet : kIdReset, 1);
  } else if (reply.code == REQ_LIVECONTROLMSG_WRITE_BIT + kLiveControlReplyOffset) {
    if (OnlineReply_Done(reply.data.data(), reply.data.size())) RequestState();
  }
}

// QDialog's accept and reject both end in done, so either way of closing drops the subscription
// before the base class finishes.
void DChangeIOStatus::done(int result) {
  subscription_.Unsubscribe();
  kQC_DialogBase::done(result);
}

// Posted messages are consumed here even when they are not dispatcher notifications; other events
// go to the base class.
bool DChangeIOStatus::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_DialogBase::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_DISPATCHER_NOTIFY) OnDispatcherNotify();
  return true;
}

int DChangeIOStatus::Run(QWidget* parent, IOStatusRequest& request) {
  DChangeIOStatus dialog(parent);
  dialog.SetWordNumber(request.word);
  dialog.SetBitNumber(request.bit);
  return ExecModal(dialog);
}
