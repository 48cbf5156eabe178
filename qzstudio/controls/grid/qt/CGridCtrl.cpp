#include "qzstudio/controls/grid/qt/CGridCtrl.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <ctime>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSystemColors.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/grid/GridPainter.h"
#include "qzstudio/controls/grid/GridPrintout.h"
#include "qzstudio/controls/grid/GridTextFile.h"
#include "qzstudio/controls/qt/WindowsScrollRange.h"

namespace {

QRect ToQRect(const platform::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The request a scroll bar action stands for.
int ScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
  }
}

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent, int32_t rows, int32_t columns, int32_t fixedRows, int32_t fixedColumns)
    : QAbstractScrollArea(parent), GridGeometry(rows, columns, fixedRows, fixedColumns, platform::QtSysColor) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  SetMouseScrollLines(QApplication::wheelScrollLines());
  const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  SetScrollBarSizes(barExtent, barExtent);
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnBarAction(GridScrollBar::kVertical, action); });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnBarAction(GridScrollBar::kHorizontal, action); });
  // What attaching and creating the window do: measure the font, default sizes.
  SetGridFont(GetGridFont());
  ResetSizes();
  SetClientSize(viewport()->width(), viewport()->height());
}

CGridCtrl::~CGridCtrl() = default;

bool CGridCtrl::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setGeometry(rect);
  id_ = id;
  ResetSizes();
  return true;
}

bool CGridCtrl::Save(const std::string& path) const { return SaveGridText(*this, path); }

bool CGridCtrl::Load(const std::string& path) { return LoadGridText(*this, path); }

void CGridCtrl::OnBarAction(GridScrollBar bar, int action) {
  const int code = ScrollCode(action);
  if (code < 0) return;
  QScrollBar* widget = bar == GridScrollBar::kVertical ? verticalScrollBar() : horizontalScrollBar();
  if (bar == GridScrollBar::kVertical) {
    OnVScroll(code, widget->sliderPosition());
  } else {
    OnHScroll(code, widget->sliderPosition());
  }
  widget->setSliderPosition(GetScrollPos32(bar));
}

void CGridCtrl::ScrollBarsChanged() {
  for (GridScrollBar bar : {GridScrollBar::kVertical, GridScrollBar::kHorizontal}) {
    QScrollBar* widget = bar == GridScrollBar::kVertical ? verticalScrollBar() : horizontalScrollBar();
    SetWindowsRange(widget, GetScrollBarRange(bar));
    widget->setSliderPosition(GetScrollPos32(bar));
  }
}

void CGridCtrl::InvalidateGrid() { viewport()->update(); }

void CGridCtrl::InvalidateRect(const platform::Rect& rect) { viewport()->update(ToQRect(rect)); }

void CGridCtrl::ScrollClient(int32_t dx, int32_t dy, const platform::Rect& area) {
  viewport()->scroll(dx, dy, ToQRect(area));
}

void CGridCtrl::TakeKeyboardFocus() {
  if (!hasFocus()) setFocus();
}

bool CGridCtrl::WithDeviceContext(const std::function<void(platform::DeviceContext&)>& use) {
  QImage image(1, 1, QImage::Format_RGB32);
  QPainter painter(&image);
  platform::QtDeviceContext dc(painter);
  use(dc);
  return true;
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  platform::QtDeviceContext dc(painter);
  const QRect r = event->rect();
  GridPainter(*this).Draw(dc, platform::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  SetClientSize(viewport()->width(), viewport()->height());
}

void CGridCtrl::wheelEvent(QWheelEvent* event) {
  for (int code : GetWheelScrollCodes(static_cast<int16_t>(event->angleDelta().y()))) {
    QMetaObject::invokeMethod(
        this, [this, code] { OnVScroll(code); }, Qt::QueuedConnection);
  }
  event->accept();
}

void CGridCtrl::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    OnSysColorChange();
    viewport()->update();
  }
}

std::string CGridCtrl::NearestCaption() const {
  for (const QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (!w->windowTitle().isEmpty()) return platform::FromQString(w->windowTitle());
  }
  return std::string();
}

void CGridCtrl::Print() {
  const std::string title = platform::FromQString(QGuiApplication::applicationDisplayName());
  if (std::unique_ptr<platform::PrintTarget> target = platform::SetUpPrintTarget(this, title)) PrintTo(*target);
}

bool CGridCtrl::PrintTo(platform::PrintTarget& target) {
  if (GetFixedRowCount() >= GetRowCount()) return false;
  QPagedPaintDevice& device = target.Device();
  GridPrintout printout(*this);
  GridPrintInfo info;
  const QRect paper = device.pageLayout().paintRectPixels(target.Resolution());
  info.paper = platform::Size{paper.width(), paper.height()};
  info.appTitle = platform::FromQString(QGuiApplication::applicationDisplayName());
  info.caption = NearestCaption();
  info.printTime = std::time(nullptr);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  {
    platform::QtDeviceContext dc(painter);
    printout.BeginPrinting(dc, info);
  }
  const platform::Size logical = printout.LogicalPageSize();
  for (int32_t page = 1; page <= info.lastPage; ++page) {
    if (page > 1 && !device.newPage()) {
      painter.end();
      target.Abort();
      return false;
    }
    info.currentPage = page;
    painter.save();
    painter.scale(static_cast<double>(info.paper.cx) / logical.cx, static_cast<double>(info.paper.cy) / logical.cy);
    {
      platform::QtDeviceContext dc(painter);
      printout.PrintPage(dc, info);
    }
    painter.restore();
  }
  return painter.end();
}
