// The printing render of ladder and FBD sheets: one page per sheet item, each drawn
// by its item's renderers (the preview's in mode 0, the printer's in mode 1). The
// main frame owns one for the life of the program and fills its items for each
// print preview.
#pragma once

#include <memory>
#include <vector>

#include "qzstudio/report/PrintSheetItem.h"
#include "qzstudio/report/kQPrintingRender.h"

class BuildWorkspace;
struct BuildWorkspaceItem;

class FBD_Print : public kQPrintingRender {
 public:
  using SheetItems = std::vector<std::unique_ptr<PrintSheetItem>>;

  SheetItems& GetSheetItems() { return items_; }
  // The item whose 16-bit document id is `id`, or none.
  PrintSheetItem* FindItemById(int id) const;
  // Both renderers of every item in black and white, or in colour.
  void SetBlackAndWhite(bool on);

  // Empties the sheets of both renderers of every item.
  void ClearSheets();
  // Empties the item list, then adds one item for every sheet of the workspace (none
  // without one), in workspace order, loaded for the printer at `scale`; 1.
  int CollectSheets(BuildWorkspace* workspace, float scale);
  // Builds the item of a workspace sheet (its id, name, file name and the file's date)
  // and inserts it at `index`, then loads both its renderers; 1, or 0 for an index
  // outside the list. A sheet that cannot be loaded leaves its renderers empty and
  // logs a diagnostic line; the item stays.
  int AddSheet(int index, const BuildWorkspaceItem& item, BuildWorkspace& workspace, float scale);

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
