/*
 * Connects the grid's interaction logic to a Qt scroll area. Qt events are translated into calls
 * such as OnKeyDown, OnMouseMove and OnVScroll, and the logic answers through the overrides here
 * that open editors, scroll, repaint, set cursors and notify the owner. Cells lie in viewport
 * coordinates, and painting goes through a GridPainter on a Qt device context. Scroll positions
 * belong to the grid, and the bars are set from them after each change. Printing runs a
 * GridPrintout over a painter scaled from the logical page to the paper.
 */
#include "qzstudio/controls/grid/qt/CGridCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <ctime>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSystemColors.h"
#include "platform/qt/QtText.h"
#include "propdialogs/TranslateKey.h"
#include "qzstudio/controls/grid/GridPainter.h"
#include "qzstudio/controls/grid/GridPrintout.h"
#include "qzstudio/controls/grid/GridTextFile.h"
#include "qzstudio/controls/grid/qt/CInPlaceEdit.h"
#include "qzstudio/controls/grid/qt/CInPlaceList.h"
#include "qzstudio/controls/grid/qt/CInPlacePushbutton.h"
#include "qzstudio/controls/grid/qt/CTitleTip.h"
#include "qzstudio/controls/qt/WindowsScrollRange.h"

namespace {

// Built from width and height, which suits rectangles whose right and bottom lie just outside the
// area.
QRect ToQRect(const platform::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

platform::Point PointOf(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return platform::Point{p.x(), p.y()};
}

bool IsTabKey(const QKeyEvent& event) { return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab; }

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
    // Marks an action without a scroll request, which OnBarAction ignores.
    default: return -1;
  }
}

}  // namespace

CGridCtrl::CGridCtrl(QWidget* parent, int32_t rows, int32_t columns, int32_t fixedRows, int32_t fixedColumns)
    : QAbstractScrollArea(parent),
      GridInteraction(rows, columns, fixedRows, fixedColumns, platform::QtSysColor),
      titleTip_(std::make_unique<CTitleTip>()) {
  setFocusPolicy(Qt::StrongFocus);
  // Tells Qt not to clear the viewport before a paint, since the painter fills the background
  // itself and clearing first would flicker.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt would send moves only while a button is held.
  viewport()->setMouseTracking(true);
  titleTip_->Create(this);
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

// Qt deletes child widgets in its base-class destructor, after this body has run. Open editors
// must therefore be cut off here, while the grid they would report to is still whole.
CGridCtrl::~CGridCtrl() {
  // An open editor goes with the grid and reports nothing more.
  for (QObject* child : viewport()->children()) {
    if (auto* editor = dynamic_cast<InPlaceEditorLink*>(child)) editor->Abandon();
  }
}

bool CGridCtrl::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setGeometry(rect);
  SetControlId(id);
  ResetSizes();
  return true;
}

// An owner set explicitly comes first; otherwise the parent widget receives the notifications.
QWidget* CGridCtrl::GetOwner() const { return owner_ != nullptr ? owner_.data() : parentWidget(); }

void CGridCtrl::NotifyOwner(int32_t code, CCellID cell) {
  QWidget* owner = GetOwner();
  if (owner == nullptr) return;
  // The record lives on this stack frame and travels as an address inside the message. That works
  // because sendEvent returns after the owner has handled it; the event must not be queued, and a
  // receiver must not keep the pointer.
  NM_GRIDVIEW record{WindowHandle(), GetControlId(), code, cell.row, cell.col};
  platform::PostedMessageEvent notify(
      platform::PostedMessage{WM_NOTIFY, static_cast<uintptr_t>(GetControlId()), reinterpret_cast<intptr_t>(&record)});
  QCoreApplication::sendEvent(owner, &notify);
}

void CGridCtrl::PostToOwner(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (QWidget* owner = GetOwner()) platform::QtMessageSink(owner).Post(message, wParam, lParam);
}

// No pointer to the new editor is kept here; the destructor finds open ones among the viewport's
// children. An unlisted type opens nothing.
void CGridCtrl::OpenEditor(const GridEditorRequest& request) {
  switch (request.type) {
    case GRIDEDIT_TEXT: new CInPlaceEdit(this, request); break;
    case GRIDEDIT_LIST: new CInPlaceList(this, request); break;
    case GRIDEDIT_LITERAL1131: new CInPlace1131(this, request); break;
    case GRIDEDIT_IDENT1131: new CInPlaceIdent1131(this, request); break;
    case GRIDEDIT_BUTTON: new CInPlacePushbutton(this, request); break;
    default: break;
  }
}

