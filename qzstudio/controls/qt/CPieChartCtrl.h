// The pie chart window (PieChartModel under a QWidget) of the performance monitor
// pane: slices added and removed by the owner, a title, and turning by dragging
// with the left button. Adding a slice or a title repaints; removing the slices
// does not.
#pragma once

#include <QWidget>
#include <cstdint>

#include "qzstudio/controls/PieChartModel.h"

class CPieChartCtrl : public QWidget {
 public:
  explicit CPieChartCtrl(QWidget* parent = nullptr);

  // Colours 0x00BBGGRR, the size in degrees, the legend text (8-bit code page,
  // empty for none); 1, or 0 with the chart left as it was.
  int AddPiece(platform::Color color, platform::Color labelColor, int32_t size, const char* legend);
  void RemoveAllPieces() { model_.RemoveAllPieces(); }
  void SetTitle(const char* title);
  const PieChartModel& Model() const { return model_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  PieChartModel model_;
  bool layoutDue_ = true;  // laid out at the next paint
};
