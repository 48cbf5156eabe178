// The small modeless window of a running print job: its status text, a progress bar
// from 0 to 100, the printing animation 46 and a button that does nothing (a job
// cannot be cancelled). Statuses
// may come from the job's thread; they reach the controls on the UI thread.
#pragma once

#include <QByteArray>

#include "qzstudio/docview/qt/kQC_DialogBase.h"
#include "qzstudio/report/PrintJob.h"

class DPrintProgress : public kQC_DialogBase {
 public:
  static constexpr int kTemplateId = 45;
  enum : int { kIdFrame = 694, kIdStatus = 695, kIdProgress = 693, kIdPicture = 46, kIdButton = 696 };

  explicit DPrintProgress(QWidget* parent);
  int OnInitDialog() override;
  // From any thread.
  void SetStatus(const PrintJobStatus& status);
  // What the window shows now.
  std::string GetStatusText() const;
  int GetPercent() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Plays animation 46 in the picture control when it loads.
  void StartAnimation();

  QByteArray animationFile_;
};
