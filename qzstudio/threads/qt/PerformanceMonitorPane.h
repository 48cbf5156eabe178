// The Performance pane: the data and code usage pies, the controller's date and
// time, its cycle statistics, the bar that rates the average cycle rate and the
// bytes written to non-volatile memory (PerformanceFigures under the widgets), laid
// out by a scroll pane. The producers hand it records on their own threads: each
// is copied and shown on the user-interface thread.
#pragma once

#include <array>

#include "qzstudio/controls/qt/ScrollingDockPane.h"
#include "qzstudio/threads/PerformanceFigures.h"

class CPieChartCtrl;
class GradientZoneBar;
namespace ide {
class kQC_EditEx;
}

class PerformanceMonitorPane : public ScrollingDockPane, public PerformanceMonitor {
 public:
  static constexpr int kFieldId = 32456;

  PerformanceMonitorPane(QWidget* parent, const char* caption);

  // PerformanceMonitor: on any thread.
  void Update(const PerformanceRecord& record) override;

  const PerformanceFigures& Figures() const { return figures_; }
  CPieChartCtrl* DataPie() const { return dataPie_; }
  CPieChartCtrl* CodePie() const { return codePie_; }
  ide::kQC_EditEx* Field(int field) const { return fields_[static_cast<std::size_t>(field)]; }
  GradientZoneBar* Bar() const { return bar_; }

 private:
  void CreateControls();
  void LayOut();
  void Show(const PerformanceRecord& record);

  PerformanceFigures figures_;
  CPieChartCtrl* dataPie_ = nullptr;
  CPieChartCtrl* codePie_ = nullptr;
  std::array<ide::kQC_EditEx*, kPerformanceFields> fields_{};
  GradientZoneBar* bar_ = nullptr;
};
