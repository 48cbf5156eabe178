// The main frame's documents: made from their templates, each shown in its frame in
// the document area, tied to its workspace item when it opens one, saved and closed
// for the workspace, ticked by the frame's timer; and the document area's tab bar,
// whose right click asks for the menu of the active tab's document.
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTabBar>
#include <algorithm>
#include <utility>

#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtText.h"
#include "qzstudio/basicscriptlanguageeditor/BasicScriptEditorDoc.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceSave.h"

namespace {

constexpr const char* kSource = "mainframe/documents";
constexpr int kMissingItem = -5;
constexpr const char* kNewDocumentTitle = "-";

}  // namespace

// ------------------------------------------------------------------ making and opening

QZ3BaseDoc* CMainFrame::CreateDocumentFromTemplate(uint16_t templateId) {
  const int32_t number = ++NewDocumentCounter();
  QZ3BaseDoc* document = templateId == kSheetTemplate       ? NewSheetDocument()
                         : templateId == kScriptTemplate    ? NewBasicScriptDocument()
                         : templateId == kComponentTemplate ? NewComponentDocument()
                                                            : nullptr;
  if (document == nullptr || document->GetCreationNumber() != number) return nullptr;
  document->UpdateTitle(kNewDocumentTitle);
  return document;
}

// A new sheet view starts in the default colours (the symbol library's too): the
// environment's are put back over them.
QZ3BaseDoc* CMainFrame::NewSheetDocument() {
  auto owned = std::make_unique<SchemaEditorDoc>();
  auto* frame = new SchemaEditorFrame(*owned);
  QZ3BaseDoc* document = StartNewDocument(std::move(owned), frame);
  if (document != nullptr) ApplyEnvironmentColors();
  return document;
}

QZ3BaseDoc* CMainFrame::StartNewDocument(std::unique_ptr<QZ3BaseDoc> owned, QMdiSubWindow* frame) {
  QZ3BaseDoc* document = AdoptDocument(std::move(owned), frame);
  if (document->OnNewDocument() == 0) {
    frame->close();
    return nullptr;
  }
  return document;
}

QZ3BaseDoc* CMainFrame::AdoptDocument(std::unique_ptr<QZ3BaseDoc> owned, QMdiSubWindow* frame) {
  QZ3BaseDoc* document = owned.get();
  documents_.push_back({std::move(owned), frame});
  frame->setAttribute(Qt::WA_DeleteOnClose);
  mdiClient_->addSubWindow(frame);
  connect(frame, &QObject::destroyed, this, [this, document] { RetireDocument(document); });
  frame->showMaximized();
  mdiClient_->setActiveSubWindow(frame);
  return document;
}

// A unit closes as a workspace document does: its item forgets it. The debug
// document closed by the user is forgotten by the frame.
void CMainFrame::InstallOtherDocumentCloser() {
  SchemaEditorDoc::SetOtherDocumentCloser([](SchemaEditorDoc& closing) {
    if (closing.GetMode() == SchemaEditorDoc::kComponentEdit) GetWorkspaceManager().DocumentClosed(&closing);
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    if (closing.GetMode() == SchemaEditorDoc::kDebug && frame != nullptr && frame->GetDebugDocument() == &closing)
      frame->ForgetDebugDocument();
  });
}

// The frame reports its end before its views go, and they hold the document: the
// document leaves the open ones at once and is deleted at the event loop's next turn,
// by its own number, so that no later document at its address is taken for it.
void CMainFrame::RetireDocument(QZ3BaseDoc* document) {
  const auto open = std::find_if(documents_.begin(), documents_.end(),
                                 [document](const OpenDocument& o) { return o.document.get() == document; });
  if (open == documents_.end()) return;
  UntieItem(document);
  if (activeDocument_ == document) activeDocument_ = nullptr;
  if (debugDocument_ == document) debugDocument_ = nullptr;
  const uint32_t number = ++retiredCount_;
  retired_.emplace(number, std::move(open->document));
  documents_.erase(open);
  QMetaObject::invokeMethod(
      this, [this, number] { retired_.erase(number); }, Qt::QueuedConnection);
}

void CMainFrame::UntieItem(const QZ3BaseDoc* document) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  if (WorkspaceItem* item = workspace.GetItemByDocument(document)) workspace.SetItemDocument(*item, nullptr);
}

