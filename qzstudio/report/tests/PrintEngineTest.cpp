// The print engine's threads and its print job: the preparation collects the sheets
// and posts 2006, and the printer is asked for once its completion has counted them; a
// print asked for before prints on the printer chosen there, at once; a job prints
// copies of the included sheets, one page each, with its statuses, and posts 2004; a
// second preparation or job is refused while one runs, and a cancelled printer set-up
// is asked again.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/report/PreviewGeometry.h"
#include "qzstudio/report/PrintEngine.h"
#include "qzstudio/report/tests/PrintingFakes.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// The pen of the symbols' outlines in colour (black in black and white).
constexpr const char* kColourOutlinePen = "Pen(solid,0,0x0000FF)";

// A printer whose pages are recorded: the header texts drawn on each page and how often
// the symbols' outline pen of the colour mode was chosen. Its output may hold the job at
// its start until released.
class RecordedPrinter : public PrintDestination {
 public:
  class Output : public PrintJobOutput {
   public:
    explicit Output(RecordedPrinter& printer) : printer_(printer), dc_(device_) {}
    platform::MappedDeviceContext* BeginDocument(const char* name) override {
      printer_.document = name;
      return printer_.refuse ? nullptr : &dc_;
    }
    bool EndDocument() override { return true; }
    void StartPage() override { device_.Clear(); }
    void EndPage() override {
      std::string headers;
      for (const std::string& text : device_.DrawnTexts()) headers += text + ";";
      printer_.pages.push_back(headers);
      printer_.outlinePens.push_back(device_.CallsStartingWith(kColourOutlinePen).size());
    }

   private:
    RecordedPrinter& printer_;
    platform::RecordingDC device_;
    platform::MappedDeviceContext dc_;
  };

  platform::Size GetPhysicalSize() const override { return {3507, 2480}; }
  platform::Size GetPrintableSize() const override { return {3249, 2351}; }
  platform::Size GetPrintableSizeMm() const override { return {275, 199}; }
  std::unique_ptr<PrintJobOutput> OpenOutput() override {
    std::unique_lock<std::mutex> lock(mutex);
    opened = true;
    changed.notify_all();
    changed.wait(lock, [this] { return !hold; });
    return std::make_unique<Output>(*this);
  }

  // Waits until a job has opened its output; lets a held job go on.
  void WaitUntilOpened() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return opened; });
  }
  void Release() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      hold = false;
    }
    changed.notify_all();
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool hold = false;
  bool opened = false;
  bool refuse = false;
  std::string document;
  std::vector<std::string> pages;
  std::vector<std::size_t> outlinePens;
};

// The windows around the engine: calls for the UI thread run at once, posted messages
// and statuses are kept, the printer set-up answers the test's printer or cancels.
class RecordedWindows : public PrintEngineWindows, public PrintPreviewHost {
 public:
  void RunOnUiThread(const std::function<void()>& call) override {
    std::lock_guard<std::recursive_mutex> hold(ui);
    call();
  }
  void ProcessUiEvents() override {}
  void PostToPreview(uint32_t message) override {
    std::lock_guard<std::mutex> hold(mutex);
    posted.push_back(message);
    changed.notify_all();
  }
  std::unique_ptr<PrintDestination> ChoosePrinter() override {
    ++setups;
    if (printer == nullptr) return nullptr;
    struct Borrowed : PrintDestination {
      explicit Borrowed(RecordedPrinter& p) : p(p) {}
      platform::Size GetPhysicalSize() const override { return p.GetPhysicalSize(); }
      platform::Size GetPrintableSize() const override { return p.GetPrintableSize(); }
      platform::Size GetPrintableSizeMm() const override { return p.GetPrintableSizeMm(); }
      std::unique_ptr<PrintJobOutput> OpenOutput() override { return p.OpenOutput(); }
      RecordedPrinter& p;
    };
    return std::make_unique<Borrowed>(*printer);
  }
  void OpenProgress() override { ++progressOpened; }
  void SetProgress(const PrintJobStatus& status) override {
    std::lock_guard<std::mutex> hold(mutex);
    statuses.push_back(status);
  }
  void ReportOutputFailure() override { ++failures; }
  void PostPageInfo(const PageLayoutInfo&) override { ++pageInfos; }

