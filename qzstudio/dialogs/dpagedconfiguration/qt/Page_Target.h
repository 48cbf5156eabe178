// The "Target" page of the project configuration sheet: the boards the system knows,
// the chosen one's description and picture. A board chosen in the list is published
// at once (active target, workspace target, pin page); saving the page makes it the
// project's board, which the sheet hands back.
#pragma once

#include <functional>
#include <string>

#include "qzstudio/dialogs/dpagedconfiguration/qt/ConfigurationPropertyPage.h"

class GraphicalTargetViewer;
class QListWidget;

enum : int {
  kIdTargetList = 565,
  kIdTargetDescription = 566,
  kIdTargetPicture = 951,
};

class Page_Target : public ConfigurationPropertyPage {
 public:
  explicit Page_Target(QWidget* parent = nullptr);

  int OnInitDialog() override;
  // No board selected refuses; else the selected board becomes the project's.
  int SavePageData() override;

  // Every board in table order, the first one selected.
  void FillTargetList();
  // Selects the list's item and publishes its board; a name without a board raises
  // internal error -2 and changes nothing.
  void SelectBoard(int index);

  void SetProjectTarget(const std::string& name) { projectTarget_ = name; }
  const std::string& GetProjectTarget() const { return projectTarget_; }
  const std::string& GetChosenTarget() const { return chosenTarget_; }
  // Called after every board published: the pin page shows the new board.
  void SetPinPageRefresh(std::function<void()> refresh) { refreshPins_ = std::move(refresh); }
  GraphicalTargetViewer& Viewer() { return *viewer_; }

 private:
  void OnListChanged(int row);

  QListWidget* list_;
  GraphicalTargetViewer* viewer_;
  std::string currentBoard_;
  std::string projectTarget_;
  std::string chosenTarget_;
  std::function<void()> refreshPins_;
  bool selecting_ = false;  // the program selects: no user choice
};
