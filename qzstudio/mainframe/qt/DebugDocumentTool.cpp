// The main frame's debug document: at most one read-only copy of a workspace sheet
// (mode 'D', titled "Debug") on which the animation is drawn, opened when the
// controller runs, switched to another sheet by the debug bar's sheet selector or
// the workspace tree (USERMSG_CHANGE_DEBUG_DOCUMENT) and closed when live control,
// the run or the connection ends. The live-control thread reads the animation
// entries, so they are switched off and removed under the entries' lock.
#include "qzstudio/mainframe/qt/DebugDocumentTool.h"

#include <QMdiSubWindow>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr const char* kDebugSource = "mainframe/debug";
constexpr int kDebugMissingItem = -5;
constexpr const char* kDebugTitle = "Debug";
constexpr const char* kNewDebugName = " *Debug* ";
constexpr int kDebugColorScheme = 5;

void LogMissing(int line) { RaiseError(kDebugMissingItem, 0, 1, kDebugSource, line, nullptr); }

// Off first, so the live-control thread stops reading before the entries go.
void SwitchAnimationOff(bool empty) {
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  const auto lock = animation.LockEntries();
  animation.SetActive(0);
  if (empty) animation.RemoveAll();
}

// Whether the sheet differs from the one the controller's program was built from:
// changed and not saved, or saved after the build wrote the project information file
// that the controller's program was checked against.
bool ChangedSinceBuild(const WorkspaceItem& item) {
  if (item.document != nullptr && item.document->IsModified()) return true;
  int64_t sheet = 0, built = 0;
  return platform::LastWriteTime(item.filePath, sheet) &&
         platform::LastWriteTime(PLCControl_GetPiaFilePath().GetSafeString(), built) && sheet > built;
}

}  // namespace

DebugDocumentTool::DebugDocumentTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  commands.AddMessage(USERMSG_CHANGE_DEBUG_DOCUMENT, [this](uintptr_t, intptr_t lParam) -> intptr_t {
    return OnChangeDebugDocument(static_cast<uint16_t>(lParam));
  });
}

SchemaEditorDoc* DebugDocumentTool::NewDebugDocument() {
  auto owned = std::make_unique<SchemaEditorDoc>();
  owned->SetMode(SchemaEditorDoc::kDebug);  // the frame takes the debug layout from it
  frame_.InstallOtherDocumentCloser();
  auto* frame = new SchemaEditorFrame(*owned);
  auto* document = static_cast<SchemaEditorDoc*>(frame_.StartNewDocument(std::move(owned), frame));
  if (document == nullptr) return nullptr;
  document->SetDocumentName(kNewDebugName);
  return document;
}

int DebugDocumentTool::OpenDebugDocument(WorkspaceItem* item) {
  SwitchAnimationOff(true);
  if (debugDocument_ == nullptr) debugDocument_ = NewDebugDocument();
  if (debugDocument_ == nullptr) {
    LogMissing(__LINE__);
    return 1;
  }
  SchemaEditorFrame* frame = DebugFrame();
  if (frame == nullptr) {  // a document no frame shows is no longer open
    debugDocument_ = nullptr;
    LogMissing(__LINE__);
    return 1;
  }
  frame->GetDebugBar()->FillSheetList();
  frame->GetView().SetColorScheme(kDebugColorScheme);
  debugDocument_->GetSheet()->SetNetTracking(false);
  frame->GetDebugBar()->RegisterWithDispatcher();
  if (item != nullptr) LoadDebugSheet(*item, true);
  debugDocument_->SetDocumentName(kDebugTitle);
  return 1;
}

int DebugDocumentTool::ChangeDebugDocument(WorkspaceItem& item) {
  if (debugDocument_ == nullptr) {
    LogMissing(__LINE__);
    return 0;
  }
  LoadDebugSheet(item, false);
  debugDocument_->SetDocumentName(kDebugTitle);
  return 1;
}

