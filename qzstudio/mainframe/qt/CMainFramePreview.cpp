// The print preview of the workspace's sheets: the frame gives its client area to the
// preview window of a print engine (made by the factory the print engine registered)
// and takes its normal layout back when the preview ends.
#include <QDockWidget>
#include <QMenuBar>

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/dockingpanes/QZToolBar.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/variables/BuildWorkspace.h"
#include "symengine/libraryv200/LibraryV200.h"

void CMainFrame::AddPreviewCommands() {
  // Both commands share this rule, so neither is offered while a preview holds the frame or before
  // a print engine has registered its factory.
  const auto offered = [this] { return !previewLayout_ && HasPrintPreviewFactory(); };
  handlers_[kCmdPrintPreview] = {[this] { EnterPrintPreview(); }, offered};
  handlers_[kCmdPrint] = {[this] { PrintSheets(); }, offered};
}

// Zero gives the client area up, any other value restores it. A call for the state already in
// force does nothing: a second 0 would find everything hidden and empty the list the restore
// depends on.
void CMainFrame::SetPreviewLayout(int normal) {
  if (normal == 0) {
    if (previewLayout_) return;
    previewLayout_ = true;
    std::vector<QWidget*> windows{mdiClient_, menuBar()};
    for (const auto& [id, toolbar] : toolbars_) windows.push_back(toolbar);
    for (const auto& [id, pane] : panes_) windows.push_back(pane);
    previewHidden_.clear();
    for (QWidget* window : windows) {
      // A window hidden beforehand stays off the list, so it does not appear when the preview
      // ends.
      if (window == nullptr || window->isHidden()) continue;
      window->hide();
      window->setEnabled(false);
      previewHidden_.push_back(window);
    }
    return;
  }
  if (!previewLayout_) return;
  previewLayout_ = false;
  for (QWidget* window : previewHidden_) {
    window->setEnabled(true);
    window->show();
  }
  previewHidden_.clear();
}

int CMainFrame::EnterPrintPreview() {
  if (previewLayout_) return 0;
  // The layout switches before the engine is made, so a factory that returns nothing has to be
  // answered by switching it back.
  SetPreviewLayout(0);
  printEngine_ = CreatePrintPreviewEngine();
  if (!printEngine_) {
    SetPreviewLayout(1);
    return 0;
  }
  printJob_ = PrintJobDescription{};
  printJob_.owner = this;
  printEngine_->SetRender(&printRender_);
  const IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  printEngine_->SetMargins(options.prt_marginL / 100, options.prt_marginT / 100, options.prt_marginR / 100,
                           options.prt_marginB / 100);
  printEngine_->Run(printJob_);
  return 1;
}

int CMainFrame::PrintSheets() {
  // A successful entry has just made and run the engine, so it exists below; a preview already
  // open makes the entry return 0 and nothing is printed.
  if (EnterPrintPreview() == 0) return 0;
  printEngine_->PrintWhenReady();
  return 1;
}

int CMainFrame::LeavePrintPreview() {
  printRender_.ClearSheets();
  printEngine_.reset();
  SetPreviewLayout(1);
  // Comes after the layout is restored, since the enable rule of the print commands reads the
  // preview flag.
  UpdateCommandStates();
  return 0;
}

int CMainFrame::PreparePrintSheets() {
  const float scale = printEngine_ ? printEngine_->GetPreviewScale() : 1.0f;
  return printRender_.CollectSheets(GetBuildWorkspace(), scale);
}

void CMainFrame::SetPrintBlackAndWhite(int flag) {
  if (library_) library_->SetBlackAndWhiteMode(flag);
  printRender_.SetBlackAndWhite(flag != 0);
}

void CMainFrame::EndPrintPreview() {
  // Posted: the engine asking is deleted by the answer.
  Post(USERMSG_PREVIEW_UPDATE, 0, 0);
}
