// The print preview of the workspace's sheets: the frame gives its client area to the
// preview window of a print engine (made by the factory the print engine registered)
// and takes its normal layout back when the preview ends.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "qzstudio/mainframe/CommandRegistry.h"
#include "qzstudio/mainframe/FrameServices.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/PrintPreviewEngine.h"

class PreviewTool {
 public:
  PreviewTool(FrameServices& frame, CommandRegistry& commands);
  ~PreviewTool();

  // kCmdPrintPreview: the preview in the frame's client area; 0 when it is open or none opens.
  int EnterPrintPreview();
  // File > Print (kCmdPrint): the preview opened, its pages shown, and the sheets printed
  // on the printer its preparation asks for; 0 when no preview opens.
  int PrintSheets();
  // USERMSG_PREVIEW_UPDATE: the engine deleted and the normal layout back; 0.
  int LeavePrintPreview();
  bool IsInPrintPreview() const { return previewLayout_; }
  FBD_Print& GetPrintRender() { return printRender_; }
  // What the preview asks of the window it covers.
  int PreparePrintSheets();
  void SetPrintBlackAndWhite(int flag);
  void EndPrintPreview();

 private:
  void SetPreviewLayout(int normal);

  FrameServices& frame_;
  // The sheets' render, the engine while the preview is open (it refers to the
  // render), its job and the windows its layout hid.
  FBD_Print printRender_;
  PrintJobDescription printJob_;
  std::unique_ptr<PrintPreviewEngine> printEngine_;
  std::vector<QWidget*> previewHidden_;
  bool previewLayout_ = false;
};
