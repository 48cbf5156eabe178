/*
 * Connects a print engine to its preview window, panel, button bar and progress dialog. The engine
 * calls out through the PrintEngineWindows methods, while messages posted to the view come back
 * through the two handlers set in the constructor. Run gives the engine its job and creates the
 * windows around the start of the engine's thread. The panel, bar and progress dialog are held by
 * QPointer, which turns null when Qt deletes them, so they are tested before use.
 */
#include "qzstudio/report/qt/QtPrintPreview.h"

#include <QApplication>
#include <QWidget>

#include "platform/MessageBox.h"
#include "platform/qt/QtUiThread.h"
#include "qzstudio/report/qt/DPrintProgress.h"
#include "qzstudio/report/qt/QtPrintDestination.h"
#include "qzstudio/report/qt/kQC_PreviewBar.h"
#include "qzstudio/report/qt/kQClientView.h"
#include "qzstudio/report/qt/kQDialogPrintPreview.h"

QtPrintPreview::QtPrintPreview() : engine_(std::make_unique<PrintEngine>(*this)) {
  // The view needs the engine and the engine needs the view's geometry, so the link back is made
  // once both exist.
  view_ = std::make_unique<kQClientView>(*engine_);
  engine_->SetPreview(&view_->GetGeometry());
  view_->SetMessageHandlers(
      [this] {
        // The pages show in the panel before the printer is asked for; the pages follow
        // the printer chosen, and a print that waited for it runs.
        if (dialog_ != nullptr) {
          dialog_->RefreshList();
          dialog_->RefreshControls();
        }
        engine_->AskForThePrinter();
        view_->Redraw();
        // Tested again because the panel may have been deleted while the printer was being asked
        // for.
        if (dialog_ != nullptr) dialog_->UpdateCloseState();
      },
      [this] {
        CloseProgress();
        if (dialog_ != nullptr) dialog_->UpdateCloseState();
      });
}

QtPrintPreview::~QtPrintPreview() {
  // The engine ends first so that its threads can no longer call into the windows deleted below.
  // The view goes last, since the panel and the bar were given references to it.
  engine_.reset();
  CloseProgress();
  if (bar_ != nullptr) bar_->StopTimer();
  delete bar_;
  delete dialog_;
  view_.reset();
}

kQDialogPrintPreview* QtPrintPreview::GetDialog() const { return dialog_; }

DPrintProgress* QtPrintPreview::GetProgress() const { return progress_; }

kQC_PreviewBar* QtPrintPreview::GetBar() const { return bar_; }

void QtPrintPreview::Register() {
  SetPrintPreviewFactory([]() -> std::unique_ptr<PrintPreviewEngine> { return std::make_unique<QtPrintPreview>(); });
}

int QtPrintPreview::Run(PrintJobDescription& job) {
  engine_->ResetOptions();
  engine_->SetJob(&job);
  auto* parent = dynamic_cast<QWidget*>(job.owner);
  view_->Create(parent, &job);
  // The bar needs bit 0 of the options and an owner that is a QWidget; otherwise bar_ stays null
  // and the view keeps its bar height.
  if ((job.options & 1) != 0 && parent != nullptr) {
    bar_ = new kQC_PreviewBar(*engine_, *view_, parent);
    bar_->Reposition();
    bar_->StartTimer();
    view_->SetBarHeight(kQC_PreviewBar::kHeight);
  }
  PreviewGeometry& geometry = view_->GetGeometry();
  geometry.SetZoom(1.0f);
  geometry.SetPagesPerView(1);
  engine_->StartThread();
  dialog_ = new kQDialogPrintPreview(*engine_, *view_);
  dialog_->EnsureInitialised();
  dialog_->show();
  // Measured after show, when the frame is part of the size. The panel ends 10 pixels left of the
  // view's right edge and 40 below its top: with that edge at x = 1000 and a panel 300 wide, it
  // starts at 690.
  const QPoint corner = view_->mapToGlobal(QPoint(view_->width(), 0));
  dialog_->move(corner.x() - dialog_->frameGeometry().width() - 10, corner.y() + 40);
  view_->FitToParent();
  view_->Redraw();
  return 1;
}

void QtPrintPreview::PrintWhenReady() {
  engine_->PrintWhenPrepared();
  if (dialog_ != nullptr) dialog_->UpdateCloseState();
}

void QtPrintPreview::RunOnUiThread(const std::function<void()>& call) { platform::RunOnUiThread(call); }

// Handles waiting events for at most about 10 ms, so a caller that loops gets control back.
void QtPrintPreview::ProcessUiEvents() { QApplication::processEvents(QEventLoop::AllEvents, 10); }

void QtPrintPreview::PostToPreview(uint32_t message) { view_->GetSink().Post(message, 0, 0); }

std::unique_ptr<PrintDestination> QtPrintPreview::ChoosePrinter() { return QtPrintDestination::Choose(view_.get()); }

void QtPrintPreview::OpenProgress() {
  CloseProgress();
  progress_ = new DPrintProgress(view_.get());
  progress_->EnsureInitialised();
  progress_->show();
}

void QtPrintPreview::SetProgress(const PrintJobStatus& status) {
  if (progress_ != nullptr) progress_->SetStatus(status);
}

// Deleting the dialog also clears the QPointer, and deleting null does nothing, so repeated calls
// are harmless.
void QtPrintPreview::CloseProgress() { delete progress_; }

void QtPrintPreview::PostPageInfo(const PageLayoutInfo& layout) {
  // The message carries the address of the layout, not a copy, so the layout must still exist when
  // the bar's event() reads it.
  if (bar_ != nullptr) bar_->GetSink().Post(PrintEngine::kMsgPageInfo, 0, reinterpret_cast<intptr_t>(&layout));
}

void QtPrintPreview::ReportOutputFailure() {
  platform::ShowMessage("Print", "The print job could not be written.", platform::MessageButtons::Ok,
                        platform::MessageIcon::Error);
}
