// "Change I/O Type": the user picks the kind of an input or output block from the
// picture of the fourteen kinds; OK keeps the picked kind for the opener.
#pragma once

#include <cstdint>
#include <string>

#include "qzstudio/docview/BlockDialogRequests.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class IOTypePicture;

class DChangeIOType : public kQC_DialogBase {
 public:
  enum : int { kIdSelector = 441, kIdDescription = 436 };

  explicit DChangeIOType(QWidget* parent);

  void SetCurrentType(uint8_t code);
  uint8_t GetCurrentType() const;
  IOTypePicture* Selector() const { return selector_; }

  int OnInitDialog() override;

  // The kind's name into `name` (1), or 0 and `name` kept for a code without one.
  static int GetTypeName(uint8_t code, std::string& name);
  // The code of the exact name, or 0.
  static uint8_t GetTypeCode(const char* name);

  static int Run(QWidget* parent, IOTypeRequest& request);

 private:
  IOTypePicture* selector_;
};
