// The "Global Parameters" page of the project configuration sheet: the PWM frequency
// and steps of the board, on the page's own copy of the PWM record that the sheet's
// opener fills and takes back after OK. A choice the board cannot run is corrected
// at once to 512 steps, with a message.
#pragma once

#include "qzstudio/dialogs/dpagedconfiguration/PwmParameters.h"
#include "qzstudio/docview/qt/kQC_PropertyPage.h"

enum : int {
  kIdPwmSteps = 958,
  kIdPwmFrequency = 965,
};

class Page_Kestrel_PWM : public kQC_PropertyPage {
 public:
  explicit Page_Kestrel_PWM(QWidget* parent = nullptr);

  int OnInitDialog() override;
  int LoadPageData() override;
  int SavePageData() override;

  pwm_parameters::PwmRecord& Record() { return record_; }

 private:
  // After a choice in either list: 512 steps when the pair is not supported.
  void CheckCombination();

  pwm_parameters::PwmRecord record_;
};
