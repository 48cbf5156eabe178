// BasicScriptEditorFrame: the MDI child frame of a script document, holding its one
// view. It tells the main frame when it becomes the active document; closing it
// detaches the document from its workspace item.
#pragma once

#include "qzstudio/basicscriptlanguageeditor/BasicScriptEditorDoc.h"
#include "qzstudio/docbase/qt/QZ3DocViewFrameBase.h"

class BasicScriptEditorView;

class BasicScriptEditorFrame : public QZ3DocViewFrameBase {
 public:
  explicit BasicScriptEditorFrame(BasicScriptEditorDoc& document, QWidget* parent = nullptr);

  BasicScriptEditorView& GetView() { return *view_; }
  BasicScriptEditorDoc& GetScriptDocument() { return doc_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  BasicScriptEditorDoc& doc_;
  BasicScriptEditorView* view_;
};
