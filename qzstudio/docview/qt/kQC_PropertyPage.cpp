/*
 * Links a page to its sheet, prepares its controls when it is shown and reports its destruction
 * while attached.
 */
#include "qzstudio/docview/qt/kQC_PropertyPage.h"

#include "qzstudio/docview/qt/kQC_PropertySheet.h"

kQC_PropertyPage::kQC_PropertyPage(int templateId, QWidget* parent)
    : QWidget(parent), DialogControls(this), templateId_(templateId) {}

kQC_PropertyPage::~kQC_PropertyPage() {
  // A sheet that is destroyed first detaches its pages, so the pointer is null by then.
  if (sheet_ != nullptr) sheet_->OnPageDestroyed(this);
}

void kQC_PropertyPage::AttachToSheet(kQC_PropertySheet* sheet, int index, int tag) {
  sheet_ = sheet;
  index_ = index;
  tag_ = tag;
}

void kQC_PropertyPage::showEvent(QShowEvent* event) {
  PrepareToShow();
  QWidget::showEvent(event);
}