void CGridCtrl::SetGridCursor(GridCursor cursor) {
  switch (cursor) {
    case GridCursor::kSizeNS: viewport()->setCursor(Qt::SizeVerCursor); break;
    case GridCursor::kSizeWE: viewport()->setCursor(Qt::SizeHorCursor); break;
    default: viewport()->unsetCursor(); break;
  }
}

// Qt stacks override cursors, so each call with true needs one with false to match it.
void CGridCtrl::SetWaitCursor(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void CGridCtrl::SetAutoScrollTimer(bool on) {
  if (on) {
    autoScrollTimer_.start(kAutoScrollInterval, this);
  } else {
    autoScrollTimer_.stop();
  }
}

void CGridCtrl::timerEvent(QTimerEvent* event) {
  if (event->timerId() == autoScrollTimer_.timerId()) {
    OnAutoScrollTimer();
    return;
  }
  // Other timers may belong to the base class and are passed on.
  QAbstractScrollArea::timerEvent(event);
}

platform::Point CGridCtrl::GetCursorClientPos() const {
  const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
  return platform::Point{p.x(), p.y()};
}

// Works as a toggle: the same rectangle a second time removes the band, while a different one
// replaces it and has the old area repainted too. Nothing is drawn here; paintEvent inverts
// whatever band_ holds.
void CGridCtrl::InvertBand(const platform::Rect& band) {
  const QRect rect = ToQRect(band);
  if (band_ == rect) {
    band_.reset();
  } else {
    if (band_) viewport()->update(*band_);
    band_ = rect;
  }
  viewport()->update(rect);
}

void CGridCtrl::ShowTitleTip(const platform::Rect& textRect, const std::string& text, const platform::Rect& cellRect,
                             const platform::Font& font) {
  // The tip works in the grid's coordinates; the cells lie in the viewport's.
  const QPoint at = viewport()->pos();
  const auto inGrid = [&](const platform::Rect& r) {
    // A QRect made from two corner points includes both of them, so this conversion fits inclusive
    // cell rectangles, unlike ToQRect.
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)).translated(at);
  };
  const QRect hover = inGrid(cellRect);
  titleTip_->Show(inGrid(textRect), text, 0, &hover, &font);
}

// Qt uses Tab for focus changes in QWidget::event, before keyPressEvent would see it, so the key
// has to be caught here.
bool CGridCtrl::event(QEvent* event) {
  // The grid keeps Tab for itself while it handles the key and Ctrl is up; a Tab it
  // cannot use moves on along the focus chain.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsTabKey(*key) && GetHandleTabKey() && !(key->modifiers() & Qt::ControlModifier)) {
      keyPressEvent(key);
      // keyPressEvent leaves the key unaccepted when the grid had no use for it. Plain Tab then
      // moves forward, and Backtab or Shift+Tab moves back.
      if (!key->isAccepted()) focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      // Accepted in both cases, so that the parent does not act on the same Tab again.
      key->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

// One Qt key press stands for two steps, the key itself and then the character it types, in that
// order. A press left unaccepted goes on to the parent widget.
void CGridCtrl::keyPressEvent(QKeyEvent* event) {
  const KeyStroke stroke = KeyStrokeOf(*event);
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  bool handled = OnKeyDown(stroke.key, stroke.state.shift, ctrl);
  // The characters typed; Enter and Escape belong to the dialog around the grid.
  const auto character = static_cast<uint8_t>(stroke.character);
  if (character != 0 && character != VK_RETURN && character != VK_ESCAPE) {
    OnChar(character, ctrl);
    // A Tab character alone does not count as handled; for that key the result of OnKeyDown
    // decides, which event() relies on.
    handled = handled || character != VK_TAB;
  }
  event->setAccepted(handled);
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  OnLButtonDown(PointOf(*event), (modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::ControlModifier) != 0);
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
  // In a move event button() names none, so the held button is read from buttons().
  OnMouseMove(PointOf(*event), (event->buttons() & Qt::LeftButton) != 0);
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonUp(PointOf(*event));
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDblClk(PointOf(*event));
}

bool CGridCtrl::Save(const std::string& path) const { return SaveGridText(*this, path); }

bool CGridCtrl::Load(const std::string& path) { return LoadGridText(*this, path); }

// Qt emits actionTriggered after moving the slider position but before taking it over as the
// value. The grid can thus read the requested position, scroll as it sees fit, and write back
// where it really stands.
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
    // The range goes first, because setSliderPosition limits the position to the current range.
    SetWindowsRange(widget, GetScrollBarRange(bar));
    widget->setSliderPosition(GetScrollPos32(bar));
  }
}

