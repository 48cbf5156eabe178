// The property sheet "FBD Page Properties" with its one page "FBD Sheet Setup": the
// size of a sheet between the smallest one its content needs and 20000 units. The
// opener fills the sheet size record before the run and reads it after OK (result
// 0x6FFF), resizing the sheet when IsModified says a size changed. Apply, disabled
// whenever the page becomes active, only tells the main frame (USERMSG_CONFIG_APPLIED).
#pragma once

#include "qzstudio/dialogs/SheetSizeRecord.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

class DFBDPageProperties;

class FBDPage_SheetSetup : public kQC_PropertyPage {
 public:
  enum : int { kIdX = 666, kIdXSpin = 667, kIdY = 669, kIdYSpin = 670, kIdInUseX = 673, kIdInUseY = 675 };

  explicit FBDPage_SheetSetup(DFBDPageProperties& sheet);
  int OnInitDialog() override;
  int OnSetActive() override;
  // The spins' values into the record, within its limits.
  int SavePageData() override;

 private:
  DFBDPageProperties& sheet_;
};

class DFBDPageProperties : public kQC_PropertySheet {
 public:
  // The caption is always "FBD Page Properties", whatever is passed.
  DFBDPageProperties(const char* caption, QWidget* parent, int firstPage = 0);

  int OnInitDialog() override;
  void OnCommand(int id) override;

  SheetSizeRecord& GetSheetSize() { return record_; }
  bool IsModified() const { return record_.modified; }
  FBDPage_SheetSetup& SetupPage() { return page_; }

 protected:
  bool event(QEvent* event) override;

 private:
  SheetSizeRecord record_;
  FBDPage_SheetSetup page_;
};
