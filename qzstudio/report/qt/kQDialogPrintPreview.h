// The modeless panel over the print preview: the workspace's sheets with a check box
// each (unchecked sheets leave the preview), the page and preview options, the
// margins, printer set-up, print, close and the page navigation with its "n/N" text.
// Close stays disabled while the engine prepares or prints.
#pragma once

#include "qzstudio/docview/qt/kQC_DialogBase.h"

class PrintEngine;
class kQClientView;

class kQDialogPrintPreview : public kQC_DialogBase {
 public:
  static constexpr int kTemplateId = 41;
  enum : int {
    kIdList = 279,
    kIdSelectAll = 281,
    kIdDocTypesText = 1285,
    kIdDocTypes = 290,
    kIdDocsText = 1282,
    kIdScaleText = 1283,
    kIdDocsPerPage = 296,
    kIdScale = 284,
    kIdScaleSpin = 283,
    kIdFitInPage = 547,
    kIdProjectName = 291,
    kIdPrintColours = 295,
    kIdPageNumber = 292,
    kIdDocNames = 282,
    kIdPrintDate = 294,
    kIdMarginLR = 285,
    kIdMarginTB = 287,
    kIdPagesPerView = 298,
    kIdZoomText = 1284,
    kIdZoom = 293,
    kIdPrinterSetup = 297,
    kIdHide = 289,
    kIdFitView = 299,
    kIdQuality = 207,
    kIdClose = 208,
    kIdPrint = 209,
    kIdFirst = 900,
    kIdPrevious = 901,
    kIdNext = 902,
    kIdLast = 903,
    kIdPageText = 1080
  };

  kQDialogPrintPreview(PrintEngine& engine, kQClientView& view);
  int OnInitDialog() override;

  // Refills the sheet list from the render.
  void RefreshList();
  // Sets the controls from the engine and the preview window, then the page text.
  void RefreshControls();
  // Close is enabled only while the engine neither prepares nor prints.
  void UpdateCloseState();
  std::string GetPageText() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Redraw();
  void UpdatePageText();
  void ApplyFitViewState();
  void OnCommand(int id);
  void OnListChanged(int row, bool checked);
  void OnMarginsChanged();

  PrintEngine& engine_;
  kQClientView& view_;
  bool filling_ = false;
};
