/*
 * Chooses where a print job goes and gives the paint device for it. The process-wide PDF path
 * decides first: when it is not empty, SetUpPrintTarget opens a QPdfWriter on it. Otherwise
 * ShowPrintSetup runs the dialog, with QSettings carrying the last PDF choice from one job to the
 * next, and the accepted QPrinter is wrapped in a PrintTarget. A PrintTarget holds either printer_
 * or pdf_, and its methods tell the two apart by whether printer_ is null.
 */
#include "platform/qt/QtPrinter.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QSettings>
#include <QTranslator>

#include "platform/File.h"
#include "platform/qt/QtText.h"

namespace platform {

namespace {

// The resolution of a printer in high-resolution mode, given to the PDF file too.
constexpr int kPdfResolution = 1200;

// The user's settings that remember the print dialog's PDF file.
constexpr const char* kLastPdfFileKey = "Printing/LastPdfFile";
constexpr const char* kLastJobToPdfKey = "Printing/LastJobToPdfFile";

std::string& PdfFile() {
  static std::string path;
  return path;
}

// Names the print dialog's own PDF destination as the printer lists show it.
class PdfDestinationName : public QTranslator {
 public:
  // The null string for other texts sends Qt on to the translators installed earlier and at last
  // to the source text.
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (qstrcmp(context, "QPrintDialog") == 0 && qstrcmp(source, "Print to File (PDF)") == 0) return kPdfPrinterName;
    return {};
  }
  // No translation file is loaded, so the base class would report this translator as empty.
  bool isEmpty() const override { return false; }
};

void NamePdfDestination() {
  // The static's initialiser runs once, so showing the dialog again does not install a second
  // translator.
  static PdfDestinationName* const name = [] {
    auto* translator = new PdfDestinationName;
    QCoreApplication::installTranslator(translator);
    return translator;
  }();
  (void)name;
}

}  // namespace

bool PrintsToPdfFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

void SetPdfPrintFile(std::string path) { PdfFile() = std::move(path); }

const std::string& GetPdfPrintFile() { return PdfFile(); }

std::string DefaultPrinterName() {
  if (!PdfFile().empty()) return kPdfPrinterName;
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? kPdfPrinterName : FromQString(name);
}

std::unique_ptr<QPrinter> ShowPrintSetup(QWidget* parent, const std::string& documentName, bool landscape) {
  NamePdfDestination();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(ToQString(documentName));
  if (landscape) printer->setPageOrientation(QPageLayout::Landscape);
  QSettings settings;
  const QString lastPdf = settings.value(kLastPdfFileKey).toString();
  if (settings.value(kLastJobToPdfKey).toBool() && !lastPdf.isEmpty()) printer->setOutputFileName(lastPdf);
  QPrintDialog dialog(printer.get(), parent);
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  // Cancelling leaves before the settings are written, so the remembered choice stays as it was.
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  const bool toPdf = PrintsToPdfFile(*printer);
  settings.setValue(kLastJobToPdfKey, toPdf);
  // A job to a real printer clears only the flag; the file name stays stored but is not preset
  // next time.
  if (toPdf) settings.setValue(kLastPdfFileKey, printer->outputFileName());
  return printer;
}

// The printer must not be null, since Device and Resolution would then go to a null pdf_.
PrintTarget::PrintTarget(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

// The path is read as UTF-8, while the document name is 8-bit system text and goes through the
// codec.
PrintTarget::PrintTarget(const std::string& pdfPath, const std::string& documentName)
    : pdf_(std::make_unique<QPdfWriter>(QString::fromStdString(pdfPath))), pdfPath_(pdfPath) {
  pdf_->setResolution(kPdfResolution);
  pdf_->setTitle(ToQString(documentName));
}

QPagedPaintDevice& PrintTarget::Device() {
  if (printer_ != nullptr) return *printer_;
  return *pdf_;
}

int PrintTarget::Resolution() const { return printer_ != nullptr ? printer_->resolution() : pdf_->resolution(); }

void PrintTarget::Abort() {
  if (printer_ == nullptr) {
    // QPdfWriter has no abort, so dropping the job means deleting its file.
    RemoveFile(pdfPath_);
    return;
  }
  printer_->abort();
  if (PrintsToPdfFile(*printer_)) RemoveFile(printer_->outputFileName().toStdString());
}

std::unique_ptr<PrintTarget> SetUpPrintTarget(QWidget* parent, const std::string& documentName) {
  if (!PdfFile().empty()) return std::make_unique<PrintTarget>(PdfFile(), documentName);
  std::unique_ptr<QPrinter> printer = ShowPrintSetup(parent, documentName);
  return printer != nullptr ? std::make_unique<PrintTarget>(std::move(printer)) : nullptr;
}

}  // namespace platform