int DebugDocumentTool::LoadDebugSheet(WorkspaceItem& item, bool resetView) {
  SchemaEditorDoc& debug = *debugDocument_;
  SchemaEditorFrame* frame = DebugFrame();
  SchemaEditorView& view = frame->GetView();
  SchemaEditor& sheet = *debug.GetSheet();
  if (auto* open = dynamic_cast<SchemaEditorDoc*>(item.document)) {
    // The open sheet as it is now, unsaved changes included.
    const platform::Size size = open->GetBackView().GetSheetSize();
    SchemaEditor& source = *open->GetSheet();
    sheet.CopyFrom(&source);
    sheet.ApplyPageSetup(source.GetPageWidth(), source.GetPageHeight(), source.GetNodeManager().GetLeftRail(),
                         source.GetNodeManager().GetRightRail(), false);
    sheet.SetSheetNumber(item.documentId);
    view.ResetSpatialIndex(size.cx, size.cy);
    debug.SetSheetSize(size.cx, size.cy);
  } else {
    if (debug.OnOpenDocument(item.filePath.c_str()) == 0) {
      LogMissing(__LINE__);
      return 0;
    }
    const int32_t width = sheet.GetPageWidth(), height = sheet.GetPageHeight();
    sheet.SetSheetNumber(item.documentId);
    view.ResetSpatialIndex(width, height);
    debug.SetSheetSize(width, height);
  }
  debug.SetDocumentId(item.documentId);
  frame->GetDebugBar()->SelectSheetTab(item.documentId);
  GetWatchInfoManager().GetWatchManager().SetCurrentSheet(static_cast<int16_t>(item.documentId));
  if (resetView) view.ResetView();
  if (ChangedSinceBuild(item)) {
    frame_.ShowStatusMessage(platform::Format("The sheet \"%s\" has changed since the program on the controller was "
                                              "built: build and download it (F10) to see the sheet run.",
                                              item.displayName)
                                 .c_str());
  }
  view.RestartAnimation();
  return 1;
}

int DebugDocumentTool::CloseDebugDocument() {
  SwitchAnimationOff(true);
  if (debugDocument_ == nullptr) return 0;
  if (WatchWindow* watch = frame_.GetWatchPane()) watch->Model().ResetWatchDocuments();
  SchemaEditorDoc* closing = debugDocument_;
  debugDocument_ = nullptr;
  if (QMdiSubWindow* frame = frame_.GetDocumentFrame(closing)) frame->close();
  return 1;
}

void DebugDocumentTool::FollowWorkspaceSheets() {
  if (debugDocument_ != nullptr && GetWorkspaceManager().GetItemById(debugDocument_->GetDocumentId()) == nullptr)
    CloseDebugDocument();
  if (SchemaEditorFrame* frame = DebugFrame()) {
    frame->GetDebugBar()->FillSheetList();
    frame->GetDebugBar()->SelectSheetTab(debugDocument_->GetDocumentId());
  }
  if (WatchWindow* watch = frame_.GetWatchPane()) watch->Model().FollowWorkspaceSheets();
}

void DebugDocumentTool::SetDownloadRunning(bool running) {
  if (SchemaEditorFrame* frame = DebugFrame()) frame->GetDebugBar()->OfferSheetList(!running);
}

SchemaEditorFrame* DebugDocumentTool::DebugFrame() const {
  return debugDocument_ != nullptr ? dynamic_cast<SchemaEditorFrame*>(frame_.GetDocumentFrame(debugDocument_))
                                   : nullptr;
}

int DebugDocumentTool::OnChangeDebugDocument(uint16_t itemId) {
  frame_.ShowStatusMessage("Changing debug document...");
  SwitchAnimationOff(false);
  GetWatchInfoManager().GetWatchManager().SetActive(0);
  if (WatchWindow* watch = frame_.GetWatchPane()) watch->Model().ResetWatchDocuments();
  WorkspaceItem* item = GetWorkspaceManager().GetItemById(itemId);
  if (item == nullptr) {
    LogMissing(__LINE__);
    return 0;
  }
  ChangeDebugDocument(*item);
  WatchWindow* watch = frame_.GetWatchPane();
  if (debugDocument_ != nullptr && watch != nullptr) {
    WatchWindowModel& watches = watch->Model();
    watches.RelinkWatches(*debugDocument_->GetSheet());
    watches.ShowSection(static_cast<int16_t>(itemId), watches.GetShownSection());
  }
  return 0;
}