  int PreparePrintSheets() override {
    ++collections;
    return 1;
  }
  void SetPrintBlackAndWhite(int) override {}
  void EndPrintPreview() override {}

  bool Posted(uint32_t message) {
    std::lock_guard<std::mutex> hold(mutex);
    return std::find(posted.begin(), posted.end(), message) != posted.end();
  }
  // Waits until `message` has been posted `count` times.
  bool WaitForPosted(uint32_t message, int count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10),
                            [&] { return std::count(posted.begin(), posted.end(), message) >= count; });
  }

  std::recursive_mutex ui;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint32_t> posted;
  std::vector<PrintJobStatus> statuses;
  RecordedPrinter* printer = nullptr;
  int setups = 0;
  int progressOpened = 0;
  int failures = 0;
  int collections = 0;
  int pageInfos = 0;
};

class PrintEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    int id = 1;
    for (const char* name : {"start_stop", "blinker", "counter"}) {
      auto item = std::make_unique<PrintSheetItem>(id++, name, std::string(name) + ".dfb", "14/12/2026 09:30:00");
      ASSERT_EQ(item->LoadSheet(SampleSheet(name), &library, 1.0f), 1);
      render.GetSheetItems().push_back(std::move(item));
    }
    Wire(engine, windows);
    windows.printer = &printer;
  }

  // `wired` on the fixture's job, sheets and preview, without pauses, the job's owner `owner`.
  void Wire(PrintEngine& wired, RecordedWindows& owner) {
    job.owner = &owner;
    wired.SetJob(&job);
    wired.SetRender(&render);
    wired.SetPreview(&preview);
    wired.SetPauses({0, 0, 0});
  }

  // Preparation through 2006 and its printer set-up on this thread.
  void Prepare() {
    ASSERT_EQ(engine.StartThread(), 1);
    ASSERT_TRUE(windows.WaitForPosted(PrintEngine::kMsgPrintStart, 1));
    engine.CompletePreparation();
    engine.AskForThePrinter();
  }

  LibraryV200 library;
  FBD_Print render;
  PreviewGeometry preview;
  PrintJobDescription job;
  RecordedPrinter printer;
  RecordedWindows windows;
  PrintEngine engine{windows};
};

TEST_F(PrintEngineTest, PreparationCollectsChoosesThePrinterAndIsNotStartedTwice) {
  {
    std::lock_guard<std::recursive_mutex> holdUi(windows.ui);  // the UI thread is busy
    ASSERT_EQ(engine.StartThread(), 1);
    EXPECT_EQ(engine.StartThread(), 0);
    EXPECT_TRUE(engine.IsPreparing());
    EXPECT_FALSE(engine.CanClose());
    EXPECT_FALSE(engine.ArePagesReady());
  }
  ASSERT_TRUE(windows.WaitForPosted(PrintEngine::kMsgPrintStart, 1));
  EXPECT_EQ(windows.collections, 1);
  EXPECT_EQ(windows.setups, 0) << "the printer asked for before the pages are counted";
  EXPECT_EQ(engine.StartThread(), 0);  // preparing until 2006 is handled
  EXPECT_EQ(engine.CompletePreparation(), 3);
  EXPECT_TRUE(engine.ArePagesReady());
  EXPECT_TRUE(engine.CanClose());
  EXPECT_EQ(preview.GetSheetCount(), 3);
  EXPECT_TRUE(render.GetSheetItems()[0]->IsPrepared());
  engine.AskForThePrinter();
  EXPECT_EQ(windows.setups, 1);
  EXPECT_EQ(windows.progressOpened, 0) << "no print was asked for";
}

