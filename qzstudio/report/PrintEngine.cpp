/*
 * Runs the preparation and the printing of a preview on two worker threads while the windows stay
 * on the UI thread. StartThread leads to Prepare, whose message is answered with
 * CompletePreparation and then AskForThePrinter. StartPrintJob hands a PrintJob and a printer to
 * RunJob, which gives both up again at its end. Atomic flags tell the UI side whether a thread is
 * busy, and each is raised before its thread starts.
 */
#include "qzstudio/report/PrintEngine.h"

#include <chrono>
#include <thread>

#include "qzstudio/report/FBD_Print.h"
#include "qzstudio/report/PreviewGeometry.h"

namespace {

constexpr std::size_t kThreadStack = 1u << 20;

}  // namespace

PrintEngine::PrintEngine(PrintEngineWindows& windows) : windows_(windows) {}

PrintEngine::~PrintEngine() {
  // Both threads work on this object's members, so they must have ended before the members are
  // destroyed.
  WaitFor(preparationThread_, preparationThreadRunning_);
  WaitFor(jobThread_, jobRunning_);
  // The render may have been linked to another engine since; that link must not be cut.
  if (render_ != nullptr && render_->GetEngine() == this) render_->SetEngine(nullptr);
}

void PrintEngine::WaitFor(platform::Thread& thread, const std::atomic<bool>& running) {
  // The thread may be waiting for the UI thread, which is this one.
  while (running) windows_.ProcessUiEvents();
  // A cleared flag does not mean the thread has returned: RunJob still posts a message after
  // clearing it. Join covers that remainder.
  thread.Join();
}

void PrintEngine::SetRender(kQPrintingRender* render) {
  render_ = render;
  drawing_.SetRender(render);
  if (render_ == nullptr) return;
  render_->SetEngine(this);
  // Margins set while no render was attached were only stored, so they are handed over here.
  render_->GetMetrics().SetMargins(margins_[0], margins_[1], margins_[2], margins_[3]);
}

void PrintEngine::SetMargins(int left, int top, int right, int bottom) {
  margins_[0] = left;
  margins_[1] = top;
  margins_[2] = right;
  margins_[3] = bottom;
  if (render_ != nullptr) render_->GetMetrics().SetMargins(left, top, right, bottom);
}

void PrintEngine::ResetOptions() {
  // Zero makes the next Print open the printer set-up again.
  setupResult_ = 0;
  docsPerPage = 1;
  printColours = fitInPage = showDocNames = showPageNumber = showPrintDate = showProjectName = magnifyMode = 1;
  if (render_ != nullptr) render_->GetMetrics().SetArrangement(1);
}

void PrintEngine::DrawHeaderText(platform::DeviceContext& dc, platform::Point at, std::string_view text,
                                 int32_t lineHeight) {
  drawing_.DrawHeaderText(dc, at, text, lineHeight);
}

void PrintEngine::PostPageInfo(const PageLayoutInfo& layout) {
  if (job_ != nullptr && (job_->options & 1) != 0) windows_.PostPageInfo(layout);
}

// ------------------------------------------------------------------ preparation

int PrintEngine::StartThread() {
  // The two flags end at different times: the thread clears its own when Prepare finishes, while
  // preparing_ lasts until CompletePreparation. Both must be down before a new start.
  if (preparing_ || preparationThreadRunning_) return 0;
  preparationThread_.Join();
  preparing_ = true;
  // Raised before the thread starts; set afterwards, it could overwrite the false written by a
  // thread that had already finished, and WaitFor would never return.
  preparationThreadRunning_ = true;
  if (!preparationThread_.Start(&PrintEngine::PreparationEntry, this, kThreadStack)) {
    preparing_ = false;
    preparationThreadRunning_ = false;
    return 0;
  }
  return 1;
}

void PrintEngine::PreparationEntry(void* engine) { static_cast<PrintEngine*>(engine)->Prepare(); }

void PrintEngine::Prepare() {
  // Blocks until the UI thread has collected the sheets, so the message below is posted only after
  // that. This wait is why WaitFor has to keep handling UI events.
  windows_.RunOnUiThread([this] {
    if (job_ != nullptr && job_->owner != nullptr) job_->owner->PreparePrintSheets();
  });
  // The pages are counted and shown before the printer is asked for.
  windows_.PostToPreview(kMsgPrintStart);
  preparationThreadRunning_ = false;
}

int PrintEngine::CompletePreparation() {
  pagesReady_ = true;
  preparing_ = false;
  const int sheets = render_ != nullptr ? render_->GetSheetCount() : 0;
  if (render_ != nullptr) render_->PrepareSheets(preview_);
  if (preview_ != nullptr) preview_->SetSheetCount(sheets);
  return sheets;
}