QZ3BaseDoc* CMainFrame::OpenItemDocumentById(uint16_t id) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceItem* item = workspace.GetItemById(id);
  if (item == nullptr) {
    RaiseError(kMissingItem, 0, 1, kSource, __LINE__, nullptr);
    return nullptr;
  }
  if (item->document != nullptr) {
    if (QMdiSubWindow* frame = GetDocumentFrame(item->document)) mdiClient_->setActiveSubWindow(frame);
    return item->document;
  }
  if (item->type == WSITEM_SCRIPT) return OpenScriptItem(item->treeNode) != 0 ? item->document : nullptr;
  if (item->type != WSITEM_SHEET) return nullptr;
  auto* document = static_cast<SchemaEditorDoc*>(CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) return nullptr;
  document->SetDocumentId(item->documentId);
  if (document->OnOpenDocument(item->filePath.c_str()) == 0) {
    document->SetDocumentId(0);
    GetDocumentFrame(document)->close();
    return nullptr;
  }
  workspace.SetItemDocument(*item, document);
  workspace.RefreshItemImage(*item);
  return document;
}

QZ3BaseDoc* CMainFrame::OpenSheetFile(const std::string& path, std::string* why) {
  auto* document = static_cast<SchemaEditorDoc*>(CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) {
    if (why != nullptr) *why = "the sheet's window could not be made";
    return nullptr;
  }
  if (document->OnOpenDocument(path.c_str(), why) == 0) {
    GetDocumentFrame(document)->close();
    return nullptr;
  }
  return document;
}

// ------------------------------------------------------------------ the open documents

std::vector<QZ3BaseDoc*> CMainFrame::GetDocuments() const {
  std::vector<QZ3BaseDoc*> shown;
  for (const OpenDocument& open : documents_) shown.push_back(open.document.get());
  return shown;
}

QMdiSubWindow* CMainFrame::GetDocumentFrame(const QZ3BaseDoc* document) const {
  for (const OpenDocument& open : documents_) {
    if (open.document.get() == document) return open.frame;
  }
  return nullptr;
}

// ------------------------------------------------------------------ the window list

std::vector<QMdiSubWindow*> CMainFrame::DocumentWindows() const {
  std::vector<QMdiSubWindow*> windows;
  for (const OpenDocument& open : documents_) {
    if (open.frame != nullptr && !open.frame->isHidden()) windows.push_back(open.frame);
  }
  return windows;
}

int CMainFrame::OpenWindowList() {
  const auto window = [this](int index) -> QMdiSubWindow* {
    const std::vector<QMdiSubWindow*> windows = DocumentWindows();
    return index >= 0 && index < static_cast<int>(windows.size()) ? windows[index] : nullptr;
  };
  WindowListRequest request;
  request.titles = [this] {
    std::vector<std::string> titles;
    for (const QMdiSubWindow* frame : DocumentWindows()) titles.push_back(platform::FromQString(frame->windowTitle()));
    return titles;
  };
  request.active = [this] {
    const std::vector<QMdiSubWindow*> windows = DocumentWindows();
    const auto found = std::find(windows.begin(), windows.end(), mdiClient_->activeSubWindow());
    return found != windows.end() ? static_cast<int>(found - windows.begin()) : -1;
  };
  request.activate = [this, window](int index) {
    if (QMdiSubWindow* frame = window(index)) mdiClient_->setActiveSubWindow(frame);
  };
  request.save = [this, window](int index) {
    QMdiSubWindow* frame = window(index);
    for (const OpenDocument& open : documents_) {
      if (open.frame != frame || frame == nullptr) continue;
      const WorkspaceItem* item = GetWorkspaceManager().GetItemByDocument(open.document.get());
      return item != nullptr && SaveItemDocument(*item) != 0;
    }
    return false;
  };
  request.close = [window](int index) {
    if (QMdiSubWindow* frame = window(index)) frame->close();
  };
  return GetDialogTable().Run(kDialogWindowList, this, request);
}

void CMainFrame::SetActiveDocument(QZ3BaseDoc* document) {
  if (document == nullptr || GetDocumentFrame(document) != nullptr) activeDocument_ = document;
}

void CMainFrame::TickDocuments() {
  for (QZ3BaseDoc* document : GetDocuments()) document->OnTick();
}

void CMainFrame::PassInitCompleteToSheets() {
  for (const OpenDocument& open : documents_) {
    if (auto* sheet = dynamic_cast<SchemaEditorFrame*>(open.frame))
      platform::QtMessageSink(&sheet->GetView()).Post(USERMSG_IDE_INIT_COMPLETE, 0, 0);
  }
}

