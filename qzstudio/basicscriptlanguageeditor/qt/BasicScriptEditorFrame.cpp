/*
 * Puts the view into the frame's splitter and passes activation and closing of the window on to
 * the document.
 */
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"

#include <QCloseEvent>

#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"

BasicScriptEditorFrame::BasicScriptEditorFrame(BasicScriptEditorDoc& document, QWidget* parent)
    : QZ3DocViewFrameBase(parent), doc_(document), view_(new BasicScriptEditorView(document)) {
  GetSplitter().SetPane(1, 1, view_);
  SetDocument(&doc_);
  QObject::connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { doc_.NotifyMainFrame(); });
}

void BasicScriptEditorFrame::closeEvent(QCloseEvent* event) {
  QZ3DocViewFrameBase::closeEvent(event);
  // A refused close leaves the window open, so the document must stay attached.
  if (event->isAccepted()) doc_.OnCloseDocument();
}
