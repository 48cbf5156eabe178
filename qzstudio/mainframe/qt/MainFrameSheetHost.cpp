/*
 * Answers what a sheet editor asks of the program by passing it to the main frame, its library and
 * watch panes, or the dialog table. The panes are looked up at each call and may be absent, so
 * each use tests for null first. Dialogs that get a record made here have its values copied back
 * only after OK; the others work on the caller's record.
 */
#include "qzstudio/mainframe/qt/MainFrameSheetHost.h"

#include <QDialog>
#include <QMdiSubWindow>

#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/IOTypeSelector.h"
#include "qzstudio/dialogs/TextProperties.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/watches/qt/WatchWindow.h"

namespace {

// A dialog of the table run on the record; 1 when it ended with OK.
template <class Data>
int RunDialog(FrameServices& frame, int id, Data& data) {
  return GetDialogTable().Run(id, frame.DialogParent(), data) == QDialog::Accepted ? 1 : 0;
}

}  // namespace

void MainFrameSheetHost::SaveAllDocuments() { frame_.SaveAllDocuments(); }

void MainFrameSheetHost::SaveConfiguration() { frame_.SaveXmlConfiguration(0); }

void MainFrameSheetHost::ApplyDisplaySwitches() {
  // A document without a frame, or whose frame is not a sheet's, gives null in the cast and is
  // passed over.
  for (QZ3BaseDoc* document : frame_.GetDocuments()) {
    if (auto* sheet = dynamic_cast<SchemaEditorFrame*>(frame_.GetDocumentFrame(document)))
      sheet->GetView().ApplyDisplaySwitches();
  }
}

void MainFrameSheetHost::ShowCursorPosition(int32_t x, int32_t y, const char* zone) {
  frame_.SetCursorText(x, y, zone);
}

void MainFrameSheetHost::ShowStatusText(const char* text) { frame_.SetStatusText(text); }

bool MainFrameSheetHost::LibraryShortcutsEnabled() const {
  return frame_.GetLibraryPane() != nullptr && frame_.GetLibraryPane()->HasLibrary();
}

// The list stays the frame's own, and the pointer is never null.
ResourceBrowsingList* MainFrameSheetHost::GetResourceBrowsingList() { return &frame_.GetResourceBrowsingList(); }

void MainFrameSheetHost::ProvideVariableNames() { frame_.RebuildResourceBrowsingList(); }

// Add Watch is offered on every component while there is a Watches pane: it adds the
// rows, or tells in one line why it cannot.
bool MainFrameSheetHost::CanWatchComponent(const SchemaComponent&) { return frame_.GetWatchPane() != nullptr; }

int MainFrameSheetHost::AddComponentWatches(uint16_t documentId, const SchemaComponent& component) {
  WatchWindow* pane = frame_.GetWatchPane();
  if (pane == nullptr) return 0;
  std::string refusal;
  // The id goes on as a signed 16-bit number, so 40000 arrives as -25536; adding, removing and
  // updating all cast alike, so a document keeps one number. An answer other than 1 counts as a
  // refusal and shows its reason.
  if (pane->Model().AddComponentWatches(static_cast<int16_t>(documentId), component, 1, &refusal) == 1) return 1;
  platform::ShowMessage("Add Watch", refusal, platform::MessageButtons::Ok, platform::MessageIcon::Information);
  return 0;
}

// The answer 1 says that there was a pane, not that it had rows to remove.
int MainFrameSheetHost::RemoveComponentWatches(uint16_t documentId, const SchemaComponent& component) {
  WatchWindow* pane = frame_.GetWatchPane();
  if (pane == nullptr) return 0;
  pane->Model().RemoveComponentWatches(static_cast<int16_t>(documentId), component);
  return 1;
}

void MainFrameSheetHost::UpdateComponentWatches(uint16_t documentId, const SchemaComponent& component) {
  if (WatchWindow* pane = frame_.GetWatchPane())
    pane->Model().UpdateComponentWatches(static_cast<int16_t>(documentId), component);
}

int MainFrameSheetHost::RunSummaryDialog(SummaryInfo& summary) { return RunDialog(frame_, kDialogSummary, summary); }

int MainFrameSheetHost::RunTextPropertiesDialog(SchemaText& text) {
  // The dialog edits a copy, so ending it without OK leaves the text, font and style as they were.
  TextProperties properties{kQC_String(text.GetText()), text.font, text.style};
  if (RunDialog(frame_, kDialogTextProperties, properties) != 1) return 0;
  text.font = properties.font;
  text.style = properties.style;
  text.SetText(properties.text.GetSafeString());
  return 1;
}

// The request starts from the type code of the symbol. Without OK, chosen is left alone; after it,
// the answer is that of the name lookup.
int MainFrameSheetHost::RunIOTypeDialog(const char* symbol, std::string& chosen) {
  IOTypeRequest request;
  request.type = IOType_GetTypeCode(symbol);
  if (RunDialog(frame_, kDialogChangeIOType, request) != 1) return 0;
  return IOType_GetTypeName(request.type, chosen);
}

// The dialog gets the caller's record itself, so anything it changes there stays even when the
// answer is 0.
int MainFrameSheetHost::RunIOStatusDialog(IOStatusRequest& request) {
  return RunDialog(frame_, kDialogChangeIOStatus, request);
}

int MainFrameSheetHost::RunChangeValueDialog(OnlineValueRequest& request) {
  return RunDialog(frame_, kDialogChangeValue, request);
}
