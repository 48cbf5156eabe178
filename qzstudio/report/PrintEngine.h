// The print engine of a print preview: the preview's options and margins, the sheet
// render it is attached to, and its two worker threads. The preparation thread has
// the UI thread collect the sheets, then posts 2006 to the preview window, which
// completes the preparation (the pages counted and shown) and then asks for the
// printer; a print asked for before that prints on the printer chosen there. The print
// job thread prints a copy of the included sheets taken when the job starts and posts
// 2004 at its end. A second preparation or job is refused while one runs, and the
// engine waits for both threads before it goes. What the engine asks of the windows
// around it comes through PrintEngineWindows.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Thread.h"
#include "qzstudio/report/PrintEngineLink.h"
#include "qzstudio/report/PrintJob.h"
#include "qzstudio/report/PrintPreviewEngine.h"
#include "qzstudio/report/ReportDrawer.h"

class PreviewGeometry;

// The printer the last printer set-up chose: its page geometry and a new output for
// each job (made on the job's thread).
class PrintDestination {
 public:
  virtual ~PrintDestination() = default;
  virtual platform::Size GetPhysicalSize() const = 0;
  virtual platform::Size GetPrintableSize() const = 0;
  virtual platform::Size GetPrintableSizeMm() const = 0;
  virtual std::unique_ptr<PrintJobOutput> OpenOutput() = 0;
};

// The windows of a preview, as the engine reaches them.
class PrintEngineWindows {
 public:
  virtual ~PrintEngineWindows() = default;
  // Runs `call` on the UI thread and waits for it.
  virtual void RunOnUiThread(const std::function<void()>& call) = 0;
  // Lets the UI thread handle what is queued for it (while the engine waits for a
  // thread that may be waiting for the UI thread).
  virtual void ProcessUiEvents() = 0;
  // Posts 2004 or 2006 to the preview window.
  virtual void PostToPreview(uint32_t message) = 0;
  // The printer set-up dialog (on the UI thread): the chosen printer, or null when
  // it was cancelled.
  virtual std::unique_ptr<PrintDestination> ChoosePrinter() = 0;
  // The progress dialog: opened (on the UI thread) and given a status (from the job thread).
  virtual void OpenProgress() = 0;
  virtual void SetProgress(const PrintJobStatus& status) = 0;
  // A job whose output could not be kept (from the job thread).
  virtual void ReportOutputFailure() = 0;
  // Posts 2005 with the page layout record to the preview bar.
  virtual void PostPageInfo(const PageLayoutInfo& layout) = 0;
};

class PrintEngine : public PrintEngineLink {
 public:
  // USERMSG_PRINT_STEP, USERMSG_PRINT_PAGEINFO, USERMSG_PRINT_START.
  static constexpr uint32_t kMsgPrintStep = 2004;
  static constexpr uint32_t kMsgPageInfo = 2005;
  static constexpr uint32_t kMsgPrintStart = 2006;

  explicit PrintEngine(PrintEngineWindows& windows);
  ~PrintEngine() override;
  PrintEngine(const PrintEngine&) = delete;
  PrintEngine& operator=(const PrintEngine&) = delete;

  // Links engine and render both ways.
  void SetRender(kQPrintingRender* render);
  kQPrintingRender* GetRender() const { return render_; }
  // The page margins (mm), passed on to the render's working metrics.
  void SetMargins(int left, int top, int right, int bottom);
  // The options of a new preview and the render's working metrics laid out again.
  void ResetOptions();
  void SetJob(PrintJobDescription* job) { job_ = job; }
  PrintJobDescription* GetJob() const { return job_; }
  void SetPreview(PreviewGeometry* preview) { preview_ = preview; }
  void SetPauses(const PrintJobPauses& pauses) { pauses_ = pauses; }

  // Starts the preparation thread; 0 while one is under way.
  int StartThread();
  // The preparation is complete (2006 on the UI thread): pages ready, the render's
  // sheets prepared and counted in the preview; the sheet count.
  int CompletePreparation();
  // The printer set-up that ends the preparation, once its pages show (UI thread). A
  // print asked for meanwhile starts on the printer chosen here; a cancelled choice
  // ends it unprinted. Its choice is not kept for the preview's Print.
  void AskForThePrinter();
  // The printer set-up; 0 when it was cancelled (no printer then), else 1.
  int PrinterSetup();
  // A print job of the included sheets on the chosen printer; 0 while one runs or
  // without a printer.
  int StartPrintJob();
  // What "Print" does: asks for the printer when none was chosen, then starts a job.
  int Print();
  // A print asked for with the preview (File > Print): until the preparation has asked
  // for the printer it waits for that choice (AskForThePrinter); after, it is Print.
  int PrintWhenPrepared();

  // Navigation of the preview's first page over its tile count.
  void FirstPage();
  void PreviousPage();
  void NextPage();
  void LastPage();

  bool IsPreparing() const { return preparing_; }
  bool IsJobRunning() const { return jobRunning_; }
  // The preview may be closed: neither preparing nor printing.
  bool CanClose() const { return !preparing_ && !jobRunning_; }
  int GetSetupResult() const { return setupResult_; }
  void SetSetupResult(int result) { setupResult_ = result; }

  // The preview's options.
  int docsPerPage = 1;
  int showDocNames = 1, showPageNumber = 1, showPrintDate = 1, showProjectName = 1;
  int printColours = 1;
  int fitInPage = 1;
  int magnifyMode = 1;

  // PrintEngineLink
  bool ArePagesReady() const override { return pagesReady_; }
  int GetMagnifyMode() const override { return magnifyMode; }
  ReportTemplate* GetReportTemplate() override { return &drawing_.GetTemplate(); }
  void DrawHeaderText(platform::DeviceContext& dc, platform::Point at, std::string_view text,
                      int32_t lineHeight) override;
  // To the preview bar, which only a job with option bit 0 has.
  void PostPageInfo(const PageLayoutInfo& layout) override;

 private:
  static void PreparationEntry(void* engine);
  static void JobEntry(void* engine);
  void Prepare();
  void RunJob();
  void WaitFor(platform::Thread& thread, const std::atomic<bool>& running);

  PrintEngineWindows& windows_;
  kQPrintingRender* render_ = nullptr;
  PreviewGeometry* preview_ = nullptr;
  PrintJobDescription* job_ = nullptr;
  ReportDrawer drawing_;
  int setupResult_ = 0;
  int margins_[4] = {25, 25, 25, 25};
  bool pagesReady_ = false;
  // The preparation's printer set-up is over; a print waits for it.
  bool printerAsked_ = false;
  bool printWaiting_ = false;
  std::atomic<bool> preparing_{false};
  std::atomic<bool> jobRunning_{false};
  std::atomic<bool> preparationThreadRunning_{false};
  // The chosen printer; a running job keeps its own reference.
  std::shared_ptr<PrintDestination> printer_;
  std::shared_ptr<PrintDestination> jobPrinter_;
  std::unique_ptr<PrintJob> printJob_;
  PrintJobPauses pauses_;
  platform::Thread preparationThread_;
  platform::Thread jobThread_;
};
