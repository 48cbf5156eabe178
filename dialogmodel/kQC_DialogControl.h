// kQC_DialogControl: a control of a property dialog description together with the
// window the dialog engine made for it while the dialog runs. The window is neither
// copied nor stored.
#pragma once

#include "dialogmodel/kQC_DialogControlData.h"

class kQC_DialogControl : public kQC_DialogControlData {
 public:
  kQC_DialogControl() = default;
  kQC_DialogControl(const kQC_DialogControl& other) : kQC_DialogControlData(other) {}
  kQC_DialogControl& operator=(const kQC_DialogControl& source) {
    kQC_DialogControlData::operator=(source);
    return *this;
  }

  void* GetWindowHandle() const { return window_; }
  void SetWindowHandle(void* window) { window_ = window; }

 private:
  void* window_ = nullptr;
};
