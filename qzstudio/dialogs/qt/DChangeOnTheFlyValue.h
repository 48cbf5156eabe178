// "Change On-The-Fly Value": reads a 16- or 32-bit value of the running controller
// and writes the one the user types, through the live-control thread. One request is
// outstanding at a time: Apply and Exit wait for its reply. A typed value outside the
// width's range is refused with a box and nothing is sent.
#pragma once

#include <cstdint>
#include <string>

#include "qzstudio/dialogs/qt/DispatcherSubscription.h"
#include "qzstudio/docview/BlockDialogRequests.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

inline constexpr uint16_t SUBSCRIBER_ONLINE_VALUE_DIALOG = 1203;

class DChangeOnTheFlyValue : public kQC_DialogBase {
 public:
  enum : int { kIdReference = 648, kIdAddress = 650, kIdValue = 645, kIdApply = 641, kIdExit = 1 };

  explicit DChangeOnTheFlyValue(QWidget* parent);
  ~DChangeOnTheFlyValue() override;

  void SetWordNumber(uint16_t word) { word_ = word; }
  void SetReference(const std::string& reference) { reference_ = reference; }
  void SetAddress(const std::string& address) { address_ = address; }
  // 16 (the default) or 32.
  void SetWidth(int width) { width_ = width == 32 ? 32 : 16; }

  int OnInitDialog() override;
  void RequestValue();
  void OnApply();
  void OnDispatcherNotify();
  void done(int result) override;

  static int Run(QWidget* parent, OnlineValueRequest& request);

 protected:
  bool event(QEvent* event) override;

 private:
  void EnableButtons(int flag);

  DispatcherSubscription subscription_;
  uint16_t word_ = 0;
  std::string reference_;
  std::string address_;
  int width_ = 16;
};
