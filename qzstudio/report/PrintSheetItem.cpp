/*
 * Fills the two renderers of one sheet and sets them to draw for the printer. Each load goes
 * through LoadInto, which runs a loader callback on one renderer's editor; the LoadSheet overloads
 * do so for both, LoadPrinterSheet for the printer's alone. Prepare and SetBlackAndWhite then
 * apply to both, loaded or not.
 */
#include "qzstudio/report/PrintSheetItem.h"

#include "commons/streams/kQC_Stream.h"
#include "commons/text/datetime.h"
#include "platform/File.h"

namespace {

// Seconds from 1970-01-01 to 2000-01-01.
constexpr int64_t kSecondsTo2000 = 946684800;

int LoadInto(SchemaEditorBackView& view, const PrintSheetItem::SheetLoader& load, float scale) {
  SchemaEditor& sheet = view.GetSchemaEditor();
  // With tracking off during the load, the net is built once, by RebuildNet below.
  sheet.SetNetTracking(false);
  if (load(sheet) != 1) {
    // A loader that failed halfway may have left part of a sheet behind.
    sheet.Clear();
    return 0;
  }
  sheet.GetNodeManager().RebuildNet(true);
  view.SetSheetSize(sheet.GetSheetWidth(), sheet.GetSheetHeight());
  view.SetPrintScale(scale);
  view.SetPrinting(true);
  return 1;
}

}  // namespace

PrintSheetItem::PrintSheetItem(int documentId, std::string sheetName, std::string fileName, std::string dateText)
    : documentId_(documentId),
      sheetName_(std::move(sheetName)),
      fileName_(std::move(fileName)),
      dateText_(std::move(dateText)) {}

int PrintSheetItem::LoadSheet(const std::string& path, LibraryV200* library, float scale) {
  // The callback runs once for each renderer, so the file is opened and read twice.
  return LoadSheet(
      [&](SchemaEditor& sheet) {
        sheet.SetLibrary(library);
        kQC_Stream stream;
        if (stream.Open(path.c_str(), kQC_Stream::kRead) != 1) return 0;
        const int read = sheet.SerializeSheetFile(stream, true);
        stream.Close();
        return read;
      },
      scale);
}

int PrintSheetItem::LoadSheet(const SheetLoader& load, float scale) {
  const int first = LoadInto(sheetView_, load, scale);
  // Runs even after the first load failed, so one renderer may hold the sheet although the result
  // is 0.
  const int second = LoadInto(auxSheetView_, load, scale);
  return first == 1 && second == 1 ? 1 : 0;
}

int PrintSheetItem::LoadPrinterSheet(const SheetLoader& load, float scale) {
  return LoadInto(auxSheetView_, load, scale);
}

void PrintSheetItem::ClearSheets() {
  for (SchemaEditorBackView* view : {&sheetView_, &auxSheetView_}) view->GetSchemaEditor().Clear();
  prepared_ = false;
}

void PrintSheetItem::Prepare() {
  for (SchemaEditorBackView* view : {&sheetView_, &auxSheetView_}) {
    view->SetPrinting(true);
    view->GetRenderingView().SetDetached(1);
  }
  prepared_ = true;
}

void PrintSheetItem::SetBlackAndWhite(bool on) {
  for (SchemaEditorBackView* view : {&sheetView_, &auxSheetView_}) {
    view->SetBlackAndWhite(on);
    view->CreateDrawingObjects(true, false);
  }
}

std::string PrintSheetItem::FileDateText(const std::string& path) {
  int64_t seconds = 0;
  char text[kDateTimeTextSize];
  if (platform::LastWriteTime(path, seconds) && seconds >= kSecondsTo2000) {
    // The date text counts from 2000: a stamp of 946771200 gives 86400, which is 2 January 2000.
    // Earlier stamps fall through to the current time.
    return FormatDateTime(text, static_cast<uint32_t>(seconds - kSecondsTo2000));
  }
  return FormatDateTime(text, GetCurrentDateTime());
}
