/*
 * Keeps the list of sheet items for a print and serves them by index. CollectSheets rebuilds the
 * list through AddSheet; PrepareSheets must run before RenderPage, which refuses an unprepared
 * item. Lookups with an index outside the list fail without touching an item.
 */
#include "qzstudio/report/FBD_Print.h"

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/PathUtility.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/variables/BuildWorkspace.h"

PrintSheetItem* FBD_Print::ItemAt(int index) const {
  return index >= 0 && index < GetSheetCount() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

PrintSheetItem* FBD_Print::FindItemById(int id) const {
  for (const auto& item : items_) {
    // The argument is cut to 16 bits before the comparison, so 65537 finds the item with id 1;
    // with duplicate ids the first item wins.
    if (item->GetDocumentId() == static_cast<uint16_t>(id)) return item.get();
  }
  return nullptr;
}

void FBD_Print::SetBlackAndWhite(bool on) {
  for (const auto& item : items_) item->SetBlackAndWhite(on);
}

void FBD_Print::ClearSheets() {
  for (const auto& item : items_) item->ClearSheets();
}

int FBD_Print::CollectSheets(BuildWorkspace* workspace, float scale) {
  ClearSheets();
  items_.clear();
  if (workspace == nullptr) return 1;
  for (const BuildWorkspaceItem& item : workspace->Items()) {
    // Inserting at the current count appends, which keeps the workspace order.
    if (item.type == kWorkspaceSheetItem) AddSheet(GetSheetCount(), item, *workspace, scale);
  }
  return 1;
}

int FBD_Print::AddSheet(int index, const BuildWorkspaceItem& item, BuildWorkspace& workspace, float scale) {
  // An index equal to the count is valid and appends.
  if (index < 0 || index > GetSheetCount()) return 0;
  const std::string path = InWorkspaceFolder(item.fileName.c_str());
  auto added = std::make_unique<PrintSheetItem>(item.id, item.name,
                                                PathUtility::GetFileName(kQC_String(path.c_str())).GetSafeString(),
                                                PrintSheetItem::FileDateText(path));
  // The reference is to the item itself, not to its slot in the vector, so later insertions do not
  // invalidate it.
  PrintSheetItem& stored = **items_.insert(items_.begin() + index, std::move(added));
  if (stored.LoadSheet([&](SchemaEditor& sheet) { return workspace.LoadItemSheet(sheet, item); }, scale) != 1) {
    LogMessage(("Print: cannot load the sheet " + path).c_str(), __FILE__, __LINE__);
  }
  return 1;
}

// On false the page record is left as it was; on true the caller must have passed a valid one.
bool FBD_Print::GetSheetPage(int index, SheetPageInfo* page) const {
  PrintSheetItem* item = ItemAt(index);
  if (!item) return false;
  page->included = item->IsIncluded();
  page->extent = item->GetSheetView().GetSheetSize();
  page->sheetName = item->GetSheetName();
  page->fileName = item->GetFileName();
  page->dateText = item->GetDateText();
  return true;
}

int FBD_Print::PrepareSheets(PreviewGeometry* /*preview*/) {
  for (const auto& item : items_) item->Prepare();
  return 1;
}

int FBD_Print::RenderPage(PageLayoutInfo* layout, platform::DeviceContext& dc, const platform::Rect* rect,
                          ReportElement* /*element*/, ReportContext& /*context*/, int mode) {
  // While pages are drawn, currentTile carries the sheet index, not a tile of a sheet.
  PrintSheetItem* item = layout ? ItemAt(layout->currentTile) : nullptr;
  if (!item || !item->IsPrepared() || (mode != 0 && mode != 1)) return 0;
  SchemaEditorBackView& view = mode == 0 ? item->GetSheetView() : item->GetAuxSheetView();
  view.DrawSheet(dc, platform::Point{}, rect);
  return 1;
}
