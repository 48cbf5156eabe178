// The "Add/Create new variable" dialog: a reference written on a sheet becomes a
// project variable. The user chooses its type, attribute and address (or leaves the
// address to the compiler) and sees every place of the project that already uses
// the typed address.
#pragma once

#include <functional>
#include <string>

#include "commons/vars/AliasVariable.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"
#include "qzstudio/variables/VariablePropertiesRequest.h"

namespace ide {
class kQC_EditEx;
class kQC_ComboBox;
}  // namespace ide
class VarMapListCtrl;

class DlgVarProps : public kQC_DialogBase {
 public:
  explicit DlgVarProps(QWidget* parent);

  void SetUsageList(const AliasVariableList& list) { usage_.Copy(&list); }
  void SetSheetNames(std::function<std::string(uint16_t)> sheetName) { sheetName_ = std::move(sheetName); }
  AliasVariable& Variable() { return variable_; }

  int OnInitDialog() override;
  void accept() override;

  // 1 when the address is left to the compiler or is a valid direct address.
  int ValidateAddress();
  void UpdateUsage();
  void InitUsageList();
  VarMapListCtrl& UsageList() { return *usageList_; }

  // Runs the dialog on the request; the answer of the modal run.
  static int Run(QWidget* parent, VariablePropertiesRequest& request);

 protected:
  bool event(QEvent* event) override;

 private:
  void UpdateEnabling();
  void OnTypeChanged();
  void OnAttributeChanged();

  AliasVariable variable_;
  AliasVariableList usage_;
  std::function<std::string(uint16_t)> sheetName_;
  ide::kQC_EditEx* name_;
  ide::kQC_EditEx* address_;
  VarMapListCtrl* usageList_;
};
