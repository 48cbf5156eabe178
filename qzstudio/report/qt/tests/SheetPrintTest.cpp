// The sample projects' sheets printed one a page into a PDF file at 300 dpi on the
// default page with 12 mm margins: each sheet fitted and centred in the first cell
// with its four header lines under it, in colour and in black and white.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/File.h"
#include "platform/MappedDeviceContext.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/tests/ImageCompare.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/WorkspaceState.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/tests/PrintingFakes.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"

namespace {

using platform::testing::MatchesGolden;

// Without QZ_TEST_DATA the goldens are looked for in the working directory. The null check is
// needed because a std::string must not be built from a null pointer.
std::string GoldenPath(const std::string& name) {
  const char* data = std::getenv("QZ_TEST_DATA");
  return std::string(data != nullptr ? data : ".") + "/" + name;
}

// The pages of a PDF writer: the first is open from the start.
class PdfPages : public PrinterPages {
 public:
  explicit PdfPages(QPdfWriter& writer) : writer_(writer) {}
  void StartPage() override {
    // The painter has already opened page one, so the first StartPage must not call newPage, or
    // the PDF would begin with a blank page. Three starts make two newPage calls.
    if (started_++ > 0) writer_.newPage();
  }
  void EndPage() override {}

 private:
  QPdfWriter& writer_;
  int started_ = 0;
};

class SheetPrint : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    GetWorkspaceState().SetWorkspaceName("Samples");
    render.SetEngine(&engine);
    render.GetMetrics().SetMargins(12, 12, 12, 12);
    int id = 1;
    for (const char* name : {"start_stop", "blinker", "counter"}) {
      const std::string path = std::string(QZ_DATA_DIR) + "/samples/" + name + "/" + name + ".dfb";
      // The date is a fixed text, so nothing on the pages can vary with the time stamp of the
      // sample file.
      auto item = std::make_unique<PrintSheetItem>(id++, name, std::string(name) + ".dfb", "14/12/2026 09:30:00");
      ASSERT_EQ(item->LoadSheet(path, &library, 1.0f), 1) << path;
      render.GetSheetItems().push_back(std::move(item));
    }
    // Blinker stays in the list, so Print still passes its index, but it must add nothing to the
    // page count: 2 pages from 3 items.
    render.GetSheetItems()[1]->SetIncluded(false);
    render.PrepareSheets(nullptr);
  }
  void TearDown() override {
    GetWorkspaceState().SetWorkspaceName("");
    library.SetBlackAndWhiteMode(0);
  }

  // Prints every sheet item; the number of pages printed.
  int Print(const std::string& pdf) {
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The page settings come first because constructing the painter begins the first page. The
    // painter is declared after the writer and so destroyed before it, which completes the PDF by
    // the time Print returns and ExpectPages reads it.
    QPainter painter(&writer);
    platform::QtDeviceContext device(painter);
    platform::MappedDeviceContext dc(device);
    PdfPages pages(writer);
    // A copy, so asking for the fitted size leaves the layout held by render as it was.
    PageLayoutInfo layout = render.GetLayout();
    layout.fitInPage = 1;
    int printed = 0;
    for (int i = 0; i < render.GetSheetCount(); ++i) {
      ReportContext context;
      context.report = engine.GetReportTemplate();
      printed += render.PrintSheetPage(dc, pages, i, context, 1, layout);
    }
    return printed;
  }

  // The pages of the PDF as pictures at 50 dpi, compared with the goldens <prefix>-<page>.png.
  void ExpectPages(const std::string& pdf, const std::string& prefix, int count) {
    int exitCode = -1;
    const std::string picture = pdf + ".page";
    // pdftoppm pads page numbers to the width of the page count, so the plain "-1.png" names built
    // below hold for up to nine pages.
    const std::string output = qztest::RunTool({"pdftoppm", "-r", "50", "-png", pdf, picture}, exitCode);
    ASSERT_EQ(exitCode, 0) << "pdftoppm (poppler-utils) is needed: " << output;
    for (int page = 1; page <= count; ++page) {
      const QImage image(QString::fromStdString(picture + "-" + std::to_string(page) + ".png"));
      ASSERT_FALSE(image.isNull()) << "page " << page;
      EXPECT_TRUE(MatchesGolden(image.convertToFormat(QImage::Format_RGB32),
                                GoldenPath(prefix + "-" + std::to_string(page) + ".png"),
                                platform::testing::ImageTolerance{24, 40}))
          << "page " << page;
    }
    // A picture after the last expected one would mean that the PDF has a page too many, which the
    // loop alone would not notice.
    EXPECT_FALSE(platform::PathExists(picture + "-" + std::to_string(count + 1) + ".png"));
  }

  // Members are destroyed in reverse order: render goes first, while the library and the engine
  // whose addresses were handed out still exist.
  LibraryV200 library;
  ReadyEngine engine;
  FBD_Print render;
};

TEST_F(SheetPrint, IncludedSheetsMakeOnePageEach) {
  qztest::TempFile pdf("sheets.pdf");
  EXPECT_EQ(Print(pdf.path()), 2);
  ExpectPages(pdf.path(), "print_samples", 2);
}

TEST_F(SheetPrint, BlackAndWhiteHasItsOwnPages) {
  // SetUp has already loaded the sheets, so the mode has to take effect when they are drawn.
  library.SetBlackAndWhiteMode(1);
  render.SetBlackAndWhite(true);
  qztest::TempFile pdf("sheets_bw.pdf");
  EXPECT_EQ(Print(pdf.path()), 2);
  ExpectPages(pdf.path(), "print_samples_bw", 2);
}

}  // namespace
