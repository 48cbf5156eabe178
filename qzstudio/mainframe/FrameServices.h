// What the frame's tools ask of the frame: its status texts and title, the window
// their dialogs open over, the configuration save, the panes, the open documents and
// the few commands one tool runs for another. The frame answers; the tools see the
// frame through this alone. The window types are only named here, never used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qzstudio/controls/TreeStore.h"
#include "symengine/compnent/BrowsingString.h"

class COutputWnd;
class LibraryV200;
class MDIClientWindow;
class PrintPreviewHost;
class QMdiSubWindow;
class QWidget;
class QZ3BaseDoc;
class SchemaEditorDoc;
class WatchWindow;
class kQC_LibraryDockBar;
struct WorkspaceItem;

class FrameServices {
 public:
  virtual ~FrameServices() = default;
  using DocumentMaker = std::function<QZ3BaseDoc*()>;

  // ---- The window.
  // The window the dialogs and file choosers open over.
  virtual QWidget* DialogParent() = 0;
  // The windows the print preview hides: the document area, the menu bar, the
  // toolbars and the panes.
  virtual std::vector<QWidget*> LayoutWindows() const = 0;
  // The window a print preview covers, which it asks for the sheets.
  virtual PrintPreviewHost& PreviewOwner() = 0;
  virtual void SetStatusText(const char* text) = 0;
  // The text in the status bar and as a message of the build tab; 1.
  virtual int ShowStatusMessage(const char* text) = 0;
  // The status bar's panes as the frame's tick shows them, at once.
  virtual void UpdateStatusPanes() = 0;
  // "X: %d,Y: %d (%s)" in the cursor pane, at once.
  virtual void SetCursorText(int32_t x, int32_t y, const char* name) = 0;
  // The window's text: the product's name, " - " and the text.
  virtual void SetMainTitle(const std::string& text) = 0;
  // The window's text: the product's name and the words in brackets.
  virtual void SetEmptyTitle(const char* what) = 0;
  // Posts a message to the frame, handled at the event loop's next turn.
  virtual void PostToFrame(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // True once the frame is closing.
  virtual bool IsClosing() const = 0;

  // ---- Commands and configuration.
  virtual int ExecuteCommand(uint16_t id) = 0;
  virtual void UpdateCommandStates() = 0;
  virtual int SaveXmlConfiguration(int flag) = 0;

  // ---- Panes and the symbol library the frame loaded.
  virtual COutputWnd* GetOutputPane() const = 0;
  virtual WatchWindow* GetWatchPane() const = 0;
  virtual kQC_LibraryDockBar* GetLibraryPane() const = 0;
  virtual MDIClientWindow* GetMDIClient() const = 0;
  virtual LibraryV200* GetLoadedLibrary() const = 0;

  // ---- Workspaces.
  // Opens a workspace file; false, with the reason in `why` when given, when it does not load.
  virtual bool OpenWorkspace(const std::string& path, std::string* why = nullptr) = 0;
  // Opens a workspace or sheet file as File > Open Workspace does once its file is
  // chosen (the open workspace closed first, a failure told); 1, or 0.
  virtual int OpenChosenWorkspace(const std::string& path) = 0;
  // The workspace file becomes the first of the File menu's recent workspaces.
  virtual void AddRecentFile(const std::string& path) = 0;
  // "Saving all ...", the workspace's unconditional save-all, "Done"; 1.
  virtual int SaveAllDocuments() = 0;
  // Closes the workspace and every document; 1.
  virtual int CloseWorkspaceCommand() = 0;
  // Disconnects from the controller when a link to it is up, before it returns; 1.
  virtual int DisconnectIfNeeded() = 0;
  // The folder of the path becomes the configuration's last project folder; 1.
  virtual int SetLastProjectFolder(const std::string& path) = 0;
  // Before a build: the modified workspace and documents saved after asking; 0 when refused.
  virtual int SaveBeforeBuild() = 0;

  // ---- Documents.
  // How documents of a template are made (the document shown in its frame), and one
  // made: null when the template makes none.
  virtual void AddDocumentTemplate(uint16_t templateId, DocumentMaker maker) = 0;
  virtual QZ3BaseDoc* CreateDocumentFromTemplate(uint16_t templateId) = 0;
  // Shows the new document in its frame and starts it empty; null (the frame closed)
  // when it does not start.
  virtual QZ3BaseDoc* StartNewDocument(std::unique_ptr<QZ3BaseDoc> document, QMdiSubWindow* frame) = 0;
  // The new item document takes the name as its title and the id, is tied to the
  // item added for it, marked new and made the active document; false when no item
  // holds it.
  virtual bool TieNewItemDocument(QZ3BaseDoc* document, uint16_t id, const std::string& name) = 0;
  // Units and the debug document close as the workspace's documents do.
  virtual void InstallOtherDocumentCloser() = 0;
  virtual QZ3BaseDoc* OpenItemDocumentById(uint16_t id) = 0;
  virtual std::vector<QZ3BaseDoc*> GetDocuments() const = 0;
  virtual QMdiSubWindow* GetDocumentFrame(const QZ3BaseDoc* document) const = 0;
  virtual void SetActiveDocument(QZ3BaseDoc* document) = 0;
  virtual void AskSaveItemDocument(WorkspaceItem& item) = 0;
  virtual int SaveItemDocument(const WorkspaceItem& item) = 0;
  virtual void CloseItemDocument(const WorkspaceItem& item) = 0;
  virtual void CloseAllDocuments() = 0;

  // ---- What one tool does for another.
  // The environment's colours to the symbol library and every open sheet.
  virtual void ApplyEnvironmentColors() = 0;
  // Opens the script of the tree node's item, or brings it to the front; 1, or 0.
  virtual int OpenScriptItem(TreeNode node) = 0;
  virtual int OpenDebugDocument(WorkspaceItem* item) = 0;
  virtual int CloseDebugDocument() = 0;
  virtual SchemaEditorDoc* GetDebugDocument() const = 0;
  virtual void ForgetDebugDocument() = 0;
  // A sheet removed from the workspace or renamed: the debug document and the
  // watches follow the workspace's sheets as they are now.
  virtual void FollowWorkspaceSheets() = 0;
  // While a download runs the debug document offers no other sheet.
  virtual void SetDownloadRunning(bool running) = 0;
  // The variable names the component dialogs offer, and the list refilled.
  virtual ResourceBrowsingList& GetResourceBrowsingList() = 0;
  virtual int RebuildResourceBrowsingList() = 0;
  // The end of a build the automatic test may wait for.
  virtual void OnCompileEnded() = 0;
};
