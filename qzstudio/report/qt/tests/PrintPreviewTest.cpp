// The print preview over a window: the preparation fills the panel's list and its
// "n/N" text, the navigation keeps within the sheets, a thumb drag scrolls and paints
// a strip again, and Print writes the included sheets into a PDF file one page each,
// with the progress dialog closed by the job's end; a PDF file that cannot be written
// gives one box, no file, and the engine takes the next job.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/WorkspaceState.h"
#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/qt/DPrintProgress.h"
#include "qzstudio/report/qt/QtPrintPreview.h"
#include "qzstudio/report/qt/kQC_PreviewBar.h"
#include "qzstudio/report/qt/kQClientView.h"
#include "qzstudio/report/qt/kQDialogPrintPreview.h"
#include "qzstudio/report/tests/PrintingFakes.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"

namespace {

using platform::testing::PumpUntil;

// Finds the reference images in the folder named by QZ_TEST_DATA, or in the working directory when
// it is not set.
std::string GoldenPath(const std::string& name) {
  const char* data = std::getenv("QZ_TEST_DATA");
  return std::string(data != nullptr ? data : ".") + "/" + name;
}

// The window the preview covers; it collects the sample sheets as the main frame
// collects a workspace's.
class PreviewOwner : public QWidget, public PrintPreviewHost {
 public:
  // The render and the library are held by reference, so they must outlive the owner. The fixed
  // size keeps the layout the same from run to run.
  PreviewOwner(FBD_Print& render, LibraryV200& library, std::vector<std::string> sheets)
      : render_(render), library_(library), sheets_(std::move(sheets)) {
    resize(1000, 700);
  }
  int PreparePrintSheets() override {
    // Clearing first keeps a second preparation from doubling the sheets. Ids count from 1, so a
    // name listed twice still gives two sheets that can be told apart.
    render_.GetSheetItems().clear();
    int id = 1;
    for (const std::string& name : sheets_) {
      auto item = std::make_unique<PrintSheetItem>(id++, name, name + ".dfb", "14/12/2026 09:30:00");
      item->LoadSheet(SampleSheet(name), &library_, 1.0f);
      render_.GetSheetItems().push_back(std::move(item));
    }
    return 1;
  }
  void SetPrintBlackAndWhite(int flag) override {
    library_.SetBlackAndWhiteMode(flag);
    render_.SetBlackAndWhite(flag != 0);
  }
  // Counting is enough here: the owner leaves the preview alive, so a test can go on checking it
  // after Close or Exit.
  void EndPrintPreview() override { ++ends; }
  int ends = 0;

 private:
  FBD_Print& render_;
  LibraryV200& library_;
  std::vector<std::string> sheets_;
};

// Holds the preview with what it depends on. Members are destroyed in reverse order, so the
// preview has to stay declared after the owner, the render and the library. A test calls Open,
// waits for Prepared and then works the controls.
class PrintPreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    GetWorkspaceState().SetWorkspaceName("Samples");
    // Message boxes are answered with OK and kept in boxes, so a failing job cannot stop the run
    // in a modal box and its messages can be counted.
    previous = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          return int{platform::kAnswerOk};
        });
  }
  void TearDown() override {
    preview.reset();
    platform::SetPdfPrintFile("");
    platform::SetMessageHandler(previous);
    GetWorkspaceState().SetWorkspaceName("");
  }

  // Opens the preview over an owner of these sheets, printing into `pdf`.
  void Open(std::vector<std::string> sheets, const std::string& pdf) {
    // The PDF path is set before a job can print, and the render before Run. job keeps its options
    // from one call to the next. A second call needs the old preview reset first, as replacing the
    // owner destroys the window the preview lies over.
    platform::SetPdfPrintFile(pdf);
    owner = std::make_unique<PreviewOwner>(render, library, std::move(sheets));
    owner->show();
    preview = std::make_unique<QtPrintPreview>();
    preview->GetEngine().SetPauses({0, 0, 0});
    preview->SetRender(&render);
    preview->SetMargins(12, 12, 12, 12);
    job.owner = owner.get();
    preview->Run(job);
  }
  bool Prepared() {
    // The engine's threads report through posted messages, so the wait runs the event loop instead
    // of sleeping.
    return PumpUntil([this] { return preview->GetEngine().ArePagesReady(); });
  }
  kQDialogPrintPreview& Dialog() { return *preview->GetDialog(); }
  // click() takes the path of a real click through OnCommand and, like one, does nothing on a
  // disabled button.
  void Click(int id) { static_cast<QAbstractButton*>(Dialog().GetControl(id))->click(); }
  QImage Grab() {
    QApplication::processEvents();
    return preview->GetView()->grab().toImage();
  }

  LibraryV200 library;
  FBD_Print render;
  PrintJobDescription job;
  std::unique_ptr<PreviewOwner> owner;
  std::unique_ptr<QtPrintPreview> preview;
  std::vector<std::string> boxes;
  platform::MessageHandler previous;
};

