/*
 * Keeps the list of open documents, each paired with the MDI window that shows it, and ties them
 * to the workspace's items. A document is made by a template's maker, adopted into the list
 * together with its frame, then loaded from its file and tied to its item. When a frame is
 * destroyed, its document leaves the list and is deleted a little later. The window list dialog,
 * the active document, saving, the timer tick and the tab bar's context menu all work from this
 * list or from the MDI area's current window.
 */
#include "qzstudio/mainframe/qt/DocumentsTool.h"

#include <QMdiSubWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtText.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/docbase/qt/QZ3DocViewFrameBase.h"
#include "qzstudio/mainframe/UserCopies.h"
#include "qzstudio/mainframe/qt/DialogCommand.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr const char* kSource = "mainframe/documents";
// Raised both for an item id the workspace does not hold and for closing an item that has no open
// document.
constexpr int kMissingItem = -5;
constexpr const char* kNewDocumentTitle = "-";

}  // namespace

// The activation message carries the document as a bare pointer in lParam, so SetActiveDocument
// checks it against the open documents before it is kept.
DocumentsTool::DocumentsTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  AddTemplate(kSheetTemplate, [this] { return NewSheetDocument(); });
  AddDialogCommand(commands, kCmdWindowList, kDialogWindowList, [this] { OpenWindowList(); });
  commands.AddMessage(USERMSG_DOCUMENT_ACTIVATED, [this](uintptr_t, intptr_t lParam) {
    SetActiveDocument(reinterpret_cast<QZ3BaseDoc*>(lParam));
    return intptr_t{0};
  });
}

DocumentsTool::~DocumentsTool() = default;

// ------------------------------------------------------------------ making and opening

void DocumentsTool::AddTemplate(uint16_t templateId, FrameServices::DocumentMaker maker) {
  templates_[templateId] = std::move(maker);
}

// Null when the id has no maker, the maker fails, or the document does not carry the number drawn
// here. With the counter at 6 the call draws 7, and only a document whose creation number is 7 is
// accepted. An unknown id uses up a number too.
QZ3BaseDoc* DocumentsTool::CreateDocumentFromTemplate(uint16_t templateId) {
  const int32_t number = ++NewDocumentCounter();
  const auto found = templates_.find(templateId);
  QZ3BaseDoc* document = found != templates_.end() ? found->second() : nullptr;
  if (document == nullptr || document->GetCreationNumber() != number) return nullptr;
  document->UpdateTitle(kNewDocumentTitle);
  return document;
}

// A new sheet view starts in the default colours (the symbol library's too): the
// environment's are put back over them.
QZ3BaseDoc* DocumentsTool::NewSheetDocument() {
  // The frame gets a reference to the document before ownership moves on. Moving the unique_ptr
  // leaves the document at its address, so the reference stays valid.
  auto owned = std::make_unique<SchemaEditorDoc>();
  auto* frame = new SchemaEditorFrame(*owned);
  QZ3BaseDoc* document = StartNewDocument(std::move(owned), frame);
  if (document != nullptr) frame_.ApplyEnvironmentColors();
  return document;
}

// The document is adopted before OnNewDocument, so that call already finds it among the open ones
// with its window in the MDI area. When it refuses, closing the frame is enough: the frame's
// destruction retires the document.
QZ3BaseDoc* DocumentsTool::StartNewDocument(std::unique_ptr<QZ3BaseDoc> owned, QMdiSubWindow* frame) {
  QZ3BaseDoc* document = AdoptDocument(std::move(owned), frame);
  if (document->OnNewDocument() == 0) {
    frame->close();
    return nullptr;
  }
  return document;
}

// Takes ownership of the document, while the frame deletes itself on closing. The raw pointer is
// read before the move, since `owned` is empty afterwards. The frame's destroyed signal is the one
// link from a closed window back to RetireDocument.
QZ3BaseDoc* DocumentsTool::AdoptDocument(std::unique_ptr<QZ3BaseDoc> owned, QMdiSubWindow* frame) {
  QZ3BaseDoc* document = owned.get();
  documents_.push_back({std::move(owned), frame});
  frame->setAttribute(Qt::WA_DeleteOnClose);
  connect(frame, &QObject::destroyed, this, [this, document] { RetireDocument(document); });
  frame_.GetMDIClient()->AddDocument(frame);
  return document;
}

// Ties a document to the item just made for it. The title and id are set first and stay even when
// no item is found; false then means that nothing was tied, the workspace was not marked modified
// and the active document is unchanged.
bool DocumentsTool::TieNewItemDocument(QZ3BaseDoc* document, uint16_t id, const std::string& name) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  document->UpdateTitle(name.c_str());
  document->SetDocumentId(id);
  WorkspaceItem* item = workspace.GetItemByDocument(document);
  if (item == nullptr) return false;
  workspace.SetItemDocument(*item, document);
  document->SetWorkspaceItemState(1);
  workspace.SetModified(1);
  SetActiveDocument(document);
  return true;
}

