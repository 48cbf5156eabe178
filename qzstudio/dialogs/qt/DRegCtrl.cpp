/*
 * Joins two register pages in one sheet and refreshes their enabling from a timer that starts once
 * the pages are active.
 */
#include "qzstudio/dialogs/qt/DRegCtrl.h"

DRegCtrl::DRegCtrl(QWidget* parent, int firstPage) : kQC_PropertySheet("R/W Registers", parent, firstPage, 0) {
  AddPageWithTitle(&bit_, nullptr, 0);
  AddPageWithTitle(&word_, nullptr, 0);
  mask_.setParent(this);
  mask_.hide();
  timer_.setInterval(kTimerPeriodMs);
  connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
}

DRegCtrl::~DRegCtrl() = default;

int DRegCtrl::OnInitDialog() {
  kQC_PropertySheet::OnInitDialog();
  ArrangeButtons(kArrangeNoSystemMenu | kArrangeHideApply | kArrangeHideCancel);
  ActivateAllPages();
  timer_.start();
  return 1;
}

void DRegCtrl::OnCommand(int id) {
  if (id != kIdOk) return kQC_PropertySheet::OnCommand(id);
  // The timer stops before the owner is told, since the owner may destroy the sheet in response.
  timer_.stop();
  NotifyOwner();
}

void DRegCtrl::OnTimer() {
  bit_.UpdateEnabling();
  word_.UpdateEnabling();
}
