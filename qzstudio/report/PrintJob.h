// One print job: what it prints is taken at its start (deep copies of the included
// sheets, the page layout record and the working metrics, and drawings of its own of
// the symbol libraries with their colours and black-and-white mode), so the preview
// may go on painting, change its colours and collect the sheets again while it runs. It prints one page a
// sheet onto an output and reports its progress: "Start process" at 0 %, each page
// with its number among the job's pages and the percentage, "Complete..." at 100 %.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MappedDeviceContext.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/PrintEngineLink.h"
#include "qzstudio/report/ReportDrawer.h"
#include "symengine/LibraryDrawing.h"

// The text and percentage the progress dialog shows.
struct PrintJobStatus {
  std::string text;
  int percent = 0;
  bool operator==(const PrintJobStatus&) const = default;
};

// The pauses of a job (ms): after every page, before "Complete..." and after it.
struct PrintJobPauses {
  int pageMs = 500;
  int endMs = 1000;
  int completeMs = 2000;
};

// Where a job's pages go (a printer or a PDF file).
class PrintJobOutput : public PrinterPages {
 public:
  // Opens the document; the surface to draw on, or null when it cannot be opened.
  virtual platform::MappedDeviceContext* BeginDocument(const char* name) = 0;
  // Closes the document; false when its pages could not be kept.
  virtual bool EndDocument() = 0;
};

class PrintJob : private PrintEngineLink {
 public:
  using StatusSink = std::function<void(const PrintJobStatus&)>;
  using Pause = std::function<void(int ms)>;

  // Copies the included sheets of `source` (with their black-and-white state), its
  // layout and its working metrics; `magnifyMode` as the engine holds it.
  PrintJob(FBD_Print& source, int magnifyMode);
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // The job's pages: one a copied sheet.
  int GetPageCount() const { return render_.GetSheetCount(); }
  // Prints every page onto `output`, reporting each step to `status` and pausing
  // between them; false when the output could not be opened or kept (the statuses
  // still run to "Complete...").
  bool Run(PrintJobOutput& output, const StatusSink& status, const Pause& pause, const PrintJobPauses& pauses);

  static constexpr const char* kDocumentName = "Tarvex Print Job";

 private:
  bool ArePagesReady() const override { return true; }
  int GetMagnifyMode() const override { return magnifyMode_; }
  ReportTemplate* GetReportTemplate() override { return &drawing_.GetTemplate(); }
  void DrawHeaderText(platform::DeviceContext& dc, platform::Point at, std::string_view text,
                      int32_t lineHeight) override {
    drawing_.DrawHeaderText(dc, at, text, lineHeight);
  }

  // Declared before the render, whose sheets draw with them.
  std::vector<std::unique_ptr<LibraryDrawing>> symbolDrawings_;
  FBD_Print render_;
  ReportDrawer drawing_;
  int magnifyMode_;
};
