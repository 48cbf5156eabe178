// The "Pin configuration" page of the project configuration sheet: the board's pins
// in a list and on the board picture, and an editor that gives a general-purpose
// pin its function, direction, polarity and tag name. Apply also rewrites the
// variable that stands for the pin and its row on the Variables page. In the hidden
// learning mode (Ctrl+Alt+L) the page gives pins the pad centres the viewer finds
// (Ctrl+A) and exports the coordinates as a C table.
//
// Page_Kestrel is the page of the embedded controller board: it shows the board's
// picture 11 and can rebuild the board's pin table.
#pragma once

#include <cstdint>

#include "commons/xml/pinproperties.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/dialogs/dpagedconfiguration/PinEditorRules.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ConfigurationPropertyPage.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationViewer.h"

class AliasVariableList;
class Page_Variables;
class kQC_ListCtrl;

enum : int {
  kIdPinExport = 700,
  kIdPinFunction = 701,
  kIdPinDirection = 702,
  kIdPinPolarity = 703,
  kIdPinApply = 704,
  kIdPinDefault = 705,
  kIdPinList = 706,
  kIdPinName = 707,
  kIdPinReference = 708,
  kIdPinCoordinates = 709,
  kIdPinDescription = 710,
  kIdPinStatus = 712,
  kIdPinCoordinatesLabel = 713,
};

class GraphicalPinConfigurationPage : public ConfigurationPropertyPage, public PinViewerOwner, public MessageWindow {
 public:
  // The page edits `pins` (the sheet's working copy); Apply rewrites the pin's
  // variable in `variables` and its row on `variablesPage` (either may be null).
  GraphicalPinConfigurationPage(PinPropertiesList& pins, AliasVariableList* variables, Page_Variables* variablesPage,
                                QWidget* parent = nullptr);

  int OnInitDialog() override;
  // The board's pin table again (nothing here), and the page shown again from the
  // list (nothing here); both 1.
  virtual int RebuildPins() { return 1; }
  virtual int Refresh() { return 1; }

  PinPropertiesList& GetPinConfiguration() { return pins_; }
  GraphicalPinConfigurationViewer& Viewer() { return *viewer_; }
  kQC_ListCtrl& List() { return *list_; }

  void SetLearningMode(int on) { learning_ = on; }
  // The coordinates and the Export button show only in learning mode.
  void UpdateLearningControls();
  // Ctrl+A: the selected row's pin takes the learned point; 0 outside learning mode
  // or (after saying so) without a selected row.
  int AssignLearnedPoint();
  // Selects, shows and centres the pin; 0 when no pin has the id (1 while the page
  // cannot be edited).
  int SelectPinById(int32_t id);
  // Button 704: the editor's values go into the pin and its variable.
  void Apply();
  // Button 700: the pins' coordinates as a C table into a chosen file.
  void ExportCoordinates();

  // What the viewer asks.
  PinPropertiesList& GetPins() override { return pins_; }
  int IsEditable() const override { return editable_; }
  int GetLearningMode() const override { return learning_; }
  void SetLearnedPoint(int32_t x, int32_t y) override { learned_ = {x, y}; }
  void ShowPin(const PinPropertiesItem* pin) override;
  bool SelectPinRow(int32_t id, bool focus) override;
  // How every way of moving (a row clicked, an arrow key, a pin clicked in the
  // picture) leaves the pin being edited. OK drops the edit: the row, the editor, the
  // edit copy and the picture's frame go to the pin. Cancel selects the edited pin's
  // row again and keeps the edit.
  bool MoveToPin(const PinPropertiesItem& pin) override;
  void SetStatusText(const std::string& text) override;

  // The pin list's notifications. A posted one (an arrow key's) is handled once the
  // key has moved the selection.
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override { sink_.Post(message, wParam, lParam); }

 protected:
  bool event(QEvent* event) override;
  void InitialiseControls();
  // All rows again, then pin 2 selected.
  void FillList();
  // The editor's values and whether the edit copy holds them.
  void TakeEditorIntoCopy();

 private:
  intptr_t OnListSelect();
  // 1 when the pin being edited may be left (the user may be asked).
  int ConfirmLeavePin();
  // Selects and focuses the row of the pin being edited again.
  void ReselectEditedPin();
  // The edit copy becomes a copy of the pin (loaded).
  void SetEditCopy(const PinPropertiesItem& pin);
  // A selection the list made without telling the page (a click beside a row's
  // text, a key other than the arrows) is handled as a told one.
  void FollowListSelection();
  int32_t EditedPinId() const { return copyLoaded_ ? editCopy_.id : 0; }
  void OnComboChanged(int id, uint32_t data);
  void UpdateRow(const PinPropertiesItem& pin);
  PinEditorValues EditorValues() const;
  void EnableEditor(int enabled);

  PinPropertiesList& pins_;
  AliasVariableList* variables_;
  Page_Variables* variablesPage_;
  GraphicalPinConfigurationViewer* viewer_;
  kQC_ListCtrl* list_;
  int editable_ = 1;
  int learning_ = 0;
  platform::Point learned_;
  PinPropertiesItem editCopy_;
  bool copyLoaded_ = false;
  bool asking_ = false;  // the user is being asked whether to leave the edited pin
  platform::QtMessageSink sink_{this};
};

class Page_Kestrel : public GraphicalPinConfigurationPage {
 public:
  using GraphicalPinConfigurationPage::GraphicalPinConfigurationPage;

  int OnInitDialog() override;
  int OnSetActive() override;
  int OnKillActive() override { return 1; }
  int RebuildPins() override;
  int Refresh() override;
};
