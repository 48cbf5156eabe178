// The printers of the sheet printing: the one the print set-up dialog gives (its
// landscape page; the dialog's "PDF file" a printer that writes a PDF file with the
// page set up there), or the "PDF file" destination, which needs no print server and
// has the default page: A4 landscape at 300 dpi, 3507 x 2480 dots with a printable
// area of 3249 x 2351 dots (275 x 199 mm) centred on it. A PDF file is written to a
// temporary file beside it and put in place only when the whole job was written.
#pragma once

#include <QPrinter>
#include <memory>
#include <string>

#include "qzstudio/report/PrintEngine.h"

class QWidget;

class QtPrintDestination : public PrintDestination {
 public:
  explicit QtPrintDestination(std::unique_ptr<QPrinter> printer);
  explicit QtPrintDestination(std::string pdfPath);

  // The printer set-up: the PDF file while one is set (platform::SetPdfPrintFile),
  // else the print dialog; null when it is cancelled.
  static std::unique_ptr<PrintDestination> Choose(QWidget* parent);

  platform::Size GetPhysicalSize() const override { return physical_; }
  platform::Size GetPrintableSize() const override { return printable_; }
  platform::Size GetPrintableSizeMm() const override { return printableMm_; }
  std::unique_ptr<PrintJobOutput> OpenOutput() override;

 private:
  std::unique_ptr<QPrinter> printer_;
  std::string pdfPath_;  // the PDF file a job writes, empty for a printer
  platform::Size physical_;
  platform::Size printable_;
  platform::Size printableMm_;
};