TEST_F(PrintPreviewTest, PreparationFillsTheListAndThePageText) {
  qztest::TempFile pdf("unused.pdf");
  Open({"start_stop", "blinker", "counter"}, pdf.path());
  // Before the preparation the first page index and the sheet count are both 0, which reads 1/0.
  EXPECT_EQ(Dialog().GetPageText(), "1/0");
  EXPECT_FALSE(Dialog().GetControl(kQDialogPrintPreview::kIdClose)->isEnabled());
  ASSERT_TRUE(Prepared());
  // The text is refreshed separately from the pages becoming ready, so it has a wait of its own.
  ASSERT_TRUE(PumpUntil([this] { return Dialog().GetPageText() == "1/3"; })) << Dialog().GetPageText();
  EXPECT_TRUE(Dialog().GetControl(kQDialogPrintPreview::kIdClose)->isEnabled());
  auto* list = static_cast<QTreeWidget*>(Dialog().GetControl(kQDialogPrintPreview::kIdList));
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->topLevelItem(1)->text(0), "blinker");
  EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
  // The panel at the preview's top right.
  const QRect view(preview->GetView()->mapToGlobal(QPoint(0, 0)), preview->GetView()->size());
  // QRect::right() is the last pixel inside, hence the + 1 on both sides: the panel ends 10 pixels
  // short of the view's right edge.
  EXPECT_EQ(Dialog().frameGeometry().right() + 1, view.right() + 1 - 10);
  EXPECT_EQ(Dialog().frameGeometry().top(), view.top() + 40);

  // Unchecking a sheet takes it out of the preview.
  const QImage before = Grab();
  // Setting the check state sends itemChanged just as a user's click would, so this runs
  // OnListChanged.
  list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(render.GetSheetItems()[0]->IsIncluded());
  EXPECT_NE(Grab(), before);
  Click(kQDialogPrintPreview::kIdClose);
  EXPECT_EQ(owner->ends, 1);
}

TEST_F(PrintPreviewTest, NavigationAndPagesPerView) {
  qztest::TempFile pdf("unused.pdf");
  Open({"start_stop", "blinker", "counter", "start_stop", "blinker"}, pdf.path());
  ASSERT_TRUE(Prepared());
  auto* pages = static_cast<QComboBox*>(Dialog().GetControl(kQDialogPrintPreview::kIdPagesPerView));
  std::vector<QImage> grabs;
  for (const int index : {0, 1, 2}) {  // 1, 2 and 4 slots
    pages->setCurrentIndex(index);
    // setCurrentIndex does not send activated, the signal the panel listens to, so the test sends
    // it. Index 2 then stands for 1 << 2 = 4 slots.
    emit pages->activated(index);
    EXPECT_EQ(preview->GetView()->GetGeometry().GetPagesPerView(), 1 << index);
    grabs.push_back(Grab());
  }
  EXPECT_NE(grabs[0], grabs[1]);
  EXPECT_NE(grabs[1], grabs[2]);
  pages->setCurrentIndex(1);
  emit pages->activated(1);
  struct Step {
    int id;
    const char* text;
  };
  // Five sheets in two slots allow first pages 0 to 3: the fourth Next is refused at 4/5, Last
  // lands there too, and the final Previous stays at 1/5.
  const Step steps[] = {{kQDialogPrintPreview::kIdNext, "2/5"},     {kQDialogPrintPreview::kIdNext, "3/5"},
                        {kQDialogPrintPreview::kIdNext, "4/5"},     {kQDialogPrintPreview::kIdNext, "4/5"},
                        {kQDialogPrintPreview::kIdFirst, "1/5"},    {kQDialogPrintPreview::kIdLast, "4/5"},
                        {kQDialogPrintPreview::kIdPrevious, "3/5"}, {kQDialogPrintPreview::kIdFirst, "1/5"},
                        {kQDialogPrintPreview::kIdPrevious, "1/5"}};
  for (const Step& step : steps) {
    Click(step.id);
    EXPECT_EQ(Dialog().GetPageText(), step.text) << step.id;
  }
}