// File > Print asks for the print before the preparation has asked for the printer:
// the one printer set-up of the preparation is the print's, and the job starts on its
// choice; a cancelled choice prints nothing. After the preparation a print is the
// preview's Print, which asks again.
TEST_F(PrintEngineTest, APrintAskedWhilePreparingPrintsOnThePrinterChosenThere) {
  for (const bool chosen : {true, false}) {
    SCOPED_TRACE(chosen ? "chosen" : "cancelled");
    RecordedWindows around;
    around.printer = chosen ? &printer : nullptr;
    PrintEngine printing{around};
    Wire(printing, around);
    printer.pages.clear();
    ASSERT_EQ(printing.StartThread(), 1);
    EXPECT_EQ(printing.PrintWhenPrepared(), 1);
    ASSERT_TRUE(around.WaitForPosted(PrintEngine::kMsgPrintStart, 1));
    EXPECT_EQ(printing.CompletePreparation(), 3);
    EXPECT_EQ(around.progressOpened, 0) << "no job before the printer is chosen";
    printing.AskForThePrinter();
    EXPECT_EQ(around.setups, 1);
    EXPECT_EQ(around.progressOpened, chosen ? 1 : 0);
    if (chosen) {
      ASSERT_TRUE(around.WaitForPosted(PrintEngine::kMsgPrintStep, 1));
    }
    EXPECT_EQ(printer.pages.size(), chosen ? 3u : 0u);

    EXPECT_EQ(printing.PrintWhenPrepared(), chosen ? 1 : 0);
    EXPECT_EQ(around.setups, 2);
    if (chosen) {
      ASSERT_TRUE(around.WaitForPosted(PrintEngine::kMsgPrintStep, 2));
    }
  }
}

TEST_F(PrintEngineTest, AJobPrintsTheIncludedSheetsWithItsStatuses) {
  struct Case {
    bool includeSecond;
    std::vector<PrintJobStatus> statuses;
    std::vector<std::string> sheets;
  };
  const Case cases[] = {
      {true,
       {{"Start process", 0},
        {"Printing page 1 of 3\r\nPercentual 33%", 33},
        {"Printing page 2 of 3\r\nPercentual 66%", 66},
        {"Printing page 3 of 3\r\nPercentual 100%", 100},
        {"Complete...", 100}},
       {"start_stop", "blinker", "counter"}},
      {false,
       {{"Start process", 0},
        {"Printing page 1 of 2\r\nPercentual 50%", 50},
        {"Printing page 2 of 2\r\nPercentual 100%", 100},
        {"Complete...", 100}},
       {"start_stop", "counter"}},
  };
  Prepare();
  int jobs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheets.size());
    render.GetSheetItems()[1]->SetIncluded(c.includeSecond);
    windows.statuses.clear();
    printer.pages.clear();
    ASSERT_EQ(engine.Print(), 1);
    ASSERT_TRUE(windows.WaitForPosted(PrintEngine::kMsgPrintStep, ++jobs));
    EXPECT_EQ(windows.statuses, c.statuses);
    EXPECT_EQ(printer.document, "Tarvex Print Job");
    ASSERT_EQ(printer.pages.size(), c.sheets.size());
    for (std::size_t page = 0; page < c.sheets.size(); ++page) {
      EXPECT_NE(printer.pages[page].find("Sheet Name: " + c.sheets[page] + ";"), std::string::npos)
          << printer.pages[page];
    }
  }
  EXPECT_EQ(windows.progressOpened, 2);
  EXPECT_EQ(windows.setups, 2);  // the preparation's choice is not kept: the first Print asks again
  EXPECT_EQ(windows.failures, 0);
}

TEST_F(PrintEngineTest, ASecondJobIsRefusedAndCloseWaitsWhileOneRuns) {
  Prepare();
  printer.hold = true;
  ASSERT_EQ(engine.Print(), 1);
  printer.WaitUntilOpened();
  // The job holds copies: the sheets may be collected again under it.
  render.GetSheetItems().clear();
  EXPECT_TRUE(engine.IsJobRunning());
  EXPECT_FALSE(engine.CanClose());
  EXPECT_EQ(engine.StartPrintJob(), 0);
  EXPECT_EQ(engine.Print(), 0);
  printer.Release();
  ASSERT_TRUE(windows.WaitForPosted(PrintEngine::kMsgPrintStep, 1));
  EXPECT_EQ(printer.pages.size(), 3u);
  EXPECT_EQ(windows.progressOpened, 1);
}

