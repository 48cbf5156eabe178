// The weekly-timer page's week summary: a list whose cells of the current day and
// channel stand out (the page decides which those are) and whose rows show the day
// images of the artwork 877 (0 the day is on, 1 it is off).
#pragma once

#include "qzstudio/controls/qt/kQC_ListCtrl.h"

class WeekTimerPage;

class SummaryListCtrl : public kQC_ListCtrl {
 public:
  SummaryListCtrl(QWidget* parent, int id);

  // The page whose current day and channel decide the colours (not owned).
  void SetPage(const WeekTimerPage* page) { page_ = page; }
  int GetCellColors(int row, int column, platform::Color* background, platform::Color* text) override;

 private:
  const WeekTimerPage* page_ = nullptr;
};

// The images of the artwork 877 that the summary and the festivity list show.
std::vector<QPixmap> DayStateImages();
