// What the main frame does for the sheet views: its save-all and configuration
// save, the display switches carried to every open sheet, the library shortcut flag,
// the variable names the component property dialogs offer, component watches in the
// Watches pane and the sheet dialogs run from the dialog table.
#pragma once

#include "qzstudio/mainframe/FrameServices.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"

class MainFrameSheetHost : public SheetEditorHost {
 public:
  explicit MainFrameSheetHost(FrameServices& frame) : frame_(frame) {}

  void SaveAllDocuments() override;
  void SaveConfiguration() override;
  void ApplyDisplaySwitches() override;
  // The frame's cursor pane shows "X: %d,Y: %d (zone)".
  void ShowCursorPosition(int32_t x, int32_t y, const char* zone) override;
  void ShowStatusText(const char* text) override;
  bool LibraryShortcutsEnabled() const override;
  // The frame's list of the project variables' names (the sheet documents' components
  // point at it: the frame closes its documents before the list goes), refilled by
  // ProvideVariableNames.
  ResourceBrowsingList* GetResourceBrowsingList() override;
  void ProvideVariableNames() override;
  bool CanWatchComponent(const SchemaComponent& component) override;
  int AddComponentWatches(uint16_t documentId, const SchemaComponent& component) override;
  int RemoveComponentWatches(uint16_t documentId, const SchemaComponent& component) override;
  void UpdateComponentWatches(uint16_t documentId, const SchemaComponent& component) override;
  int RunSummaryDialog(SummaryInfo& summary) override;
  int RunTextPropertiesDialog(SchemaText& text) override;
  int RunIOTypeDialog(const char* symbol, std::string& chosen) override;
  int RunIOStatusDialog(IOStatusRequest& request) override;
  int RunChangeValueDialog(OnlineValueRequest& request) override;

 private:
  FrameServices& frame_;
};
