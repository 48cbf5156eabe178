// "R/W Bit": sets, resets or reads one bit of a controller word.
#pragma once

#include "qzstudio/dialogs/qt/RegisterPage.h"

class PageWriteBit : public RegisterPage {
 public:
  enum : int {
    kIdAddress = 238,
    kIdSpin = 239,
    kIdBit = 237,
    kIdSet = 232,
    kIdReset = 233,
    kIdRead = 240,
    kIdValue = 234,
  };

  PageWriteBit();
  int OnInitDialog() override;
  void OnSet(bool set);
  void OnRead();

 protected:
  void OnReadAnswer(const RegisterWriteRequest& reply) override;

 private:
  int Bit() const;
};