// A unit closes as a workspace document does: its item forgets it. The debug
// document closed by the user is forgotten by the frame.
void DocumentsTool::InstallOtherDocumentCloser() {
  // The closer captures nothing and looks the main frame up at each call, so it keeps no pointer
  // to this tool. The debug document is compared by address, so the end of another document in
  // debug mode leaves the current one remembered.
  SchemaEditorDoc::SetOtherDocumentCloser([](SchemaEditorDoc& closing) {
    if (closing.GetMode() == SchemaEditorDoc::kComponentEdit) GetWorkspaceManager().DocumentClosed(&closing);
    auto* frame = dynamic_cast<FrameServices*>(GetMainFrame());
    if (closing.GetMode() == SchemaEditorDoc::kDebug && frame != nullptr && frame->GetDebugDocument() == &closing)
      frame->ForgetDebugDocument();
  });
}

// The frame reports its end before its views go, and they hold the document: the
// document leaves the open ones at once and is deleted at the event loop's next turn,
// by its own number, so that no later document at its address is taken for it.
void DocumentsTool::RetireDocument(QZ3BaseDoc* document) {
  const auto open = std::find_if(documents_.begin(), documents_.end(),
                                 [document](const OpenDocument& o) { return o.document.get() == document; });
  if (open == documents_.end()) return;
  // The item, the active document and the debug document may each still point here. All three are
  // cleared while the document exists.
  UntieItem(document);
  if (activeDocument_ == document) activeDocument_ = nullptr;
  if (frame_.GetDebugDocument() == document) frame_.ForgetDebugDocument();
  const uint32_t number = ++retiredCount_;
  // Ownership moves out before the entry is erased; erasing first would delete the document while
  // the frame's views still use it. If three were retired before, this one is kept under 4 and the
  // queued call erases 4. When CloseAllDocuments has emptied the map meanwhile, that erase does
  // nothing.
  retired_.emplace(number, std::move(open->document));
  documents_.erase(open);
  QMetaObject::invokeMethod(
      this, [this, number] { retired_.erase(number); }, Qt::QueuedConnection);
}

void DocumentsTool::UntieItem(const QZ3BaseDoc* document) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  if (WorkspaceItem* item = workspace.GetItemByDocument(document)) workspace.SetItemDocument(*item, nullptr);
}

// Returns the item's document, opening it if needed. An open one only has its window brought to
// the front, scripts go through the frame, and sheets are loaded here if their file exists. Null
// for an unknown id, another item type or a failed load.
QZ3BaseDoc* DocumentsTool::OpenItemDocumentById(uint16_t id) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceItem* item = workspace.GetItemById(id);
  if (item == nullptr) {
    RaiseError(kMissingItem, 0, 1, kSource, __LINE__, nullptr);
    return nullptr;
  }
  if (item->document != nullptr) {
    if (QMdiSubWindow* frame = GetDocumentFrame(item->document)) frame_.GetMDIClient()->setActiveSubWindow(frame);
    return item->document;
  }
  if (item->type == WSITEM_SCRIPT) return frame_.OpenScriptItem(item->treeNode) != 0 ? item->document : nullptr;
  if (item->type != WSITEM_SHEET || !WorkspaceManager::ItemFileExists(*item)) return nullptr;
  auto* document = static_cast<SchemaEditorDoc*>(CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) return nullptr;
  document->SetDocumentId(item->documentId);
  // The user asked for the sheet: whatever keeps its file from opening is told him, once.
  std::string why;
  if (document->OnOpenDocument(item->filePath.c_str(), &why) == 0) {
    SchemaEditorDoc::TellRefusedFile(item->filePath, why);
    // The document was never tied to the item, so it gives the item's id back before its window
    // closes.
    document->SetDocumentId(0);
    GetDocumentFrame(document)->close();
    return nullptr;
  }
  // Tied only after the file has loaded: a failed load leaves the item without a document, and the
  // next request tries again.
  workspace.SetItemDocument(*item, document);
  workspace.RefreshItemImage(*item);
  return document;
}

