/*
 * Answers the list's colour queries cell by cell from the attached page's selection and loads the
 * day images its rows use.
 */
#include "qzstudio/dialogs/domotic/qt/SummaryListCtrl.h"

#include "qzstudio/dialogs/domotic/WeekSummary.h"
#include "qzstudio/dialogs/domotic/WeekTimerPage.h"
#include "qzstudio/splashscreen/BitmapResources.h"

SummaryListCtrl::SummaryListCtrl(QWidget* parent, int id) : kQC_ListCtrl(parent, id) {}

int SummaryListCtrl::GetCellColors(int row, int column, platform::Color* background, platform::Color* text) {
  // Until SetPage supplies a page, day -1 and channel 0 stand for no selection.
  const int day = page_ != nullptr ? page_->CurrentDay() : -1;
  const int channel = page_ != nullptr ? page_->CurrentChannel() : 0;
  uint32_t back = 0, fore = 0;
  week_summary::CellColors(day, channel, row, column, back, fore);
  *background = back;
  *text = fore;
  return 1;
}

std::vector<QPixmap> DayStateImages() { return LoadImageList(kBitmapDayStates, 16); }
