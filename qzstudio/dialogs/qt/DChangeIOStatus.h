// "Change I/O Status": reads one bit of a controller word and sets or resets it
// through the live-control thread. Its buttons stay usable while requests wait; each
// reply is handled as it comes.
#pragma once

#include <cstdint>

#include "qzstudio/dialogs/qt/DispatcherSubscription.h"
#include "qzstudio/docview/BlockDialogRequests.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

inline constexpr uint16_t SUBSCRIBER_FORCE_IO_DIALOG = 1210;

class DChangeIOStatus : public kQC_DialogBase {
 public:
  enum : int { kIdWordAndBit = 1279, kIdSet = 634, kIdReset = 635, kIdApply = 625, kIdClose = 1 };

  explicit DChangeIOStatus(QWidget* parent);
  ~DChangeIOStatus() override;

  void SetWordNumber(uint16_t word) { word_ = word; }
  void SetBitNumber(uint16_t bit) { bit_ = bit; }

  int OnInitDialog() override;
  void RequestState();
  void OnApply();
  void OnDispatcherNotify();
  void done(int result) override;

  static int Run(QWidget* parent, IOStatusRequest& request);

 protected:
  bool event(QEvent* event) override;

 private:
  DispatcherSubscription subscription_;
  uint16_t word_ = 0;
  uint16_t bit_ = 0;
};