void CGridCtrl::InvalidateGrid() { viewport()->update(); }

void CGridCtrl::InvalidateRect(const platform::Rect& rect) { viewport()->update(ToQRect(rect)); }

void CGridCtrl::ScrollClient(int32_t dx, int32_t dy, const platform::Rect& area) {
  // Moves the pixels already on screen; Qt asks for a repaint of the strip this uncovers.
  viewport()->scroll(dx, dy, ToQRect(area));
}

void CGridCtrl::TakeKeyboardFocus() {
  titleTip_->Hide();
  // Taking the focus from an open editor ends its edit.
  if (!hasFocus()) setFocus();
}

// Supplies a context outside of painting, where Qt does not let a painter open on a widget. It
// draws on a throwaway one-pixel image, so it serves for measuring, and `use` must not keep the
// reference after it returns.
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
  // QRect::right() and bottom() name the last pixel inside, hence the plus one for a clip with
  // exclusive edges.
  GridPainter(*this).Draw(dc, platform::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  if (band_) {
    // XOR with white inverts the pixels below. The cells have just been painted afresh, so the
    // band is inverted once per paint and does not cancel itself.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(*band_, Qt::white);
  }
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Takes the viewport's size, not the widget's, since scroll bars and frame lie outside the cell
  // area.
  SetClientSize(viewport()->width(), viewport()->height());
}

void CGridCtrl::wheelEvent(QWheelEvent* event) {
  for (int code : GetWheelScrollCodes(static_cast<int16_t>(event->angleDelta().y()))) {
    // Queued, so each step runs from the event loop after this handler has returned. `code` is
    // captured by value because the loop variable is gone by then, and Qt discards pending calls
    // if the grid is destroyed.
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
  // Starts at the parent and walks outwards, so the innermost window with a title wins. An empty
  // string results when none has one.
  for (const QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (!w->windowTitle().isEmpty()) return platform::FromQString(w->windowTitle());
  }
  return std::string();
}

void CGridCtrl::Print() {
  const std::string title = platform::FromQString(QGuiApplication::applicationDisplayName());
  // Without a target nothing is printed.
  if (std::unique_ptr<platform::PrintTarget> target = platform::SetUpPrintTarget(this, title)) PrintTo(*target);
}

bool CGridCtrl::PrintTo(platform::PrintTarget& target) {
  // Tested before the painter begins, so that no document is started for a grid without rows to
  // print.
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
    // Measured before any scaling, in the device's own units. If this refuses, lastPage stays 0
    // and the page loop is skipped, so the divisions by the logical size are not reached.
    printout.BeginPrinting(dc, info);
  }
  const platform::Size logical = printout.LogicalPageSize();
  for (int32_t page = 1; page <= info.lastPage; ++page) {
    // Beginning the painter already opens the first page, so a new one is requested from the
    // second on. On failure the painter is ended before the job is aborted.
    if (page > 1 && !device.newPage()) {
      painter.end();
      target.Abort();
      return false;
    }
    info.currentPage = page;
    painter.save();
    // Maps the logical page onto the paper: 800 units on 2000 pixels gives a factor of 2.5. The
    // save and restore around it keep the factors from multiplying, which would make page 2 come
    // out at 6.25.
    painter.scale(static_cast<double>(info.paper.cx) / logical.cx, static_cast<double>(info.paper.cy) / logical.cy);
    {
      platform::QtDeviceContext dc(painter);
      printout.PrintPage(dc, info);
    }
    painter.restore();
  }
  return painter.end();
}
