/*
 * Offers a few simple tips around one owner widget, which Attach must set before CreateChildWindow
 * or CreateBalloonTip can have an effect. Without an owner these two do nothing and still answer
 * 1.
 */
#include "qzstudio/controls/qt/kQBalloon.h"

#include <QToolTip>

#include "platform/qt/QtText.h"

int kQBalloon::Attach(QWidget* owner) {
  owner_ = owner;
  return 1;
}

int kQBalloon::CreateChildWindow() {
  if (owner_ == nullptr) return 1;
  tip_ = new QWidget(owner_);
  tip_->setWindowTitle("WindowName");
  // The palette's window colour is painted only when the widget fills its own background.
  tip_->setAutoFillBackground(true);
  QPalette yellow = tip_->palette();
  yellow.setColor(QPalette::Window, QColor::fromRgb(kBackground));
  tip_->setPalette(yellow);
  tip_->setGeometry(100, 100, 200, 200);
  tip_->raise();
  tip_->setEnabled(true);
  tip_->show();
  return 1;
}

int kQBalloon::CreateToolTip(QWidget* target) {
  if (target != nullptr) target->setToolTip(kToolTipText);
  return 1;
}

int kQBalloon::CreateBalloonTip() {
  if (owner_ != nullptr) owner_->setToolTip(kBalloonTipText);
  return 1;
}

int kQBalloon::ShowTrackingTip(const char* text) {
  QToolTip::showText(QPoint(100, 100), platform::ToQString(text != nullptr ? text : ""), owner_);
  return 1;
}
