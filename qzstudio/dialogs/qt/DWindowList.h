// "Windows": the open document windows in a list. Activate (or a double click)
// brings the chosen window to the front and ends the dialog; Save saves the chosen
// windows' documents; Close Window closes them and the list shows what is left.
// The buttons act only on a choice.
#pragma once

#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class QListWidget;

class DWindowList : public kQC_DialogBase {
 public:
  enum : int { kIdClose = 2, kIdList = 100, kIdActivate = 101, kIdSave = 102, kIdCloseWindow = 103 };

  DWindowList(QWidget* parent, WindowListRequest& request);

  int OnInitDialog() override;
  QListWidget* List() const { return list_; }

  // The buttons, as a click runs them.
  void OnActivate();
  void OnSave();
  void OnCloseWindow();

  // Runs the dialog modally; its answer.
  static int Run(QWidget* parent, WindowListRequest& request);

 private:
  void FillList();
  void UpdateButtons();
  std::vector<int> ChosenRows() const;

  WindowListRequest& request_;
  QListWidget* list_;
};