TEST_F(PrintPreviewTest, TheBarOnlyWithOptionBitZero) {
  qztest::TempFile pdf("unused.pdf");
  Open({"start_stop", "counter"}, pdf.path());
  EXPECT_EQ(preview->GetBar(), nullptr);
  EXPECT_EQ(preview->GetView()->y(), 0);
  preview.reset();

  job.options = 1;
  Open({"start_stop", "counter"}, pdf.path());
  kQC_PreviewBar* bar = preview->GetBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(Prepared());
  EXPECT_EQ(bar->geometry(), QRect(0, 0, owner->width(), kQC_PreviewBar::kHeight));
  ASSERT_TRUE(PumpUntil([bar] { return bar->GetStatusText() == "Page 0 of 1 , Useful 0"; })) << bar->GetStatusText();
  EXPECT_EQ(preview->GetView()->y(), kQC_PreviewBar::kHeight);
  // One tile a sheet: "Next page" does not move.
  static_cast<QAbstractButton*>(bar->GetControl(kQC_PreviewBar::kIdNext))->click();
  EXPECT_EQ(preview->GetView()->GetGeometry().GetFirstPage(), 0);
  // The black-and-white check follows the engine, and switches the sheets.
  auto* blackAndWhite = static_cast<QAbstractButton*>(bar->GetControl(kQC_PreviewBar::kIdBlackAndWhite));
  // The option is changed without a click, so it is left to the bar's timer to bring the check up
  // to date.
  preview->GetEngine().printColours = 0;
  ASSERT_TRUE(PumpUntil([blackAndWhite] { return blackAndWhite->isChecked(); }));
  // The box is checked by now, so this click clears it and gives printColours 1; the next one goes
  // back to 0 and to black and white.
  blackAndWhite->click();
  EXPECT_EQ(preview->GetEngine().printColours, 1);
  EXPECT_FALSE(render.GetSheetItems()[0]->GetSheetView().IsBlackAndWhite());
  blackAndWhite->click();
  EXPECT_EQ(preview->GetEngine().printColours, 0);
  EXPECT_TRUE(render.GetSheetItems()[0]->GetAuxSheetView().IsBlackAndWhite());
  EXPECT_EQ(library.IsBlackAndWhite(), 1);
  library.SetBlackAndWhiteMode(0);
  static_cast<QAbstractButton*>(bar->GetControl(kQC_PreviewBar::kIdExit))->click();
  EXPECT_EQ(owner->ends, 1);
}

TEST_F(PrintPreviewTest, AThumbDragScrollsAndPaintsAStripAgain) {
  qztest::TempFile pdf("unused.pdf");
  Open({"start_stop"}, pdf.path());
  ASSERT_TRUE(Prepared());
  QScrollBar* bar = preview->GetView()->verticalScrollBar();
  // The range is set by hand, and no events run before the checks, so no paint can replace it
  // through ApplyScrollRanges.
  bar->setRange(-10, 10);
  bar->setValue(5);
  emit bar->sliderMoved(5);
  // Moving from 5 to 2 shifts the picture down by 3 and repaints a strip from 0 that is 4 long,
  // one pixel more than the shift.
  emit bar->sliderMoved(2);
  EXPECT_EQ(preview->GetView()->LastThumbScroll()[1], (ThumbScroll{3, 0, 4}));
  EXPECT_EQ(preview->GetView()->LastInvalidated(), QRect(0, 0, preview->GetView()->viewport()->width(), 4));
}

