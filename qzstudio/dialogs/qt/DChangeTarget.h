// The modal "Select target" dialog: the targets of a targets folder, upper case and
// sorted, the stored one highlighted, with the description of the highlighted one;
// "Select" leaves the highlighted target's folder name in the selection.
#pragma once

#include "qzstudio/dialogs/TargetSelection.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class QListWidget;

class DChangeTarget : public kQC_DialogBase {
 public:
  enum : int { kIdTargets = 565, kIdDescription = 566, kIdSelect = 567 };

  explicit DChangeTarget(QWidget* parent);

  // Read at initialisation, written by "Select"; set before the dialog runs.
  void SetSelection(TargetSelection* selection) { selection_ = selection; }

  int OnInitDialog() override;
  void Highlight(int row);
  void OnSelect();

 private:
  TargetSelection* selection_ = nullptr;
  QListWidget* list_;
  TargetFolderList targets_;
};
