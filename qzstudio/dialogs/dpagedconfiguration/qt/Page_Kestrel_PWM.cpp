/*
 * Builds the two PWM lists and moves their values between the controls and the page's record.
 * Opening the page fills the lists first and loads the record after that, because a value can only
 * be selected once its item exists. Each user choice in either list runs the same check of the
 * pair, and saving reads both lists back.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Kestrel_PWM.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ConfigurationPropertyPage.h"

using namespace pwm_parameters;

Page_Kestrel_PWM::Page_Kestrel_PWM(QWidget* parent) : kQC_PropertyPage(955, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QGroupBox("@", this);
  AddControl(956, frame);
  layout->addWidget(frame);
  layout->addStretch();
  auto* inner = new QVBoxLayout(frame);
  auto* group = new QGroupBox("@pwm parms", frame);
  AddControl(963, group);
  inner->addWidget(group);
  auto* form = new QFormLayout(group);
  for (const auto& [labelId, label, comboId] :
       {std::tuple{957, "@steps", kIdPwmSteps}, std::tuple{964, "@pwm frequency", kIdPwmFrequency}}) {
    auto* text = new QLabel(label, group);
    AddControl(labelId, text);
    auto* combo = new ide::kQC_ComboBox(group, comboId);
    AddControl(comboId, combo);
    form->addRow(text, combo);
    // Qt emits activated for a user's choice only, so selections made by loading or by the check
    // itself do not come back here.
    connect(combo, &QComboBox::activated, this, [this] { CheckCombination(); });
  }
}

int Page_Kestrel_PWM::OnInitDialog() {
  TranslateTexts(955);
  FillComboChoices(*this, kIdPwmFrequency, FrequencyChoices());
  FillComboChoices(*this, kIdPwmSteps, StepsChoices());
  LoadPageData();
  return 1;
}

int Page_Kestrel_PWM::LoadPageData() {
  if (!SheetPagesReady(*this)) return 1;
  // The lists show what Shown returns for the record; record_ takes the lists' values only in
  // SavePageData.
  const PwmRecord shown = Shown(record_);
  SelectComboItemByData(kIdPwmFrequency, shown.frequency);
  SelectComboItemByData(kIdPwmSteps, shown.steps);
  return 1;
}

int Page_Kestrel_PWM::SavePageData() {
  if (!SheetPagesReady(*this)) return 1;
  record_.frequency = GetComboSelectedData(kIdPwmFrequency);
  record_.steps = GetComboSelectedData(kIdPwmSteps);
  return 1;
}

void Page_Kestrel_PWM::CheckCombination() {
  // The frequency is kept whichever list was changed; only the steps give way.
  if (Supported(GetComboSelectedData(kIdPwmFrequency), GetComboSelectedData(kIdPwmSteps))) return;
  platform::ShowMessage("", kUnsupportedText);
  SelectComboItemByData(kIdPwmSteps, kFallbackSteps);
}
