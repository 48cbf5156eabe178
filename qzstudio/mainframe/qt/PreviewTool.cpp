/*
 * Runs the preview around one flag, previewLayout_, which refuses a second entry and withdraws
 * both print commands while it is set. Entering clears the client area, makes the engine, gives it
 * the sheet render and the margins and runs the job; printing is the same entry followed by a
 * request to the engine. The end is a posted message whose handler drops the sheets, then the
 * engine, then restores the windows.
 */
#include "qzstudio/mainframe/qt/PreviewTool.h"

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/variables/BuildWorkspace.h"
#include "symengine/libraryv200/LibraryV200.h"

PreviewTool::PreviewTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  const auto offered = [this] { return !previewLayout_ && HasPrintPreviewFactory(); };
  commands.Add(
      kCmdPrintPreview, [this] { EnterPrintPreview(); }, offered);
  commands.Add(
      kCmdPrint, [this] { PrintSheets(); }, offered);
  commands.AddMessage(USERMSG_PREVIEW_UPDATE, [this](uintptr_t, intptr_t) -> intptr_t { return LeavePrintPreview(); });
}

PreviewTool::~PreviewTool() = default;

// A request for the layout already in force does nothing, so previewHidden_ is not overwritten by
// a second call.
void PreviewTool::SetPreviewLayout(int normal) {
  if (normal == 0) {
    if (previewLayout_) return;
    previewLayout_ = true;
    const std::vector<QWidget*> windows = frame_.LayoutWindows();
    previewHidden_.clear();
    for (QWidget* window : windows) {
      // A window hidden beforehand is not recorded, so the end of the preview does not bring it
      // up.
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

int PreviewTool::EnterPrintPreview() {
  if (previewLayout_) return 0;
  SetPreviewLayout(0);
  printEngine_ = CreatePrintPreviewEngine();
  if (!printEngine_) {
    // The windows are hidden by now: without this the frame would stay bare and both print
    // commands disabled.
    SetPreviewLayout(1);
    return 0;
  }
  printJob_ = PrintJobDescription{};
  printJob_.owner = &frame_.PreviewOwner();
  printEngine_->SetRender(&printRender_);
  const IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  // The options hold hundredths of what the engine takes: a stored 2500 is passed as 25.
  printEngine_->SetMargins(options.prt_marginL / 100, options.prt_marginT / 100, options.prt_marginR / 100,
                           options.prt_marginB / 100);
  printEngine_->Run(printJob_);
  return 1;
}

int PreviewTool::PrintSheets() {
  if (EnterPrintPreview() == 0) return 0;
  printEngine_->PrintWhenReady();
  return 1;
}

int PreviewTool::LeavePrintPreview() {
  printRender_.ClearSheets();
  printEngine_.reset();
  SetPreviewLayout(1);
  frame_.UpdateCommandStates();
  return 0;
}

int PreviewTool::PreparePrintSheets() {
  const float scale = printEngine_ ? printEngine_->GetPreviewScale() : 1.0f;
  return printRender_.CollectSheets(GetBuildWorkspace(), scale);
}

void PreviewTool::SetPrintBlackAndWhite(int flag) {
  if (LibraryV200* library = frame_.GetLoadedLibrary()) library->SetBlackAndWhiteMode(flag);
  printRender_.SetBlackAndWhite(flag != 0);
}

void PreviewTool::EndPrintPreview() {
  // Posted: the engine asking is deleted by the answer.
  frame_.PostToFrame(USERMSG_PREVIEW_UPDATE, 0, 0);
}
