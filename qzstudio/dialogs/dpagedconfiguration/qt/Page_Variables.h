// The "Variables" page of the project configuration sheet: the working variables
// list in the variables grid, with Add, Remove, Move Up and Move Down, the board's
// default variables and pins, and the import and export of the table. Every cell
// edit goes into the working list at once; the sheet's opener copies the list into
// the project on OK.
#pragma once

#include <functional>

#include "commons/vars/AliasVariable.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariableExchange.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariablesTable.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ConfigurationPropertyPage.h"

class PLCWordTableManager;
class PinPropertiesList;
class QPushButton;
class VariableConfigGridControl;

// What the page works on; the sheet owns it all.
struct VariablesPageData {
  AliasVariableList* variables = nullptr;  // the working list
  AliasVariableList* imported = nullptr;   // what the last import read
  const PLCWordTableManager* wordTables = nullptr;
  PinPropertiesList* pins = nullptr;  // the sheet's pin configuration (Default Pins)
  // A variable of a board pin was renamed: its pin follows.
  std::function<void(const AliasVariable&)> renamePin;
  // Saves the modified sections of config.xml (the import and export folder).
  std::function<void()> saveConfiguration;
};

// Control ids of the page.
enum : int {
  kIdVarAdd = 788,
  kIdVarRemove = 785,
  kIdVarMoveUp = 787,
  kIdVarMoveDown = 786,
  kIdVarGrid = 241,
  kIdVarExport = 236,
  kIdVarImport = 613,
  kIdVarDefault = 711,
  kIdVarAutoMap = 729,
  kIdVarDefaultPins = 915,
};

class Page_Variables : public ConfigurationPropertyPage, private VariableImportQuestions {
 public:
  explicit Page_Variables(const VariablesPageData& data, QWidget* parent = nullptr);

  int OnInitDialog() override;
  VariableConfigGridControl& Grid() { return *grid_; }

  void SetupGrid();
  void FillGrid(bool redraw);
  // The grid shown again from the working list (the list changed behind the page).
  void RefreshGrid();
  void UpdateButtons();

  int AddVariable();
  void RemoveVariable();
  void MoveVariable(int delta);
  void ResetToDefaults();
  void InsertDefaultPins();
  // Puts the board's default variables at the top of the table, after asking; no
  // button of the page offers it.
  void InsertPinResources();
  void ImportFile();
  void ExportFile();

 protected:
  bool event(QEvent* event) override;

 private:
  int AskImportOption() override;
  int AskDuplicateOption() override;
  bool AlterTagNames(const AliasVariableList& existing, AliasVariableList& imported) override;

  QPushButton* AddButton(int id, const char* text);
  // Asks the question; on OK rebuilds the list and shows it again.
  void RebuildTable(const char* question, const std::function<void()>& rebuild);
  void OnEndEdit(int32_t row, int32_t col);
  int SelectedRow() const;
  void SelectRow(int32_t row);
  // Stores the folder of a chosen import or export file.
  void StoreExchangeFolder(const std::string& path);

  VariablesPageData data_;
  VariablesTable table_;
  VariableConfigGridControl* grid_;
};
