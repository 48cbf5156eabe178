// The base of every editor frame (an MDI child window): it holds the Splitter in
// which a derived frame lays out its panes, titles itself after its document, and
// takes two one-time registrations, its sheet view and its document. Closing never
// asks to save.
#pragma once

#include <QMdiSubWindow>

#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/docbase/qt/Splitter.h"

class QZ3DocViewFrameBase : public QMdiSubWindow, public DocumentFrameLink {
 public:
  explicit QZ3DocViewFrameBase(QWidget* parent = nullptr);

  Splitter& GetSplitter() { return *splitter_; }

  // The second registration of either reports internal error -1 and replaces the first.
  void SetSheetView(QWidget* view);
  QWidget* GetSheetView() const { return sheetView_; }
  void SetDocument(QZ3BaseDoc* document);
  QZ3BaseDoc* GetDocument() const { return document_; }

  void UpdateFrameTitle(const std::string& title) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* sheetView_ = nullptr;
  QZ3BaseDoc* document_ = nullptr;
  Splitter* splitter_;
};
