// "R/W Registers": the modeless sheet of the pages "R/W Bit" and "R/W Word". Its 100 ms
// timer lets their buttons be used only while the controller runs and no register
// request waits; OK stops the timer and tells the owner (USERMSG_PAGE_APPLIED), which
// destroys the sheet.
#pragma once

#include <QTimer>

#include "qzstudio/dialogs/qt/PageWriteBit.h"
#include "qzstudio/dialogs/qt/PageWriteBooleans.h"
#include "qzstudio/dialogs/qt/PageWritemask.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

class DRegCtrl : public kQC_PropertySheet {
 public:
  static constexpr int kTimerPeriodMs = 100;

  DRegCtrl(QWidget* parent, int firstPage);
  ~DRegCtrl() override;

  int OnInitDialog() override;
  void OnCommand(int id) override;
  // One tick of the timer.
  void OnTimer();
  bool IsTimerActive() const { return timer_.isActive(); }

  PageWriteBit& BitPage() { return bit_; }
  PageWritemask& MaskPage() { return mask_; }
  PageWriteBooleans& WordPage() { return word_; }

 private:
  PageWriteBit bit_;
  PageWritemask mask_;
  PageWriteBooleans word_;
  QTimer timer_;
};
