/*
 * Keeps a number in a SpinValue and mirrors it as text in a buddy edit. The arrows and SetValue
 * change the number first, then write the text and notify the parent; UpdateFromBuddy goes the
 * other way and leaves the text alone.
 */
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/docview/qt/DialogControls.h"

kQC_SpinCtrl::kQC_SpinCtrl(QWidget* parent, int id)
    : QWidget(parent), id_(id), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  up_->setAutoRepeat(true);
  down_->setAutoRepeat(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

int kQC_SpinCtrl::SetBuddyControl(int id, DialogControls* dialog) {
  buddyId_ = id;
  buddyDialog_ = dialog;
  return 1;
}

QLineEdit* kQC_SpinCtrl::Buddy() const {
  // A dialog control id takes precedence over the window set directly, and it is looked up on each
  // call, so the edit may be created after SetBuddyControl.
  if (buddyId_ != 0 && buddyDialog_ != nullptr) return qobject_cast<QLineEdit*>(buddyDialog_->GetControl(buddyId_));
  return buddy_.data();
}

int kQC_SpinCtrl::SetValue(double value) {
  value_.SetValue(value);
  UpdateBuddyText();
  return 1;
}

void kQC_SpinCtrl::UpdateFromBuddy() {
  // Stored unclamped, so a half-typed or out-of-range number is kept as it stands instead of being
  // forced into the range.
  value_.SetValueUnclamped(ReadBuddyValue());
  NotifyChanged();
}

double kQC_SpinCtrl::ReadBuddyValue() const {
  const QLineEdit* buddy = Buddy();
  return buddy != nullptr ? SpinValue::ParseValue(buddy->text().toStdString()) : 0.0;
}

void kQC_SpinCtrl::StepBy(int delta) {
  value_.Step(delta);
  UpdateBuddyText();
}

void kQC_SpinCtrl::GetValueFormat(kQC_String* format) const { *format = value_.DefaultFormat().c_str(); }

void kQC_SpinCtrl::UpdateBuddyText() {
  QLineEdit* buddy = Buddy();
  // Without a buddy the new value stays in value_, but nothing is written or sent.
  if (buddy == nullptr) return;
  kQC_String format;
  GetValueFormat(&format);
  buddy->setText(QString::fromStdString(value_.FormatValue(format.GetSafeString())));
  NotifyChanged();
}

void kQC_SpinCtrl::NotifyChanged() {
  if (quiet_ || parentWidget() == nullptr) return;
  platform::PostedMessageEvent changed(platform::PostedMessage{USERMSG_SPIN_CHANGED, static_cast<uintptr_t>(id_), 0});
  QCoreApplication::sendEvent(parentWidget(), &changed);
}
