// The project configuration sheet "Tarvex ARM(R) Configuration": the pages of the
// project's board, variables, pins, PWM and MODBUS settings over working copies that
// its opener fills before the run and takes back after OK (result 0x6FFF); the
// Target page publishes a chosen board at once and the MODBUS page stores into the
// IDE configuration when it is left, so Cancel keeps both. It also watches
// Ctrl+Alt+L, which switches the pin pad learning on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "commons/vars/AliasVariable.h"
#include "commons/xml/pinproperties.h"
#include "qzstudio/dialogs/dpagedconfiguration/ConfigurationKeys.h"
#include "qzstudio/dialogs/dpagedconfiguration/PwmParameters.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"
#include "qzstudio/plctables/PLCWordTableManager.h"

class Page_Kestrel;
class Page_Kestrel_PWM;
class Page_MODBUS;
class Page_Target;
class Page_Variables;

// Page codes of the sheet's pages.
enum : int {
  kPageTarget = 5400,
  kPageVariables = 5401,
  kPagePins = 5402,
  kPagePwm = 5403,
  kPageModbus = 5404,
};

class DPagedConfiguration : public kQC_PropertySheet {
 public:
  DPagedConfiguration(QWidget* parent, int firstPage, int startTag);
  ~DPagedConfiguration() override;

  int OnInitDialog() override;
  void OnCommand(int id) override;
  // The sheet never tells its owner of an apply.
  int NotifyOwner() override { return 1; }

  AliasVariableList& GetVariablesList() { return variables_; }
  AliasVariableList& GetImportList() { return imported_; }
  AliasVariableList& GetBoardResources() { return resources_; }
  PLCWordTableManager& GetPLCWordTables() { return wordTables_; }
  PinPropertiesList& GetPinConfiguration() { return pins_; }
  Page_Variables& GetVariablesPage() { return *variablesPage_; }
  Page_Target& GetTargetPage() { return *targetPage_; }
  Page_Kestrel& GetPinPage() { return *pinPage_; }
  // The PWM page's copy of the PWM record.
  pwm_parameters::PwmRecord& GetPwmRecord();
  // The project's board; after the pages were saved, the board chosen on the Target page.
  void SetSelectedTarget(const std::string& target);
  const std::string& GetSelectedTarget() const;
  uint32_t GetKeyState() const { return keys_.State(); }

  // What Ctrl+Alt+L and Ctrl+A do; by default the pin page's learning mode goes on
  // and the learned point goes to the selected pin.
  void SetLearningHooks(std::function<void()> startLearning, std::function<void()> assignPoint);
  // Saves the modified sections of config.xml (the main frame's save).
  void SetConfigurationSaver(std::function<void()> save);
  // The main frame's default variables for the working list (the reset below).
  void SetDefaultVariablesHook(std::function<void(AliasVariableList&)> addDefaults);
  // After asking, hands the working list to the default-variables hook and shows the
  // variables again; no control of the sheet offers it.
  void ResetVariables();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnKey(QEvent* event);

  uint8_t firstPage_;
  ConfigurationKeys keys_;
  AliasVariableList variables_;
  AliasVariableList resources_;
  AliasVariableList imported_;
  PLCWordTableManager wordTables_;
  PinPropertiesList pins_;
  std::function<void()> startLearning_;
  std::function<void()> assignPoint_;
  std::function<void()> saveConfiguration_;
  std::function<void(AliasVariableList&)> addDefaultVariables_;
  Page_Target* targetPage_;
  Page_Variables* variablesPage_;
  Page_Kestrel* pinPage_;
  Page_Kestrel_PWM* pwmPage_;
};
