// The dialog in which the user renames imported variables whose names collide with
// the table's: it shows one conflict at a time (the existing name beside the
// imported one), checks the typed name as it changes, and Apply gives it to the
// imported variable. OK is usable once no conflict is left.
#pragma once

#include <memory>

#include "commons/vars/AliasVariable.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariableExchange.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

namespace ide {
class kQC_EditEx;
}

class DAlterTagName : public kQC_DialogBase {
 public:
  explicit DAlterTagName(QWidget* parent);
  // The working list and the copy of the import list whose names the dialog edits.
  void SetLists(const AliasVariableList* existing, AliasVariableList* imported);
  int OnInitDialog() override;
  // Shows the conflict and checks the typed name again.
  void CheckNewName();
  void OnApply();

 protected:
  bool event(QEvent* event) override;

 private:
  void ShowConflict();

  std::unique_ptr<TagNameConflicts> conflicts_;
  ide::kQC_EditEx* existing_;
  ide::kQC_EditEx* imported_;
  ide::kQC_EditEx* status_;
};
