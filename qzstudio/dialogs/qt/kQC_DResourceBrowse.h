// The modal "Resource browse" dialog: the project variables in a list of twelve
// columns, the given reference selected; "Select" copies the selected row's tag
// name (at most 31 characters) into the reference and ends with OK.
#pragma once

#include "qzstudio/docview/qt/kQC_DialogBase.h"

class AliasVariableList;
class kQC_ListCtrl;

class kQC_DResourceBrowse : public kQC_DialogBase {
 public:
  enum : int { kIdList = 242, kIdSelect = 564 };

  explicit kQC_DResourceBrowse(QWidget* parent);

  // Set before the dialog runs. `reference` is a buffer of at least 32 bytes: in,
  // the reference to select; out, the one chosen. Either may be null.
  void SetVariables(const AliasVariableList* variables) { variables_ = variables; }
  void SetReference(char* reference) { reference_ = reference; }

  int OnInitDialog() override;
  void OnSelect();

 private:
  const AliasVariableList* variables_ = nullptr;
  char* reference_ = nullptr;
  kQC_ListCtrl* list_;
};
