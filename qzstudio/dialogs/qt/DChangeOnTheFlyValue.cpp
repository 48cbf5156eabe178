/*
 * Reads a controller value into an edit field and writes back what the user types, by way of the
 * live-control thread. OnInitDialog subscribes, fills the fields and sends the first read; replies
 * come back through event and OnDispatcherNotify. A finished write leads to a new read, so the
 * field is refreshed from the controller. The width chosen in Run decides between the word and
 * double word calls in both directions.
 */
#include "qzstudio/dialogs/qt/DChangeOnTheFlyValue.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "commons/os/dispatcher.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/dialogs/OnlineValues.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/threads/LiveControlRequests.h"

namespace {

constexpr platform::Color kShownText = 0xFFF000;
constexpr platform::Color kValueText = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;

}  // namespace

DChangeOnTheFlyValue::DChangeOnTheFlyValue(QWidget* parent)
    : kQC_DialogBase(318, parent), subscription_(this, SUBSCRIBER_ONLINE_VALUE_DIALOG) {
  setFixedSize(330, 170);
  AddControl(639, MakeGroup(this, "@", QRect(8, 6, 314, 116)));
  const struct {
    int labelId;
    const char* label;
    int editId;
    int y;
  } rows[] = {{647, "@Reference", kIdReference, 28}, {649, "@Address", kIdAddress, 58}, {643, "@Value", kIdValue, 88}};
  for (const auto& r : rows) {
    AddControl(r.labelId, MakeLabel(this, r.label, QRect(20, r.y + 2, 80, 20)));
    auto* edit = new ide::kQC_EditEx(this, r.editId);
    edit->setGeometry(104, r.y, 206, 22);
    AddControl(r.editId, edit);
  }
  auto* apply = new QPushButton("@Apply", this);
  auto* exit = new QPushButton("Exit", this);
  apply->setGeometry(134, 132, 90, 28);
  exit->setGeometry(232, 132, 90, 28);
  exit->setDefault(true);
  AddControl(kIdApply, apply);
  AddControl(kIdExit, exit);
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

DChangeOnTheFlyValue::~DChangeOnTheFlyValue() = default;

int DChangeOnTheFlyValue::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  // Must come before RequestValue at the end of this method, so that the reply finds a subscriber.
  subscription_.Subscribe();
  TranslateTexts(318);
  for (const int id : {kIdReference, kIdAddress}) {
    auto* edit = static_cast<ide::kQC_EditEx*>(GetControl(id));
    edit->SetReadOnly(1);
    edit->SetColors(kShownText, kBlack);
  }
  SetControlText(kIdReference, reference_.c_str());
  SetControlText(kIdAddress, address_.c_str());
  auto* value = static_cast<ide::kQC_EditEx*>(GetControl(kIdValue));
  value->SetColors(kValueText, kBlack);
  // Limits typing to signs, digits and the decimal point; OnlineValue_Parse still decides whether
  // the text is a valid number for the width.
  value->SetAllowedChars("+-01234567890.");
  value->setMaxLength(10);
  // A placeholder that stays until the first read reply brings the real value.
  SetControlText(kIdValue, "0");
  RequestValue();
  return 1;
}

void DChangeOnTheFlyValue::EnableButtons(int flag) {
  EnableControl(kIdApply, flag);
  EnableControl(kIdExit, flag);
}

void DChangeOnTheFlyValue::RequestValue() {
  EnableControl(kIdExit, 0);
  // SetWidth turns anything but 32 into 16, so the other branch is the 16-bit case.
  // OnDispatcherNotify handles the answer to both reads under the same reply code.
  if (width_ == 32) {
    LiveControl_ReadDoubleWord(SUBSCRIBER_ONLINE_VALUE_DIALOG, word_);
  } else {
    LiveControl_ReadWord(SUBSCRIBER_ONLINE_VALUE_DIALOG, word_);
  }
}

void DChangeOnTheFlyValue::OnApply() {
  std::string text;
  GetControlText(kIdValue, text);
  uint32_t bits = 0;
  std::string error;
  // At most the first 31 characters are parsed. On failure the method returns before the buttons
  // are disabled, so the user can correct the text and try again.
  if (OnlineValue_Parse(text.substr(0, 31), width_, bits, error) == 0) {
    platform::ShowMessage("", error, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return;
  }
  // Both buttons stay off until OnDispatcherNotify handles a reply, which keeps a second write
  // from being started by a quick second click.
  EnableButtons(0);
  if (width_ == 32) {
    LiveControl_WriteDoubleWord(SUBSCRIBER_ONLINE_VALUE_DIALOG, word_, bits);
  } else {
    // Only the low 16 bits are sent: bits of 0xFFFFFFFF go out as 0xFFFF.
    LiveControl_WriteWord(SUBSCRIBER_ONLINE_VALUE_DIALOG, word_, static_cast<uint16_t>(bits));
  }
}

void DChangeOnTheFlyValue::OnDispatcherNotify() {
  DispatcherReply reply;
  if (!subscription_.Take(reply)) return;
  if (reply.code == REQ_LIVECONTROLMSG_READ_WORDS + kLiveControlReplyOffset) {
    std::string text;
    if (OnlineValue_ReplyText(reply.data.data(), reply.data.size(), text) == 1) SetControlText(kIdValue, text.c_str());
    // Done even when the reply held no usable value; otherwise the user could not leave with Exit.
    EnableButtons(1);
  } else if (reply.code == REQ_LIVECONTROLMSG_WRITE_WORDS + kLiveControlReplyOffset) {
    RequestValue();
    EnableButtons(1);
  }
}

void DChangeOnTheFlyValue::done(int result) {
  // Accept and reject both pass through done, so the subscription ends before the dialog does.
  subscription_.Unsubscribe();
  kQC_DialogBase::done(result);
}

bool DChangeOnTheFlyValue::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_DialogBase::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_DISPATCHER_NOTIFY) OnDispatcherNotify();
  return true;
}

// The setters run before ExecModal because OnInitDialog shows the reference and address and reads
// with the word and width. The request itself is not changed.
int DChangeOnTheFlyValue::Run(QWidget* parent, OnlineValueRequest& request) {
  DChangeOnTheFlyValue dialog(parent);
  dialog.SetWordNumber(request.word);
  dialog.SetReference(request.reference);
  dialog.SetAddress(request.address);
  dialog.SetWidth(request.width);
  return ExecModal(dialog);
}