// Opens a sheet by path without tying it to a workspace item. The file actually read is the one
// UserCopies answers with, and an empty answer ends the attempt. `why` may be null.
QZ3BaseDoc* DocumentsTool::OpenSheetFile(const std::string& requested, std::string* why) {
  const std::string path = UserCopies::ForThisUser().Open(requested, why);
  if (path.empty()) return nullptr;
  auto* document = static_cast<SchemaEditorDoc*>(CreateDocumentFromTemplate(kSheetTemplate));
  if (document == nullptr) {
    if (why != nullptr) *why = "the sheet's window could not be made";
    return nullptr;
  }
  if (document->OnOpenDocument(path.c_str(), why) == 0) {
    GetDocumentFrame(document)->close();
    return nullptr;
  }
  // Replaces the placeholder title from CreateDocumentFromTemplate with the bare file name.
  document->UpdateTitle(PathUtility::GetFileName(kQC_String(path.c_str())).GetSafeString());
  return document;
}

// ------------------------------------------------------------------ the open documents

std::vector<QZ3BaseDoc*> DocumentsTool::GetDocuments() const {
  std::vector<QZ3BaseDoc*> shown;
  for (const OpenDocument& open : documents_) shown.push_back(open.document.get());
  return shown;
}

QMdiSubWindow* DocumentsTool::GetDocumentFrame(const QZ3BaseDoc* document) const {
  for (const OpenDocument& open : documents_) {
    if (open.document.get() == document) return open.frame;
  }
  return nullptr;
}

// ------------------------------------------------------------------ the window list

std::vector<QMdiSubWindow*> DocumentsTool::DocumentWindows() const {
  // A window's position in this result is its index in the window list dialog. Hidden windows are
  // left out, which includes one that was closed but not yet deleted.
  std::vector<QMdiSubWindow*> windows;
  for (const OpenDocument& open : documents_) {
    if (open.frame != nullptr && !open.frame->isHidden()) windows.push_back(open.frame);
  }
  return windows;
}

int DocumentsTool::OpenWindowList() {
  // The windows are collected afresh at each call, because indexes shift: after index 0 of three
  // is closed, the former index 1 answers to 0. An index out of range gives null, and the action
  // does nothing.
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
    const auto found = std::find(windows.begin(), windows.end(), frame_.GetMDIClient()->activeSubWindow());
    // -1 tells the dialog that no listed window is active.
    return found != windows.end() ? static_cast<int>(found - windows.begin()) : -1;
  };
  request.activate = [this, window](int index) {
    if (QMdiSubWindow* frame = window(index)) frame_.GetMDIClient()->setActiveSubWindow(frame);
  };
  // Goes from the window to its document and on to the workspace item, as saving needs the item's
  // path. False when the window is gone, its document has no item or the save fails.
  request.save = [this, window](int index) {
    QMdiSubWindow* frame = window(index);
    for (const OpenDocument& open : documents_) {
      if (open.frame != frame || frame == nullptr) continue;
      const WorkspaceItem* item = GetWorkspaceManager().GetItemByDocument(open.document.get());
      return item != nullptr && frame_.SaveItemDocument(*item) != 0;
    }
    return false;
  };
  request.close = [window](int index) {
    if (QMdiSubWindow* frame = window(index)) frame->close();
  };
  return GetDialogTable().Run(kDialogWindowList, frame_.DialogParent(), request);
}

// Null clears the active document. A pointer that is not among the open documents is ignored, and
// it is only compared, never dereferenced, so a late message about a closed document does no harm.
void DocumentsTool::SetActiveDocument(QZ3BaseDoc* document) {
  if (document == nullptr || GetDocumentFrame(document) != nullptr) activeDocument_ = document;
}

bool DocumentsTool::IsSettled() const {
  const MDIClientWindow* area = frame_.GetMDIClient();
  // A hidden area has nothing to paint, so waiting for it would never end.
  if (!area->isVisible()) return true;
  const QList<QMdiSubWindow*> windows = area->subWindowList();
  const bool shown =
      std::any_of(windows.begin(), windows.end(), [](const QMdiSubWindow* window) { return !window->isHidden(); });
  const auto* current = dynamic_cast<QZ3DocViewFrameBase*>(area->activeSubWindow());
  // With no document window active, the area is settled only if no window is shown; otherwise an
  // activation is still to come.
  if (current == nullptr) return !shown;
  if (current->GetDocument() != activeDocument_) return false;
  auto* sheet = dynamic_cast<SchemaEditorFrame*>(area->activeSubWindow());
  // A sheet must also be ready and painted; other kinds of document have nothing further to wait
  // for.
  return sheet == nullptr || (sheet->GetView().IsReady() && sheet->GetView().IsPainted());
}

void DocumentsTool::TickDocuments() {
  // Loops over a separate list, so a document opened or closed during OnTick does not invalidate
  // the iteration.
  for (QZ3BaseDoc* document : GetDocuments()) document->OnTick();
}

void DocumentsTool::PassInitCompleteToSheets() {
  for (const OpenDocument& open : documents_) {
    if (auto* sheet = dynamic_cast<SchemaEditorFrame*>(open.frame))
      platform::QtMessageSink(&sheet->GetView()).Post(USERMSG_IDE_INIT_COMPLETE, 0, 0);
  }
}