// The pages are kept between paints, drawn again on every change the panel makes, and
// moved as they are by a scroll.
TEST_F(PrintPreviewTest, KeptPagesFollowTheColoursAndTheScroll) {
  qztest::TempFile pdf("unused.pdf");
  Open({"start_stop"}, pdf.path());
  ASSERT_TRUE(Prepared());
  const QImage colour = Grab();
  EXPECT_EQ(Grab(), colour);
  Click(kQDialogPrintPreview::kIdPrintColours);
  EXPECT_NE(Grab(), colour);
  Click(kQDialogPrintPreview::kIdPrintColours);
  EXPECT_EQ(Grab(), colour);

  kQClientView& view = *preview->GetView();
  // Fit view is greyed in the panel, so the geometry is set directly; Redraw then has to announce
  // the change.
  view.GetGeometry().SetFitView(0);
  view.Redraw();
  const QImage zoomed = Grab();
  EXPECT_NE(zoomed, colour);
  QScrollBar* bar = view.verticalScrollBar();
  const int from = bar->value();
  ASSERT_GE(bar->maximum() - from, 20);
  // The value is set as well as the signal sent: OnThumb works from the signal, but
  // ApplyScrollRanges reads the bar's value back at the next paint.
  bar->setValue(from + 20);
  emit bar->sliderMoved(from + 20);
  const QImage scrolled = Grab();
  const int height = view.viewport()->height();
  const QRect viewport(QPoint(0, 0), view.viewport()->size());
  // After a scroll by 20, the rows from 0 on must equal the earlier rows from 20 on, for all but
  // the last 20. The crop to the viewport leaves out the scroll bars, whose thumb has moved.
  EXPECT_EQ(scrolled.copy(viewport.adjusted(0, 0, 0, -20)), zoomed.copy(viewport.adjusted(0, 20, 0, 0)));
  EXPECT_NE(scrolled.copy(0, 0, viewport.width(), height), zoomed.copy(0, 0, viewport.width(), height));
}

TEST_F(PrintPreviewTest, PrintWritesTheIncludedSheetsIntoThePdfFile) {
  qztest::TempFolder folder;
  const std::string pdf = folder.path() + "sheets.pdf";
  Open({"start_stop", "blinker", "counter"}, pdf);
  ASSERT_TRUE(Prepared());
  ASSERT_TRUE(PumpUntil([this] { return Dialog().GetPageText() == "1/3"; }));
  // Taking out blinker leaves start_stop and counter, and so the two pages expected below.
  static_cast<QTreeWidget*>(Dialog().GetControl(kQDialogPrintPreview::kIdList))
      ->topLevelItem(1)
      ->setCheckState(0, Qt::Unchecked);
  Click(kQDialogPrintPreview::kIdPrint);
  ASSERT_NE(preview->GetProgress(), nullptr);
  // The progress dialog plays the printing animation.
  const QMovie* movie = static_cast<QLabel*>(preview->GetProgress()->GetControl(DPrintProgress::kIdPicture))->movie();
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->state(), QMovie::Running);
  EXPECT_EQ(movie->frameCount(), 8);
  ASSERT_TRUE(PumpUntil([this] { return preview->GetProgress() == nullptr; }));  // closed by 2004
  EXPECT_TRUE(preview->GetEngine().CanClose());
  EXPECT_TRUE(boxes.empty());

  int exitCode = -1;
  const std::string info = qztest::RunTool({"pdfinfo", pdf}, exitCode);
  ASSERT_EQ(exitCode, 0) << info;
  EXPECT_NE(info.find("Tarvex Print Job"), std::string::npos) << info;
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // Skips the 6 characters of "Pages:"; stoi passes over the blanks that follow and stops after
  // the number.
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;
  // The pages of the sheet printing, 12 mm from the paper's edges (the page's margins
  // are half its unprintable size, so the printable area lies where a printer has it).
  for (int page = 1; page <= 2; ++page) {
    EXPECT_TRUE(platform::testing::MatchesGolden(platform::testing::PdfPage(pdf, page),
                                                 GoldenPath("print_job-" + std::to_string(page) + ".png"),
                                                 platform::testing::ImageTolerance{24, 40}))
        << page;
  }
}

TEST_F(PrintPreviewTest, AnUnwritablePdfFileGivesOneBoxAndNoFile) {
  qztest::TempFolder folder;
  // The test never creates this subfolder, so the file cannot be opened; the checks below also see
  // that printing does not create it.
  const std::string pdf = folder.path() + "missing/sheets.pdf";
  Open({"start_stop", "counter"}, pdf);
  ASSERT_TRUE(Prepared());
  Click(kQDialogPrintPreview::kIdPrint);
  ASSERT_TRUE(PumpUntil([this] { return preview->GetProgress() == nullptr; }));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(platform::PathExists(pdf));
  EXPECT_FALSE(platform::PathExists(folder.path() + "missing"));
  // The next job goes through.
  const std::string good = folder.path() + "sheets.pdf";
  platform::SetPdfPrintFile(good);
  preview->GetEngine().SetSetupResult(0);
  Click(kQDialogPrintPreview::kIdPrint);
  // CanClose is waited for as well, so that the file is checked after the engine has finished the
  // job.
  ASSERT_TRUE(PumpUntil([this] { return preview->GetProgress() == nullptr && preview->GetEngine().CanClose(); }));
  EXPECT_TRUE(platform::PathExists(good));
  // Still one: the second job added no box of its own.
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
