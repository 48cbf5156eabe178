#include "platform/qt/QtPrinter.h"

#include <QPrintDialog>
#include <QPrinterInfo>

#include "platform/File.h"
#include "platform/qt/QtText.h"

namespace platform {

namespace {

// The resolution of a printer in high-resolution mode, given to the PDF file too.
constexpr int kPdfResolution = 1200;

std::string& PdfFile() {
  static std::string path;
  return path;
}

}  // namespace

void SetPdfPrintFile(std::string path) { PdfFile() = std::move(path); }

const std::string& GetPdfPrintFile() { return PdfFile(); }

std::string DefaultPrinterName() {
  if (!PdfFile().empty()) return kPdfPrinterName;
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? kPdfPrinterName : FromQString(name);
}

std::unique_ptr<QPrinter> ShowPrintSetup(QWidget* parent, const std::string& documentName, bool landscape) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setDocName(ToQString(documentName));
  if (landscape) printer->setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(printer.get(), parent);
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return printer;
}

PrintTarget::PrintTarget(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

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
  if (printer_ != nullptr) {
    printer_->abort();
  } else {
    RemoveFile(pdfPath_);
  }
}

std::unique_ptr<PrintTarget> SetUpPrintTarget(QWidget* parent, const std::string& documentName) {
  if (!PdfFile().empty()) return std::make_unique<PrintTarget>(PdfFile(), documentName);
  std::unique_ptr<QPrinter> printer = ShowPrintSetup(parent, documentName);
  return printer != nullptr ? std::make_unique<PrintTarget>(std::move(printer)) : nullptr;
}

}  // namespace platform
