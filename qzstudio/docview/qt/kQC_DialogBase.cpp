/*
 * Prepares and sizes a dialog just before Qt shows it, and posts messages that carry the sender's
 * address and a number to other windows.
 */
#include "qzstudio/docview/qt/kQC_DialogBase.h"

#include "platform/qt/QtMessageSink.h"

kQC_DialogBase::kQC_DialogBase(int templateId, QWidget* parent)
    : QDialog(parent), DialogControls(this), templateId_(templateId) {}

int kQC_DialogBase::NotifyParent() {
  PostToWindow(parentWidget(), USERMSG_PAGE_APPLIED, this, templateId_);
  return 1;
}

void kQC_DialogBase::setVisible(bool visible) {
  // Only the change from hidden to visible prepares the dialog; it comes before
  // QDialog::setVisible so that the window appears with its final size.
  if (visible && !isVisible()) {
    PrepareToShow();
    FitToContents();
  }
  QDialog::setVisible(visible);
}

void PostToWindow(QObject* window, uint32_t message, const QObject* sender, intptr_t lParam) {
  if (window == nullptr) return;
  platform::QtMessageSink(window).Post(message, reinterpret_cast<uintptr_t>(sender), lParam);
}