// The debug document first, so that the live-control thread stops animating its
// sheet before the sheet goes. Frames next: their views hold the documents. The
// documents leave the open ones before their frames go, so the frames' ends find
// nothing to retire.
void DocumentsTool::CloseAllDocuments() {
  frame_.CloseDebugDocument();
  // `closing` keeps the documents alive until every frame is deleted; clearing it afterwards
  // deletes them.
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

void DocumentsTool::ActivateAnotherDocument(QZ3BaseDoc* closing) {
  // Does nothing while a document other than the closing one is active. Otherwise the earliest
  // opened of the rest takes over: with A, B and C open and B closing, that is A. Only the record
  // changes; no window is brought forward.
  if (activeDocument_ != nullptr && activeDocument_ != closing) return;
  activeDocument_ = nullptr;
  for (QZ3BaseDoc* document : GetDocuments()) {
    if (document != closing) return SetActiveDocument(document);
  }
}

// The document writes itself; a report of it, when it gives one, goes to the
// workspace's diagnostic dump first.
int DocumentsTool::SaveItemDocument(const WorkspaceItem& item) {
  // An item without an open document has nothing to write and counts as saved, so the result is 1.
  frame_.SetStatusText(platform::Format("Saving %s", item.filePath).c_str());
  QZ3BaseDoc* document = item.document;
  if (document == nullptr) return 1;
  if (document->ReportsOnSave()) {
    if (const std::string dump = DiagnosticDumpPath(); !dump.empty()) document->WriteSaveReport(dump.c_str());
  }
  return document->SaveItemFile(item.filePath.c_str()) != 0 ? 1 : 0;
}

// The dump of every saved sheet: diag.txt in the workspace's "Lst" folder, made
// when missing.
std::string DocumentsTool::DiagnosticDumpPath() {
  const std::string& workspace = GetWorkspaceManager().GetFolder();
  // Without a workspace folder the path is empty, and SaveItemDocument then skips the report but
  // still saves the sheet.
  if (workspace.empty()) return {};
  const std::string folder = GetWorkspaceManager().GetFolderWithBackslash() + "Lst";
  platform::MakeDirectory(folder);
  return folder + "/diag.txt";
}

void DocumentsTool::CloseItemDocument(const WorkspaceItem& item) {
  if (item.document == nullptr) {
    RaiseError(kMissingItem, 0, 1, kSource, __LINE__, item.filePath.c_str());
    return;
  }
  // Drops the modified mark before closing, so unsaved changes are given up; a caller that wants
  // them kept calls SaveItemDocument first.
  item.document->SetModifiedFlag(false);
  if (QMdiSubWindow* frame = GetDocumentFrame(item.document)) frame->close();
}

// ------------------------------------------------------------------ the document tabs

void DocumentsTool::WatchDocumentTabs() {
  // QMdiArea has a tab bar only in its tabbed view, so that view must be set before this call;
  // otherwise nothing is found and no filter is installed. Searching direct children only leaves
  // out tab bars inside the documents.
  documentTabs_ = frame_.GetMDIClient()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (documentTabs_ != nullptr) documentTabs_->installEventFilter(this);
}

bool DocumentsTool::eventFilter(QObject* watched, QEvent* event) {
  if (watched != documentTabs_ || documentTabs_ == nullptr) return QObject::eventFilter(watched, event);
  // The frame's menu of the document replaces the tab's window menu.
  if (event->type() == QEvent::ContextMenu) return true;
  // The press is only observed: the filter returns false, so the tab bar still handles the click
  // itself.
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) PostDocumentMenu(mouse->globalPosition().toPoint());
  }
  return false;
}

// The menu is for the active tab's document, whichever tab was clicked.
void DocumentsTool::PostDocumentMenu(QPoint global) {
  platform::MessageBeep(platform::BeepKind::Simple);
  const QMdiSubWindow* frame = frame_.GetMDIClient()->currentSubWindow();
  const auto* documentFrame = dynamic_cast<const QZ3DocViewFrameBase*>(frame);
  if (documentFrame == nullptr) return;
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByDocument(documentFrame->GetDocument());
  if (item == nullptr) return;
  // Packs the screen position into one value, x in the low 16 bits and y in the next 16: x 300 and
  // y 200 give 200 * 65536 + 300 = 13107500. On a monitor left of the primary one x can be
  // negative; -5 is stored as 65531, so the receiver must read each half as a signed 16-bit
  // number.
  const intptr_t point = (global.x() & 0xFFFF) | (global.y() & 0xFFFF) << 16;
  PostMessageToMainFrame(USERMSG_DOCUMENT_CONTEXTMENU, item->documentId, point);
}