// The debug document first, so that the live-control thread stops animating its
// sheet before the sheet goes. Frames next: their views hold the documents. The
// documents leave the open ones before their frames go, so the frames' ends find
// nothing to retire.
void CMainFrame::CloseAllDocuments() {
  CloseDebugDocument();
  std::vector<OpenDocument> closing = std::exchange(documents_, {});
  activeDocument_ = nullptr;
  for (OpenDocument& open : closing) {
    UntieItem(open.document.get());
    delete open.frame;
  }
  closing.clear();
  retired_.clear();
}

// ------------------------------------------------------------------ for the workspace

void CMainFrame::AskSaveItemDocument(WorkspaceItem& item) { SaveModifiedDocument(*this, item, false); }

void CMainFrame::ActivateAnotherDocument(QZ3BaseDoc* closing) {
  if (activeDocument_ != nullptr && activeDocument_ != closing) return;
  activeDocument_ = nullptr;
  for (QZ3BaseDoc* document : GetDocuments()) {
    if (document != closing) return SetActiveDocument(document);
  }
}

int CMainFrame::SaveItemDocument(const WorkspaceItem& item) {
  SetStatusText(platform::Format("Saving %s", item.filePath).c_str());
  if (item.document == nullptr) return 1;
  if (item.type == WSITEM_SCRIPT)
    return static_cast<BasicScriptEditorDoc*>(item.document)->OnSaveDocument(item.filePath.c_str()) != 0 ? 1 : 0;
  if (item.type != WSITEM_SHEET) return 1;
  auto* sheet = static_cast<SchemaEditorDoc*>(item.document);
  if (const std::string dump = DiagnosticDumpPath(); !dump.empty()) sheet->GetSheet()->DumpDatabase(dump.c_str());
  return sheet->OnSaveDocument(item.filePath.c_str()) != 0 ? 1 : 0;
}

bool CMainFrame::WriteScriptDocument(const WorkspaceItem& item) {
  auto* script = static_cast<BasicScriptEditorDoc*>(item.document);
  const bool modified = script->IsModified();
  const bool written = script->OnSaveDocument(item.filePath.c_str()) != 0;
  if (modified) script->SetModified(true);
  return written;
}

// The dump of every saved sheet: diag.txt in the workspace's "Lst" folder, made
// when missing.
std::string CMainFrame::DiagnosticDumpPath() {
  const std::string& workspace = GetWorkspaceManager().GetFolder();
  if (workspace.empty()) return {};
  const std::string folder = GetWorkspaceManager().GetFolderWithBackslash() + "Lst";
  platform::MakeDirectory(folder);
  return folder + "/diag.txt";
}

void CMainFrame::CloseItemDocument(const WorkspaceItem& item) {
  if (item.document == nullptr) {
    RaiseError(kMissingItem, 0, 1, kSource, __LINE__, item.filePath.c_str());
    return;
  }
  item.document->SetModifiedFlag(false);
  if (QMdiSubWindow* frame = GetDocumentFrame(item.document)) frame->close();
}

// ------------------------------------------------------------------ the document tabs

void CMainFrame::InitSheetFrameMap() {
  WatchDocumentTabs();
  mdiClient_->SetTabsShown([this] { WatchDocumentTabs(); });
}

void CMainFrame::WatchDocumentTabs() {
  documentTabs_ = mdiClient_->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (documentTabs_ != nullptr) documentTabs_->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != documentTabs_ || documentTabs_ == nullptr) return QMainWindow::eventFilter(watched, event);
  // The frame's menu of the document replaces the tab's window menu.
  if (event->type() == QEvent::ContextMenu) return true;
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) PostDocumentMenu(mouse->globalPosition().toPoint());
  }
  return false;
}

// The menu is for the active tab's document, whichever tab was clicked.
void CMainFrame::PostDocumentMenu(QPoint global) {
  platform::MessageBeep(platform::BeepKind::Simple);
  const QMdiSubWindow* frame = mdiClient_->currentSubWindow();
  const auto* documentFrame = dynamic_cast<const QZ3DocViewFrameBase*>(frame);
  if (documentFrame == nullptr) return;
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByDocument(documentFrame->GetDocument());
  if (item == nullptr) return;
  const intptr_t point = (global.x() & 0xFFFF) | (global.y() & 0xFFFF) << 16;
  PostMessageToMainFrame(USERMSG_DOCUMENT_CONTEXTMENU, item->documentId, point);
}
