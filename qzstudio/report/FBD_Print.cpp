#include "qzstudio/report/FBD_Print.h"

PrintSheetItem* FBD_Print::ItemAt(int index) const {
  return index >= 0 && index < GetSheetCount() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

PrintSheetItem* FBD_Print::FindItemById(int id) const {
  for (const auto& item : items_) {
    if (item->GetDocumentId() == static_cast<uint16_t>(id)) return item.get();
  }
  return nullptr;
}

void FBD_Print::SetBlackAndWhite(bool on) {
  for (const auto& item : items_) item->SetBlackAndWhite(on);
}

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
  PrintSheetItem* item = layout ? ItemAt(layout->currentTile) : nullptr;
  if (!item || !item->IsPrepared() || (mode != 0 && mode != 1)) return 0;
  SchemaEditorBackView& view = mode == 0 ? item->GetSheetView() : item->GetAuxSheetView();
  view.DrawSheet(dc, platform::Point{}, rect);
  return 1;
}
