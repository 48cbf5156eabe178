// The printing render of ladder and FBD sheets: one page per sheet item, each drawn
// by its item's renderers (the preview's in mode 0, the printer's in mode 1). The
// main frame owns one for the life of the program and fills its items for each
// print preview.
#pragma once

#include <memory>
#include <vector>

#include "qzstudio/report/PrintSheetItem.h"
#include "qzstudio/report/kQPrintingRender.h"

class FBD_Print : public kQPrintingRender {
 public:
  using SheetItems = std::vector<std::unique_ptr<PrintSheetItem>>;

  SheetItems& GetSheetItems() { return items_; }
  // The item whose 16-bit document id is `id`, or none.
  PrintSheetItem* FindItemById(int id) const;
  // Both renderers of every item in black and white, or in colour.
  void SetBlackAndWhite(bool on);

  int GetSheetCount() const override { return static_cast<int>(items_.size()); }
  bool GetSheetPage(int index, SheetPageInfo* page) const override;
  int PrepareSheets(PreviewGeometry* preview) override;
  // Draws sheet layout->currentTile; 0 without a layout (a report label's field call,
  // which a sheet does not answer), for an index without an item or an item not yet
  // prepared, and for a mode other than 0 and 1.
  int RenderPage(PageLayoutInfo* layout, platform::DeviceContext& dc, const platform::Rect* rect,
                 ReportElement* element, ReportContext& context, int mode) override;

 private:
  PrintSheetItem* ItemAt(int index) const;

  SheetItems items_;
};
