// What the sheet view asks of the IDE around it: the main frame's save-all and
// configuration save, the display switches carried to every open sheet, the library
// shortcut flag, the watches of a component, and the dialogs a sheet's objects open
// (the page summary, a text's properties, the on-line dialogs of a block). The main
// frame installs its host; without one nothing is asked and every dialog is
// cancelled.
#pragma once

#include <cstdint>
#include <string>

#include "commons/streams/SummaryInfo.h"
#include "qzstudio/docview/BlockDialogRequests.h"
#include "symengine/compnent/BrowsingString.h"

class SchemaComponent;
class SchemaText;

class SheetEditorHost {
 public:
  virtual ~SheetEditorHost() = default;

  // The main frame's save-all ("Saving all ...", every open document, "Done").
  virtual void SaveAllDocuments() {}
  // Writes config.xml (its modified sections).
  virtual void SaveConfiguration() {}
  // The grid or reference-grid switch changed: every open sheet view shows it.
  virtual void ApplyDisplaySwitches() {}
  // The mouse moved over a sheet: the sheet point under it and the zone of the
  // reference frame there ("--" outside the frame band), for the status bar.
  virtual void ShowCursorPosition(int32_t x, int32_t y, const char* zone) {
    (void)x;
    (void)y;
    (void)zone;
  }
  // The text in the main frame's status bar, for the while it shows a message.
  virtual void ShowStatusText(const char* text) { (void)text; }
  // The main frame's flag that enables the GND, INPUT, OUTPUT and PWR shortcuts.
  virtual bool LibraryShortcutsEnabled() const { return false; }
  // The names the component property dialogs offer for a block's variable: the list
  // every component of a sheet document is given (null: none offered).
  virtual ResourceBrowsingList* GetResourceBrowsingList() { return nullptr; }
  // Fills that list with the project's variable names, before a property dialog opens.
  virtual void ProvideVariableNames() {}

  // Whether Add Watch is offered on the component (there is a watch window to add to).
  virtual bool CanWatchComponent(const SchemaComponent& component) {
    (void)component;
    return false;
  }
  // Watches of a component of the document: 1 when the watches changed. Add Watch
  // that cannot add one tells the user why.
  virtual int AddComponentWatches(uint16_t documentId, const SchemaComponent& component) {
    (void)documentId;
    (void)component;
    return 0;
  }
  virtual int RemoveComponentWatches(uint16_t documentId, const SchemaComponent& component) {
    (void)documentId;
    (void)component;
    return 0;
  }
  // The component's data changed: its watches take its new reference.
  virtual void UpdateComponentWatches(uint16_t documentId, const SchemaComponent& component) {
    (void)documentId;
    (void)component;
  }

  // The dialogs; each answers 1 when it ended with OK (the record then holds the
  // values chosen), else 0.
  virtual int RunSummaryDialog(SummaryInfo& summary) {
    (void)summary;
    return 0;
  }
  // The text's words, font and style edited on the text itself (a template).
  virtual int RunTextPropertiesDialog(SchemaText& text) {
    (void)text;
    return 0;
  }
  // The kind of an input or output block by its symbol name; on OK the symbol chosen.
  virtual int RunIOTypeDialog(const char* symbol, std::string& chosen) {
    (void)symbol;
    (void)chosen;
    return 0;
  }
  virtual int RunIOStatusDialog(IOStatusRequest& request) {
    (void)request;
    return 0;
  }
  virtual int RunChangeValueDialog(OnlineValueRequest& request) {
    (void)request;
    return 0;
  }
};

// The installed host (not owned), or a host that asks nothing when none is.
SheetEditorHost& GetSheetEditorHost();
// Installs the host (null: none) and returns the previous one.
SheetEditorHost* SetSheetEditorHost(SheetEditorHost* host);