// A job draws with what it took at its start: the preview goes on painting, in black
// and white now, while the job prints its pages in colour.
TEST_F(PrintEngineTest, ThePreviewPaintsInBlackAndWhiteWhileAJobPrintsInColour) {
  Prepare();
  printer.hold = true;
  ASSERT_EQ(engine.Print(), 1);
  printer.WaitUntilOpened();
  library.SetBlackAndWhiteMode(1);
  render.SetBlackAndWhite(true);
  printer.Release();
  platform::RecordingDC device;
  platform::MappedDeviceContext dc(device);
  PageLayoutInfo layout;
  preview.SetPagesPerView(4);
  preview.SetClientSize({800, 600});
  int paints = 0;
  do {
    device.Clear();
    render.DrawPreviewPages(dc, preview, 0, layout);
    ++paints;
  } while (!windows.Posted(PrintEngine::kMsgPrintStep));
  EXPECT_TRUE(device.CallsStartingWith(kColourOutlinePen).empty());
  EXPECT_FALSE(device.CallsStartingWith("Pen(solid,0,0x000000)").empty());
  ASSERT_EQ(printer.outlinePens.size(), 3u);
  for (const std::size_t pens : printer.outlinePens) EXPECT_GT(pens, 0u);
  EXPECT_GT(paints, 0);
}

TEST_F(PrintEngineTest, ACancelledSetupIsAskedAgainAndAFailedOutputIsReported) {
  windows.printer = nullptr;
  Prepare();
  EXPECT_EQ(engine.GetSetupResult(), 0);
  EXPECT_EQ(engine.Print(), 0);
  EXPECT_EQ(engine.Print(), 0);
  EXPECT_EQ(windows.setups, 3);
  EXPECT_EQ(windows.progressOpened, 0);

  windows.printer = &printer;
  printer.refuse = true;
  ASSERT_EQ(engine.Print(), 1);
  ASSERT_TRUE(windows.WaitForPosted(PrintEngine::kMsgPrintStep, 1));
  EXPECT_EQ(windows.failures, 1);
  EXPECT_EQ(windows.statuses.back(), (PrintJobStatus{"Complete...", 100}));
  EXPECT_TRUE(engine.CanClose());
  printer.refuse = false;
  ASSERT_EQ(engine.Print(), 1);  // ready for the next job
  ASSERT_TRUE(windows.WaitForPosted(PrintEngine::kMsgPrintStep, 2));
  EXPECT_EQ(printer.pages.size(), 3u);
}

TEST_F(PrintEngineTest, MarginsReachTheMetricsAndNavigationStaysInTheTiles) {
  PageLayoutInfo layout;
  engine.PostPageInfo(layout);
  EXPECT_EQ(windows.pageInfos, 0);  // no bar without option bit 0
  job.options = 1;
  engine.PostPageInfo(layout);
  EXPECT_EQ(windows.pageInfos, 1);
  engine.SetMargins(12, 0, 12, 0);
  EXPECT_EQ(render.GetMetrics().GetCell(0).left, 12);
  preview.SetTileCount(1);
  engine.NextPage();
  EXPECT_EQ(preview.GetFirstPage(), 0);
  preview.SetTileCount(4);
  engine.LastPage();
  EXPECT_EQ(preview.GetFirstPage(), 3);
  engine.NextPage();
  EXPECT_EQ(preview.GetFirstPage(), 3);
  engine.PreviousPage();
  EXPECT_EQ(preview.GetFirstPage(), 2);
  engine.FirstPage();
  engine.PreviousPage();
  EXPECT_EQ(preview.GetFirstPage(), 0);
}

}  // namespace
