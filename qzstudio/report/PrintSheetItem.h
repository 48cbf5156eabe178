// One sheet of a print job: the workspace item it comes from, the texts of its page
// headers and two renderers of the same sheet, one for the preview and one for the
// printer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"

class LibraryV200;
class SchemaEditor;

class PrintSheetItem {
 public:
  PrintSheetItem(int documentId, std::string sheetName, std::string fileName, std::string dateText);
  PrintSheetItem(const PrintSheetItem&) = delete;
  PrintSheetItem& operator=(const PrintSheetItem&) = delete;

  // Fills a renderer's sheet (its library bound); 1, or 0 when it cannot.
  using SheetLoader = std::function<int(SchemaEditor&)>;

  // Reads the sheet file into both renderers, drawn from `library` for the printer at
  // `scale`; 0 when it cannot be read (the renderers stay empty).
  int LoadSheet(const std::string& path, LibraryV200* library, float scale);
  // Loads both renderers through `load`, net tracking off, for the printer at `scale`;
  // 0 when a load fails (that renderer stays empty).
  int LoadSheet(const SheetLoader& load, float scale);
  // Loads the printer's renderer alone (a print job draws nothing else); the preview's
  // stays empty. 0 when the load fails.
  int LoadPrinterSheet(const SheetLoader& load, float scale);
  // Empties the sheets of both renderers.
  void ClearSheets();
  // Links the renderers to the preview (which the page drawing needs) and sets them
  // to draw for the printer, independent of any window.
  void Prepare();
  bool IsPrepared() const { return prepared_; }
  // Both renderers draw in black and white, or in colour.
  void SetBlackAndWhite(bool on);

  SchemaEditorBackView& GetSheetView() { return sheetView_; }
  SchemaEditorBackView& GetAuxSheetView() { return auxSheetView_; }
  bool IsIncluded() const { return include_ != 0; }
  void SetIncluded(bool included) { include_ = included ? 1 : 0; }
  uint16_t GetDocumentId() const { return static_cast<uint16_t>(documentId_); }
  const std::string& GetSheetName() const { return sheetName_; }
  const std::string& GetFileName() const { return fileName_; }
  const std::string& GetDateText() const { return dateText_; }

  // The file's time stamp (UTC) as "dd/mm/yyyy hh:mm:ss", or the local time now when
  // the file cannot be examined.
  static std::string FileDateText(const std::string& path);

 private:
  int include_ = 1;
  int documentId_;
  std::string sheetName_;
  std::string fileName_;
  std::string dateText_;
  bool prepared_ = false;
  SchemaEditorBackView sheetView_;
  SchemaEditorBackView auxSheetView_;
};
