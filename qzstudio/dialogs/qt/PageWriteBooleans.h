// "R/W Word": writes or reads a whole controller word, shown in decimal and as 16 bit
// boxes that follow each other.
#pragma once

#include "qzstudio/dialogs/qt/RegisterControls.h"
#include "qzstudio/dialogs/qt/RegisterPage.h"

class PageWriteBooleans : public RegisterPage {
 public:
  enum : int { kIdValue = 637, kIdRead = 235 };

  PageWriteBooleans();
  int OnInitDialog() override;
  void OnWrite();
  void OnRead();
  // A bit box was clicked: the value follows the boxes.
  void OnBitClicked();

 protected:
  void OnReadAnswer(const RegisterWriteRequest& reply) override;
  void OnMessage(const platform::PostedMessage& message) override;
};
