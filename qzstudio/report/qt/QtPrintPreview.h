// The print preview of the IDE: a print engine with its windows (the preview window
// over the job's owner, the preview panel at its top right and the progress dialog of
// a job). Register() makes it the engine the main frame's preview command creates.
#pragma once

#include <QPointer>
#include <memory>

#include "qzstudio/report/PrintEngine.h"

class DPrintProgress;
class kQC_PreviewBar;
class kQClientView;
class kQDialogPrintPreview;

class QtPrintPreview : public PrintPreviewEngine, public PrintEngineWindows {
 public:
  QtPrintPreview();
  ~QtPrintPreview() override;

  // Registers the factory of this engine with the preview command.
  static void Register();

  void SetRender(kQPrintingRender* render) override { engine_->SetRender(render); }
  void SetMargins(int left, int top, int right, int bottom) override { engine_->SetMargins(left, top, right, bottom); }
  int Run(PrintJobDescription& job) override;
  // Prints on the printer the preparation asks for (as the panel's Print does once it
  // has asked).
  void PrintWhenReady() override;

  PrintEngine& GetEngine() { return *engine_; }
  kQClientView* GetView() const { return view_.get(); }
  kQDialogPrintPreview* GetDialog() const;
  DPrintProgress* GetProgress() const;
  kQC_PreviewBar* GetBar() const;

  // PrintEngineWindows
  void RunOnUiThread(const std::function<void()>& call) override;
  void ProcessUiEvents() override;
  void PostToPreview(uint32_t message) override;
  std::unique_ptr<PrintDestination> ChoosePrinter() override;
  void OpenProgress() override;
  void SetProgress(const PrintJobStatus& status) override;
  void ReportOutputFailure() override;
  void PostPageInfo(const PageLayoutInfo& layout) override;

 private:
  void CloseProgress();

  std::unique_ptr<kQClientView> view_;
  QPointer<kQDialogPrintPreview> dialog_;
  QPointer<DPrintProgress> progress_;
  QPointer<kQC_PreviewBar> bar_;
  // Last: it goes first, after its threads have ended.
  std::unique_ptr<PrintEngine> engine_;
};
