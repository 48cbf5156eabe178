/*
 * Builds a private render holding copies of the included sheets, then prints one page for each of
 * them. The constructor takes what it needs from the source: metrics and layout first, then each
 * included sheet through CopySheet, with its size, colour mode and symbol drawing. Run works on
 * these copies alone, drawing the pages between BeginDocument and EndDocument of the output.
 */
#include "qzstudio/report/PrintJob.h"

#include "platform/Format.h"
#include "qzstudio/report/ReportContext.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// Returns 0 when the copy fails, upon which the load that called it empties the renderer's sheet.
int CopySheet(SchemaEditor& copy, SchemaEditor& source) {
  copy.SetLibrary(source.GetLibrary());
  if (copy.CopyFrom(&source) != 1) return 0;
  NodeManager& nodes = source.GetNodeManager();
  // The net is built once, by the load.
  copy.ApplyPageSetup(static_cast<int16_t>(source.GetSheetWidth()), static_cast<int16_t>(source.GetSheetHeight()),
                      nodes.GetLeftRail(), nodes.GetRightRail(), false);
  return 1;
}

}  // namespace

PrintJob::PrintJob(FBD_Print& source, int magnifyMode) : magnifyMode_(magnifyMode) {
  render_.SetEngine(this);
  render_.GetMetrics() = source.GetMetrics();
  render_.GetDeviceMetrics() = source.GetDeviceMetrics();
  render_.GetLayout() = source.GetLayout();
  for (const auto& item : source.GetSheetItems()) {
    if (!item->IsIncluded()) continue;
    auto copy = std::make_unique<PrintSheetItem>(item->GetDocumentId(), item->GetSheetName(), item->GetFileName(),
                                                 item->GetDateText());
    SchemaEditorBackView& printer = item->GetAuxSheetView();
    copy->LoadPrinterSheet([&](SchemaEditor& sheet) { return CopySheet(sheet, printer.GetSchemaEditor()); },
                           printer.GetPrintScale());
    const platform::Size size = printer.GetSheetSize();
    // Replaces the size the load took from the sheet; both views get it, although only the
    // printer's was loaded.
    for (SchemaEditorBackView* view : {&copy->GetSheetView(), &copy->GetAuxSheetView()}) {
      view->SetSheetSize(size.cx, size.cy);
    }
    copy->SetBlackAndWhite(printer.IsBlackAndWhite());
    if (LibraryV200* library = printer.GetLibrary()) {
      // Each sheet gets a drawing of its own, owned by the job because the view is given only a
      // raw pointer.
      symbolDrawings_.push_back(std::make_unique<LibraryDrawing>(library->GetDrawing()));
      copy->GetAuxSheetView().SetSymbolDrawing(symbolDrawings_.back().get());
    }
    copy->Prepare();
    render_.GetSheetItems().push_back(std::move(copy));
  }
}

bool PrintJob::Run(PrintJobOutput& output, const StatusSink& status, const Pause& pause, const PrintJobPauses& pauses) {
  status({"Start process", 0});
  const int pages = GetPageCount();
  render_.GetMetrics().SetMode(1);
  platform::MappedDeviceContext* dc = output.BeginDocument(kDocumentName);
  bool kept = dc != nullptr;
  if (dc != nullptr) {
    PageLayoutInfo layout = render_.GetLayout();
    for (int i = 0; i < pages; ++i) {
      ReportContext context;
      context.report = GetReportTemplate();
      render_.PrintSheetPage(*dc, output, i, context, 1, layout);
      // Whole percent, rounded down: three pages report 33, 66 and 100. With no pages the loop
      // body, and so the division, is not reached.
      const int percent = (i + 1) * 100 / pages;
      status({platform::Format("Printing page %d of %d\r\nPercentual %d%%", i + 1, pages, percent), percent});
      pause(pauses.pageMs);
    }
    kept = output.EndDocument();
  }
  // Mode 1 lasts only while pages are printed; it is put back even when the document could not be
  // opened.
  render_.GetMetrics().SetMode(0);
  pause(pauses.endMs);
  status({"Complete...", 100});
  pause(pauses.completeMs);
  return kept;
}
