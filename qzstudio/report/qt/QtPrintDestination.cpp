/*
 * Supplies a print job with its page sizes and with the output it draws on, for a real printer or
 * a PDF file. The constructors fix the sizes, and OpenOutput then makes a QtJobOutput that borrows
 * the printer, so the destination must outlive its outputs. Within an output BeginDocument stacks
 * painter, device and mapped context on the target, StartPage moves to further pages, and
 * EndDocument takes the stack down before the file is put in place.
 */
#include "qzstudio/report/qt/QtPrintDestination.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "platform/SaveFile.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtPrinter.h"
#include "qzstudio/report/PageMetrics.h"

namespace {

constexpr int kPdfDotsPerInch = 300;
constexpr double kMmPerInch = 25.4;

// At 300 dots per inch, 150 dots give 150 * 25.4 / 300 = 12.7 mm.
double DotsToMm(double dots) { return dots * kMmPerInch / kPdfDotsPerInch; }

// The default page: A4 landscape with margins of half the unprintable size.
QPageLayout DefaultPdfLayout() {
  const PageMetrics defaults;
  const platform::Size physical = defaults.GetPhysicalSize();
  const platform::Size printable = defaults.GetPrintableSize();
  // With 3507 x 2480 dots physical and 3249 x 2351 printable, x is 258 / 2 = 129 dots or about
  // 10.9 mm, and y is 64.5 dots or about 5.5 mm.
  const double x = DotsToMm((physical.cx - printable.cx) / 2.0);
  const double y = DotsToMm((physical.cy - printable.cy) / 2.0);
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(x, y, x, y), QPageLayout::Millimeter);
}

platform::Size ToSize(const QSize& size) { return {size.width(), size.height()}; }

// A job into the printer, or into a PDF file (the destination's or the file the print
// dialog's printer names), which is written beside it and put in place at the end.
class QtJobOutput : public PrintJobOutput {
 public:
  QtJobOutput(QPrinter* printer, std::string pdfPath)
      : printer_(printer), toFile_(!pdfPath.empty()), save_(std::move(pdfPath)) {}
  ~QtJobOutput() override {
    // For a job dropped before EndDocument: the contexts that draw through the painter go first,
    // then the painter is ended while its target still exists. Commit is not called on this path.
    dc_.reset();
    device_.reset();
    if (painter_.isActive()) painter_.end();
  }

  platform::MappedDeviceContext* BeginDocument(const char* name) override {
    QPagedPaintDevice* target = printer_;
    if (toFile_ && !save_.Begin()) return nullptr;
    if (printer_ != nullptr) {
      printer_->setDocName(QString::fromLatin1(name));
      // The printer is pointed at the temporary file; save_ still knows the final path.
      if (toFile_) printer_->setOutputFileName(QString::fromStdString(save_.TempPath()));
    } else {
      pdf_ = std::make_unique<QPdfWriter>(QString::fromStdString(save_.TempPath()));
      pdf_->setResolution(kPdfDotsPerInch);
      pdf_->setPageLayout(DefaultPdfLayout());
      pdf_->setTitle(QString::fromLatin1(name));
      target = pdf_.get();
    }
    if (!painter_.begin(target)) return nullptr;
    device_ = std::make_unique<platform::QtDeviceContext>(painter_);
    dc_ = std::make_unique<platform::MappedDeviceContext>(*device_);
    paged_ = target;
    return dc_.get();
  }
  void StartPage() override {
    // Beginning the painter already opens the first page, so the first call adds none. Three
    // StartPage calls make two newPage calls.
    if (pages_++ > 0 && paged_ != nullptr) paged_->newPage();
  }
  void EndPage() override {}
  bool EndDocument() override {
    dc_.reset();
    device_.reset();
    // Ending the painter finishes the output, and resetting the writer closes its file; both must
    // come before Commit puts the file in place. If the painter fails to end, Commit is skipped
    // and the result is false.
    bool kept = painter_.end();
    pdf_.reset();
    if (toFile_) kept = kept && save_.Commit();
    return kept;
  }

 private:
  QPrinter* printer_;
  bool toFile_;
  platform::SaveFile save_;
  std::unique_ptr<QPdfWriter> pdf_;
  QPagedPaintDevice* paged_ = nullptr;
  QPainter painter_;
  std::unique_ptr<platform::QtDeviceContext> device_;
  std::unique_ptr<platform::MappedDeviceContext> dc_;
  int pages_ = 0;
};

}  // namespace

QtPrintDestination::QtPrintDestination(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
  // The final path is taken now because BeginDocument later changes the printer's own output file
  // name to the temporary one. The printer must not be null here; Choose tests it first.
  if (platform::PrintsToPdfFile(*printer_)) pdfPath_ = printer_->outputFileName().toStdString();
  const int resolution = printer_->resolution();
  const QPageLayout layout = printer_->pageLayout();
  physical_ = ToSize(layout.fullRectPixels(resolution).size());
  printable_ = ToSize(layout.paintRectPixels(resolution).size());
  const QSizeF mm = layout.paintRect(QPageLayout::Millimeter).size();
  // The casts cut off the fraction, so 275.9 mm becomes 275.
  printableMm_ = {static_cast<int32_t>(mm.width()), static_cast<int32_t>(mm.height())};
}

QtPrintDestination::QtPrintDestination(std::string pdfPath) : pdfPath_(std::move(pdfPath)) {
  const PageMetrics defaults;
  physical_ = defaults.GetPhysicalSize();
  printable_ = defaults.GetPrintableSize();
  printableMm_ = defaults.GetPrintableSizeMm();
}

std::unique_ptr<PrintDestination> QtPrintDestination::Choose(QWidget* parent) {
  if (!platform::GetPdfPrintFile().empty()) return std::make_unique<QtPrintDestination>(platform::GetPdfPrintFile());
  std::unique_ptr<QPrinter> printer = platform::ShowPrintSetup(parent, PrintJob::kDocumentName, true);
  if (printer == nullptr) return nullptr;
  return std::make_unique<QtPrintDestination>(std::move(printer));
}

std::unique_ptr<PrintJobOutput> QtPrintDestination::OpenOutput() {
  // A destination made from a path has no printer, and that null pointer makes BeginDocument
  // create a QPdfWriter.
  return std::make_unique<QtJobOutput>(printer_.get(), pdfPath_);
}
