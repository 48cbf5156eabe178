// The frame's documents: made from their templates, each shown in its frame in the
// document area, tied to its workspace item when it opens one, saved and closed for
// the workspace, ticked by the frame's timer; the window list; and the document
// area's tab bar, whose right click asks for the menu of the active tab's document.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTabBar>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"

class QMdiSubWindow;

class DocumentsTool : public QObject {
 public:
  DocumentsTool(FrameServices& frame, CommandRegistry& commands);
  ~DocumentsTool() override;

  void AddTemplate(uint16_t templateId, FrameServices::DocumentMaker maker);
  // A new empty document of the template (88: a sheet) in its frame; null when the
  // template makes none.
  QZ3BaseDoc* CreateDocumentFromTemplate(uint16_t templateId);
  QZ3BaseDoc* StartNewDocument(std::unique_ptr<QZ3BaseDoc> document, QMdiSubWindow* frame);
  bool TieNewItemDocument(QZ3BaseDoc* document, uint16_t id, const std::string& name);
  void InstallOtherDocumentCloser();
  // Opens the document of the item (a sheet) tied to it, or brings it to the front
  // when it is open; null when no item has the id or its file does not open (told
  // in a box that names the file and why).
  QZ3BaseDoc* OpenItemDocumentById(uint16_t id);
  // Opens a sheet file (.dfb, .fbd) outside the workspace, one of the data folder from
  // the user's copy (UserCopies), in a window titled by the file's name; null, with the
  // reason in `why` when given, when it does not open.
  QZ3BaseDoc* OpenSheetFile(const std::string& path, std::string* why = nullptr);
  // The open documents, in the order they opened, and the frame that shows one.
  std::vector<QZ3BaseDoc*> GetDocuments() const;
  QMdiSubWindow* GetDocumentFrame(const QZ3BaseDoc* document) const;
  // Window > Windows...: the window list over the shown document windows in the order
  // they opened, which brings one to the front, saves or closes documents. Its answer.
  int OpenWindowList();
  QZ3BaseDoc* GetActiveDocument() const { return activeDocument_; }
  void SetActiveDocument(QZ3BaseDoc* document);
  // True when the document area has settled: the document window it shows is the
  // active one and its document the active document, a sheet's view ready and painted;
  // or it shows no document, or is hidden (by the print preview).
  bool IsSettled() const;
  void ActivateAnotherDocument(QZ3BaseDoc* closing);
  int SaveItemDocument(const WorkspaceItem& item);
  void CloseItemDocument(const WorkspaceItem& item);
  void CloseAllDocuments();
  void TickDocuments();
  // The sheet views learn that the start-up is complete: they may paint, from a reset.
  void PassInitCompleteToSheets();
  // The right click on the document area's tabs, watched on its tab bar of the moment.
  void WatchDocumentTabs();
  // The tab bar of the document area, whose right click posts the document menu.
  QTabBar* GetDocumentTabBar() const { return documentTabs_.data(); }

 protected:
  // A right click on the document area's tabs.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct OpenDocument {
    std::unique_ptr<QZ3BaseDoc> document;
    QMdiSubWindow* frame = nullptr;
  };
  QZ3BaseDoc* NewSheetDocument();
  // Shows the document's frame in the document area; the document goes when its
  // frame has gone.
  QZ3BaseDoc* AdoptDocument(std::unique_ptr<QZ3BaseDoc> document, QMdiSubWindow* frame);
  void RetireDocument(QZ3BaseDoc* document);
  // The workspace item of the document, if any, no longer has it.
  static void UntieItem(const QZ3BaseDoc* document);
  // The frames of the open documents not closed, in the order they opened.
  std::vector<QMdiSubWindow*> DocumentWindows() const;
  void PostDocumentMenu(QPoint global);
  // Lst/diag.txt of the workspace folder (the folder made), empty without a workspace folder.
  static std::string DiagnosticDumpPath();

  FrameServices& frame_;
  std::map<uint16_t, FrameServices::DocumentMaker> templates_;
  QZ3BaseDoc* activeDocument_ = nullptr;
  std::vector<OpenDocument> documents_;
  // Documents whose frames have gone, by their retirement number, until the event
  // loop's next turn.
  std::map<uint32_t, std::unique_ptr<QZ3BaseDoc>> retired_;
  uint32_t retiredCount_ = 0;
  // The document area's tab bar while the documents are tabs (Cascade and Tile take it away).
  QPointer<QTabBar> documentTabs_;
};