void PrintEngine::AskForThePrinter() {
  const bool chosen = PrinterSetup() == 1;
  // Set only after the dialog has closed. A PrintWhenPrepared call that arrives while it is open
  // therefore just raises printWaiting_, which is read on the next line.
  printerAsked_ = true;
  if (printWaiting_ && chosen) StartPrintJob();
  printWaiting_ = false;
}

int PrintEngine::PrinterSetup() {
  // The old printer goes before the dialog opens, so cancelling leaves none. A running job is not
  // affected, as jobPrinter_ holds its own reference.
  printer_.reset();
  printer_ = windows_.ChoosePrinter();
  if (!printer_) return 0;
  if (render_ != nullptr) {
    // Working and device metrics receive the same sheet and go back to one cell per page; only
    // their modes differ.
    for (PageMetrics* metrics : {&render_->GetMetrics(), &render_->GetDeviceMetrics()}) {
      metrics->SetArrangement(1);
      metrics->SetDeviceGeometry(printer_->GetPhysicalSize(), printer_->GetPrintableSize(),
                                 printer_->GetPrintableSizeMm());
    }
    render_->GetDeviceMetrics().SetMode(1);
    render_->GetMetrics().SetMode(0);
  }
  return 1;
}

// ------------------------------------------------------------------ the print job

int PrintEngine::Print() {
  // A successful choice is remembered and later prints skip the dialog. A cancelled one leaves 0,
  // so the next Print asks again.
  if (setupResult_ == 0) setupResult_ = PrinterSetup();
  return setupResult_ == 1 ? StartPrintJob() : 0;
}

int PrintEngine::PrintWhenPrepared() {
  if (printerAsked_) return Print();
  // Nothing prints yet: the result 1 means the request was noted. Repeated requests share this one
  // flag and lead to a single job.
  printWaiting_ = true;
  return 1;
}

int PrintEngine::StartPrintJob() {
  // The cast gives null both for a missing render and for one that is not an FBD_Print, so either
  // is refused.
  auto* sheets = dynamic_cast<FBD_Print*>(render_);
  if (jobRunning_ || !printer_ || sheets == nullptr) return 0;
  // The previous job has cleared jobRunning_ but its thread may still be posting its last message,
  // so it is joined before the thread object is started again.
  jobThread_.Join();
  windows_.OpenProgress();
  // Has to be set before the PrintJob is built from these sheets on the next line.
  sheets->GetLayout().fitInPage = fitInPage;
  printJob_ = std::make_unique<PrintJob>(*sheets, magnifyMode);
  jobPrinter_ = printer_;
  jobRunning_ = true;
  if (!jobThread_.Start(&PrintEngine::JobEntry, this, kThreadStack)) {
    jobRunning_ = false;
    return 0;
  }
  return 1;
}

void PrintEngine::JobEntry(void* engine) { static_cast<PrintEngine*>(engine)->RunJob(); }

void PrintEngine::RunJob() {
  const auto pause = [](int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  const auto status = [this](const PrintJobStatus& s) { windows_.SetProgress(s); };
  std::unique_ptr<PrintJobOutput> output = jobPrinter_->OpenOutput();
  // A printer that gives no output counts as a failure just like a run that returns false, and the
  // job is then not run at all.
  const bool kept = output != nullptr && printJob_->Run(*output, status, pause, pauses_);
  // The output is released before a failure is reported and before the printer that made it is let
  // go.
  output.reset();
  if (!kept) windows_.ReportOutputFailure();
  // Job and printer are released while jobRunning_ is still true, because StartPrintJob refuses
  // during that time and so cannot assign the same members from the UI thread.
  printJob_.reset();
  jobPrinter_.reset();
  jobRunning_ = false;
  // Posted after the flag is cleared, so whoever handles the message already finds IsJobRunning
  // false.
  windows_.PostToPreview(kMsgPrintStep);
}

// ------------------------------------------------------------------ navigation

void PrintEngine::FirstPage() {
  if (preview_ != nullptr) preview_->SetFirstPage(0);
}

void PrintEngine::PreviousPage() {
  if (preview_ != nullptr && preview_->GetFirstPage() > 0) preview_->SetFirstPage(preview_->GetFirstPage() - 1);
}

void PrintEngine::NextPage() {
  // The last valid first page is the tile count less one: with 5 tiles, paging stops at 4.
  if (preview_ != nullptr && preview_->GetFirstPage() < preview_->GetTileCount() - 1) {
    preview_->SetFirstPage(preview_->GetFirstPage() + 1);
  }
}

void PrintEngine::LastPage() {
  // With no tiles the count less one would be -1; the maximum keeps the first page at 0.
  if (preview_ != nullptr) preview_->SetFirstPage(std::max(preview_->GetTileCount() - 1, 0));
}
