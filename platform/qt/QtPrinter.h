// The printer of the print commands: the name of the system's default printer, the
// print set-up dialog that gives a configured QPrinter, and the "PDF file"
// destination, which writes a PDF file and needs no print server. The dialog offers
// "PDF file", with its file chooser, among the system's printers (alone when there
// are none) and comes back with the last PDF file chosen when the last job went into
// one. While a PDF file is set (tests set one; a print-to-file setting may), every
// print job goes to that file without a dialog.
#pragma once

#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <string>

class QWidget;

namespace platform {

// The destination's name as the printer lists show it.
inline constexpr const char* kPdfPrinterName = "PDF file";

// Whether the print dialog's printer writes a PDF file (the "PDF file" destination).
bool PrintsToPdfFile(const QPrinter& printer);

// Sends every print job from now on to this PDF file; an empty path brings back the
// print dialog.
void SetPdfPrintFile(std::string path);
const std::string& GetPdfPrintFile();

// The default printer's name; "PDF file" while a PDF file is set (the print server is
// not asked then) or when the system has no printer.
std::string DefaultPrinterName();

// The print dialog over the default printer for a job named `documentName`: all
// pages, no page range or selection choices, copies left to the printer, and the
// "PDF file" destination with its file; `landscape` presets the orientation. The
// printer as the user set it up (one in the PDF format for the PDF file), null when
// cancelled. The user's settings keep the last PDF file.
std::unique_ptr<QPrinter> ShowPrintSetup(QWidget* parent, const std::string& documentName, bool landscape = false);

// Where the pages of one print job go: a printer or the PDF file.
class PrintTarget {
 public:
  explicit PrintTarget(std::unique_ptr<QPrinter> printer);
  PrintTarget(const std::string& pdfPath, const std::string& documentName);
  PrintTarget(const PrintTarget&) = delete;
  PrintTarget& operator=(const PrintTarget&) = delete;

  QPagedPaintDevice& Device();
  // Device pixels per inch.
  int Resolution() const;
  // The printer, null for the PDF file.
  QPrinter* Printer() const { return printer_.get(); }
  // Drops a failed job after its painter ended: the printer discards it, the PDF file
  // is removed.
  void Abort();

 private:
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPdfWriter> pdf_;
  std::string pdfPath_;
};

// The target of a print job: the PDF file when one is set, else the printer of the
// print dialog; null when the user cancels.
std::unique_ptr<PrintTarget> SetUpPrintTarget(QWidget* parent, const std::string& documentName);

}  // namespace platform
