// The environment sheet "Environment Configuration": the pages Colors, Sheet Setup
// and Printing Options (Debug Options is built, never added) over the opener's
// copies (EnvironmentCopies). OK saves every page without validating and ends with
// 0x6FFF, handing the sheet's own copies back to the opener's; any other end leaves
// the opener's copies as given; Apply, enabled only on Colors, posts
// USERMSG_PAGE_APPLY_NOW to the sheet, which answers with USERMSG_CONFIG_APPLIED to
// the main frame.
#pragma once

#include <QImage>
#include <vector>

#include "qzstudio/dialogs/EnvironmentCopies.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

class ColorPicker;
class DEnvironmentConfig;
class kQC_ListCtrl;
class kQC_SpinCtrl;
namespace ide {
class kQC_ComboBox;
}

class EnvironmentPage : public kQC_PropertyPage {
 public:
  EnvironmentPage(int templateId, DEnvironmentConfig& sheet);

 protected:
  DEnvironmentConfig& Sheet() const { return sheet_; }
  // An edit that takes "0123456789." and its spin, bound both ways.
  kQC_SpinCtrl* AddSpin(int editId, int spinId, const QRect& editRect);
  // The value of the spin (0 when the page has none of that id).
  double SpinValueOf(int spinId) const;

 private:
  DEnvironmentConfig& sheet_;
};

class Page_Colors : public EnvironmentPage {
 public:
  enum : int { kIdList = 325, kIdPicker = 688, kIdPresets = 691 };
  explicit Page_Colors(DEnvironmentConfig& sheet);
  int OnInitDialog() override;
  int OnSetActive() override;

  // The swatch images in list order (one per used item).
  const std::vector<QImage>& Swatches() const { return swatches_; }
  // The row selected: the picker shows its colour.
  void OnRowSelected(int row);
  void OnColorChosen(uint32_t colour);
  void OnPresetChosen(int index);

 private:
  void BuildSwatches();
  void SelectMatchingPreset();

  kQC_ListCtrl* list_;
  ColorPicker* picker_;
  ide::kQC_ComboBox* presets_;
  std::vector<QImage> swatches_;
};

class Page_SheetSetup : public EnvironmentPage {
 public:
  explicit Page_SheetSetup(DEnvironmentConfig& sheet);
  int OnInitDialog() override;
  int OnSetActive() override;
  int SavePageData() override;
};

class Page_PrintingOptions : public EnvironmentPage {
 public:
  explicit Page_PrintingOptions(DEnvironmentConfig& sheet);
  int OnInitDialog() override;
  int OnSetActive() override;
  int SavePageData() override;
};

class Page_DebugOptions : public EnvironmentPage {
 public:
  explicit Page_DebugOptions(DEnvironmentConfig& sheet);
  int OnInitDialog() override;
  int OnSetActive() override;
};

class DEnvironmentConfig : public kQC_PropertySheet {
 public:
  DEnvironmentConfig(QWidget* parent, EnvironmentCopies& copies);

  int OnInitDialog() override;
  void OnCommand(int id) override;

  EnvironmentCopies& Copies() { return copies_; }
  DisplayOptions& GetColors() { return copies_.colors; }
  int16_t (&GetSheetSetup())[kSheetSetupCount] { return copies_.sheetSetup; }
  int16_t (&GetPrintingOptions())[kMarginCount] { return copies_.margins; }
  Page_Colors& ColorsPage() { return colors_; }

 protected:
  bool event(QEvent* event) override;

 private:
  EnvironmentCopies& given_;
  EnvironmentCopies copies_;  // what the pages edit
  Page_Colors colors_;
  Page_SheetSetup sheetSetup_;
  Page_PrintingOptions printing_;
  Page_DebugOptions debug_;
};
