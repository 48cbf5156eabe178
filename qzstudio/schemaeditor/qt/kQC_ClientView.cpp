/*
 * Turns Qt events into operations on a zoomable, scrollable sheet. Mouse positions arrive in
 * device pixels and the geometry object converts them to sheet coordinates; it also owns zoom,
 * origin and scroll state, which SyncScrollBars copies to the Qt bars. Drawing goes either to the
 * shared off-screen image or to the view's screen image. A drag with a band tool runs from
 * OnLButtonDown through OnMouseMove to OnLButtonUp, sharing band_ and capturing_, and ends in a
 * zoom or a call to OnAreaSelected. The band is drawn by inversion, so each erase has to use the
 * same rectangle and mapping as the drawing before it.
 */
#include "qzstudio/schemaeditor/qt/kQC_ClientView.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "platform/Format.h"
#include "platform/qt/QtBitmap.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"
#include "qzstudio/controls/qt/WindowsScrollRange.h"
#include "qzstudio/schemaeditor/qt/OffscreenBitmap.h"
#include "qzstudio/splashscreen/BitmapResources.h"

using platform::MappedDeviceContext;
using platform::Point;
using platform::Rect;

namespace {

Q_LOGGING_CATEGORY(lcSheetView, "qz.sheetview", QtInfoMsg)

constexpr ScrollAxis kAxes[] = {ScrollAxis::kHorizontal, ScrollAxis::kVertical};

// The casts cut towards zero, so 10.9 becomes 10.
Point ToPoint(const QPointF& p) { return Point{static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y())}; }

Rect Normalized(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The shared off-screen image at least the client's size, or as much of it as may be.
QImage& OffscreenImage(const QSize& client) {
  // Each side is capped at 2048, which stays within the pixel limit. This is tried only when there
  // is no image at all; otherwise the old one is used, though it may be smaller than the client.
  if (!EnsureOffscreenBitmap(client.width(), client.height()) && ViewBitmap().Image().isNull()) {
    EnsureOffscreenBitmap(std::min(client.width(), 2048), std::min(client.height(), 2048));
  }
  return ViewBitmap().Image();
}

}  // namespace

// Draws into the screen image, not clipped to the invalid parts even while a paint event runs. The
// members build on one another: painter, device, mapped device.
kQC_ClientView::ClientDC::ClientDC(kQC_ClientView& view, bool useScroll)
    : painter_(view.Screen()), device_(painter_.Get()), mapped_(device_) {
  view.PrepareDC(mapped_, useScroll);
}

kQC_ClientView::OffscreenDC::OffscreenDC(kQC_ClientView& view)
    : painter_(std::make_unique<QPainter>(&OffscreenImage(view.viewport()->size()))),
      device_(*painter_),
      mapped_(device_) {
  view.PrepareDC(mapped_, true);
}

// Defined here, where QPainter is a complete type, as deleting through the unique_ptr requires.
kQC_ClientView::OffscreenDC::~OffscreenDC() = default;

kQC_ClientView::kQC_ClientView(int32_t width, int32_t height, QWidget* parent)
    : kQC_GraphicDrawingView(parent), geometry_(width, height) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::ClickFocus);
  viewport()->setMouseTracking(true);
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  geometry_.SetScrollBarSizes(bar, bar);
  // Decided once at construction: enabling the debug category later does not turn on the
  // geometry's trace.
  if (lcSheetView().isDebugEnabled()) geometry_.SetTrace([this](std::string_view text) { Trace(text); });
  painting_.SetCentreMarker(platform::ToBitmap(LoadBitmapResource(kBitmapCentreMarker)));
  SetXorObjectCount(0);
  for (ScrollAxis axis : kAxes) ConnectScrollBar(axis);
  SyncScrollBars();
}

kQC_ClientView::~kQC_ClientView() = default;

void kQC_ClientView::Trace(std::string_view text) const {
  // A string_view need not end in a null character, so its length is passed along.
  qCDebug(lcSheetView, "%.*s", static_cast<int>(text.size()), text.data());
}

int kQC_ClientView::OnAreaSelected(int /*history*/, int /*kind*/, SelectionRecord* /*selection*/, int /*radius*/,
                                   int /*extra*/, uint8_t* /*changed*/) {
  return 0;
}

// --- Mapping and painting ---------------------------------------------------------

void kQC_ClientView::PrepareDC(MappedDeviceContext& dc, bool useScroll) {
  dc.SetMapping(geometry_.PrepareMapping(useScroll));
  // Working out the mapping may have changed the bars; the call does nothing if they are already
  // up to date.
  SyncScrollBars();
}

void kQC_ClientView::DrawBackground(MappedDeviceContext& dc) {
  painting_.DrawBackground(dc, geometry_, IsScreenDrawing());
}

void kQC_ClientView::DrawClientBackground(MappedDeviceContext& dc) {
  // The fill covers the viewport in device pixels, so the mapping is set aside for it and restored
  // before the sheet's own background is drawn.
  dc.SaveState();
  dc.ResetMapping();
  dc.FillRect(Rect{0, 0, viewport()->width(), viewport()->height()}, platform::Brush::Solid(painting_.GetColor(2)));
  dc.RestoreState();
  DrawBackground(dc);
}

void kQC_ClientView::DrawOverlays(MappedDeviceContext& dc) {
  // The band goes to the screen image and not into `dc`, because that is where OnMouseMove will
  // erase it by inverting again.
  if (IsBandTool() && capturing_) {
    ClientDC client(*this);
    DrawRubberBand(kBandDrawXor, band_, client);
  }
  painting_.DrawCentreMarker(dc, geometry_);
}

void kQC_ClientView::CopyOffscreenToScreen() {
  const QImage& offscreen = ViewBitmap().Image();
  // The shared image may be larger than this view, or smaller if it could not grow, so only the
  // common part is copied.
  const QRect part = viewport()->rect().intersected(offscreen.rect());
  const auto copy = [&](QPainter& painter) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(part.topLeft(), offscreen, part);
    painter.restore();
  };
  // Within a paint event the running painter is used with its clip. Outside one, the temporary
  // painter also schedules the window's update when it is destroyed.
  if (QPainter* painting = Screen().PaintingPainter()) return copy(*painting);
  ScreenImage::Painter screen(Screen());
  copy(screen.Get());
}

void kQC_ClientView::InvalidateDrawing() {
  InvalidateClient();
  painted_ = false;
}

void kQC_ClientView::SetXorObjectCount(int32_t count) {
  xorObjects_ = count;
  if (lcSheetView().isDebugEnabled()) Trace(platform::Format("XOR Objects = %ld\n", count));
}

// --- Zoom and scrolling -----------------------------------------------------------

void kQC_ClientView::AfterGeometryChange() {
  SyncScrollBars();
  InvalidateClient();
}

// With `notify`, OnBeforeZoom runs while the old zoom still holds, and OnZoomChanged runs once the
// bars are synced and the client is invalidated.
template <class Change>
void kQC_ClientView::Zoom(bool notify, Change change) {
  if (notify) OnBeforeZoom();
  change();
  AfterGeometryChange();
  if (notify) OnZoomChanged(geometry_.GetZoom());
}

void kQC_ClientView::SetZoom(float zoom, bool notify) {
  Zoom(notify, [&] { geometry_.SetZoom(zoom); });
}

void kQC_ClientView::ZoomInKeepCentre(bool notify) {
  Zoom(notify, [&] { geometry_.ZoomInKeepCentre(); });
}

void kQC_ClientView::ZoomOutKeepCentre(bool notify) {
  Zoom(notify, [&] { geometry_.ZoomOutKeepCentre(); });
}

void kQC_ClientView::ZoomToRect(const Rect& sheetRect) {
  Zoom(true, [&] { geometry_.ZoomToRect(sheetRect); });
}

void kQC_ClientView::ZoomOutAtPoint(Point device) {
  Zoom(true, [&] { geometry_.ZoomOutAtPoint(device); });
}

void kQC_ClientView::FitToWindow() {
  Zoom(true, [&] { geometry_.FitToWindow(); });
}

void kQC_ClientView::CenterOnPoint(Point sheet, bool updateBars) {
  geometry_.CenterOnPoint(sheet, updateBars);
  AfterGeometryChange();
}

void kQC_ClientView::CenterOnDevicePoint(Point device) {
  geometry_.CenterOnDevicePoint(device);
  AfterGeometryChange();
}

void kQC_ClientView::ScrollToOrigin() {
  geometry_.ScrollToOrigin();
  SyncScrollBars();
}

// ScrollTo returns the strip to repaint, in device pixels, or nothing if no repaint is called for.
// The bars are not synced here.
void kQC_ClientView::ScrollHorzTo(int32_t position) {
  if (const std::optional<Rect> strip = geometry_.ScrollTo(ScrollAxis::kHorizontal, position)) {
    InvalidateRect(ToQRect(*strip));
  }
}

void kQC_ClientView::ScrollVertTo(int32_t position) {
  if (const std::optional<Rect> strip = geometry_.ScrollTo(ScrollAxis::kVertical, position)) {
    InvalidateRect(ToQRect(*strip));
  }
}

void kQC_ClientView::OnScroll(ScrollAxis axis, ScrollCode code, int32_t trackPosition) {
  // The geometry decides what the scroll code does and reports the effects. OnScrolled comes last,
  // after the bars show the result, and is called for kEndScroll too.
  const ScrollEffect effect = geometry_.Scroll(axis, code, trackPosition);
  if (effect.endScroll) OnScrollEnded();
  if (effect.redraw) InvalidateDrawing();
  SyncScrollBars();
  OnScrolled();
}

void kQC_ClientView::OnSize(int cx, int cy) {
  // A side of zero leaves nothing to centre in, so the position is left alone.
  if (cx != 0 && cy != 0) CenterOnPoint(geometry_.GetCentreSheetPoint(), true);
}

void kQC_ClientView::SyncScrollBars() {
  if (syncingBars_) return;  // the outer call picks up what changes meanwhile
  syncingBars_ = true;
  // Setting a range can show or hide a bar, which resizes the viewport and changes the geometry
  // again. The count is noted before the bars are set, so such a change makes the loop run once
  // more.
  while (barsShown_ != geometry_.BarsChanged()) {
    barsShown_ = geometry_.BarsChanged();
    for (ScrollAxis axis : kAxes) {
      QScrollBar* bar = axis == ScrollAxis::kHorizontal ? horizontalScrollBar() : verticalScrollBar();
      const ScrollState& shown = geometry_.GetWindowBar(axis);
      SetWindowsRange(bar, shown.range);
      bar->setValue(shown.position);
    }
  }
  syncingBars_ = false;
}

void kQC_ClientView::ConnectScrollBar(ScrollAxis axis) {
  QScrollBar* bar = axis == ScrollAxis::kHorizontal ? horizontalScrollBar() : verticalScrollBar();
  // Qt emits actionTriggered after moving the slider position but before adopting it as the value,
  // so the slot can still replace Qt's step with the view's own position.
  connect(bar, &QAbstractSlider::actionTriggered, this, [this, axis, bar](int action) {
    if (syncingBars_) return;
    static constexpr struct {
      int action;
      ScrollCode code;
    } kCodes[] = {{QAbstractSlider::SliderSingleStepSub, ScrollCode::kLineUp},
                  {QAbstractSlider::SliderSingleStepAdd, ScrollCode::kLineDown},
                  {QAbstractSlider::SliderPageStepSub, ScrollCode::kPageUp},
                  {QAbstractSlider::SliderPageStepAdd, ScrollCode::kPageDown},
                  {QAbstractSlider::SliderToMinimum, ScrollCode::kTop},
                  {QAbstractSlider::SliderToMaximum, ScrollCode::kBottom}};
    // Only a held thumb tracks. A SliderMove without one matches no entry of the table, so the
    // view does not scroll and the bar is put back.
    if (action == QAbstractSlider::SliderMove && bar->isSliderDown()) {
      OnScroll(axis, ScrollCode::kThumbTrack, bar->sliderPosition());
      return;
    }
    for (const auto& c : kCodes) {
      if (c.action == action) OnScroll(axis, c.code, 0);
    }
    // The bar shows the position the view keeps, not the one Qt stepped to.
    bar->setSliderPosition(geometry_.GetWindowBar(axis).position);
  });
  // The final position is applied before the scroll is declared ended; the bar then takes whatever
  // position the geometry settled on.
  connect(bar, &QAbstractSlider::sliderReleased, this, [this, axis, bar] {
    OnScroll(axis, ScrollCode::kThumbPosition, bar->sliderPosition());
    OnScroll(axis, ScrollCode::kEndScroll, 0);
    bar->setValue(geometry_.GetWindowBar(axis).position);
  });
}

// --- Tools, capture and the band --------------------------------------------------

void kQC_ClientView::SetTool(uint8_t tool) {
  tool_ = tool;
  OnSetCursor();
}

void kQC_ClientView::BeginCapture() {
  capturing_ = true;
  // The headless platform of the tests has no grab; a pressed button holds the mouse there.
  if (viewport()->isVisible() && QGuiApplication::platformName() != "offscreen") viewport()->grabMouse();
}

void kQC_ClientView::EndCapture() {
  capturing_ = false;
  // BeginCapture does not grab in every case, and another widget may hold the mouse, so only this
  // viewport's own grab is released.
  if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
}

void kQC_ClientView::DrawRubberBand(uint16_t flags, const Rect& sheetRect, platform::DeviceContext& dc) {
  ViewPainting::DrawRubberBand(dc, flags, sheetRect, geometry_.GetOriginOffset(), bandVisible_);
}

void kQC_ClientView::DrawDragRect(uint16_t flags, const Rect& sheetRect, platform::DeviceContext& dc,
                                  platform::Color color) {
  ViewPainting::DrawDragRect(dc, flags, sheetRect, geometry_.GetOriginOffset(), color);
}

// Only the moving corner changes; left and top stay where the button went down. A drag to the left
// or upwards therefore leaves right < left or bottom < top, and users of the band normalize it.
void kQC_ClientView::SetBandCorner(Point sheet) {
  if (!capturing_) return;
  const Point p = geometry_.ClampToSheet(sheet);
  band_.right = p.x;
  band_.bottom = p.y;
}

bool kQC_ClientView::AutoScroll(Point device) {
  if (!geometry_.AutoScroll(device)) return false;
  // Remembered until the button is released, when OnLButtonUp recentres the view on the band.
  scrolledDuringDrag_ = true;
  AfterGeometryChange();
  return true;
}

// --- Cursors ----------------------------------------------------------------------

int kQC_ClientView::SetCursorHandle(int slot, const QCursor& cursor) {
  if (slot >= 1 && slot <= 5) toolCursors_[static_cast<std::size_t>(slot)] = cursor;
  if (slot >= kFirstExtraCursor && slot < kFirstExtraCursor + kExtraCursors) {
    extraCursors_[static_cast<std::size_t>(slot - kFirstExtraCursor)] = cursor;
  }
  return 1;
}

// Null for a slot outside both ranges or one that was never set. Otherwise the pointer refers to
// the view's own copy, which a later SetCursorHandle for that slot changes.
const QCursor* kQC_ClientView::GetCursorHandle(int slot) const {
  const std::optional<QCursor>* held = nullptr;
  if (slot >= 1 && slot <= 5) held = &toolCursors_[static_cast<std::size_t>(slot)];
  if (slot >= kFirstExtraCursor && slot < kFirstExtraCursor + kExtraCursors) {
    held = &extraCursors_[static_cast<std::size_t>(slot - kFirstExtraCursor)];
  }
  return held != nullptr && held->has_value() ? &**held : nullptr;
}

void kQC_ClientView::SetArrowCursor() { viewport()->setCursor(Qt::ArrowCursor); }

// True only when a tool's own cursor was set. With kToolNone the current cursor is left untouched;
// in the other failing cases the arrow is shown.
bool kQC_ClientView::OnSetCursor() {
  if (tool_ == kToolNone) return false;
  if (!IsMouseTool()) {
    SetArrowCursor();
    return false;
  }
  const QCursor* cursor = GetCursorHandle(tool_);
  if (cursor == nullptr) {
    SetArrowCursor();
    return false;
  }
  viewport()->setCursor(*cursor);
  return true;
}

QPoint kQC_ClientView::ScreenPointNearMouse() {
  // The offset of 4 is added in sheet units, before the conversion to device pixels.
  const Point near = mouse_.Current();
  const Point device = geometry_.SheetToDevice(Point{near.x + 4, near.y + 4});
  return viewport()->mapToGlobal(QPoint(device.x, device.y));
}

// --- Mouse messages ---------------------------------------------------------------

void kQC_ClientView::OnLButtonDown(Point device) {
  scrolledDuringDrag_ = false;
  const Point p = geometry_.ClampToSheet(geometry_.DeviceToSheet(device));
  if (IsBandTool()) {
    BeginCapture();
    // Both corners start at the same point, so a release without movement leaves an empty band,
    // which OnLButtonUp treats as a click.
    band_ = Rect{p.x, p.y, p.x, p.y};
  }
  OnSetCursor();
}

void kQC_ClientView::OnMouseMove(Point device) {
  mouse_.SetCurrentDevicePoint(device);
  const Point p = geometry_.DeviceToSheet(device);
  zoneUnderMouse_ = geometry_.GetZoneReference(p);
  if (!capturing_ || !IsBandTool()) return;
  ClientDC dc(*this);
  // Erased before any scrolling: afterwards the same sheet rectangle would fall on other pixels,
  // and inverting those would leave the old band behind.
  DrawRubberBand(kBandEraseXor, band_, dc);
  if (AutoScroll(device)) {
    // The whole view repaints and its overlays draw the band.
    BlockBandRedraw();
    SetBandCorner(p);
    return;
  }
  if (!bandRedraw_) return;
  SetBandCorner(p);
  DrawRubberBand(kBandDrawXor, band_, dc);
}

// Zooming out needs no capture and acts on every release. The band tools need a drag still in
// progress, so a release after a right-button cancel does nothing.
void kQC_ClientView::OnLButtonUp(Point device) {
  if (tool_ == kToolZoomOut) return ZoomOutAtPoint(device);
  if (!IsBandTool() || !capturing_) return;
  EndCapture();
  if (tool_ == kToolZoomWindow || tool_ == kToolZoomWindowToo) {
    {
      // The block closes the painter on the screen image before the zoom changes the bars and
      // invalidates the view.
      ClientDC dc(*this);
      DrawRubberBand(kBandDrawOnce, band_, dc);
    }
    return ZoomToRect(Normalized(band_));
  }
  {
    ClientDC dc(*this);
    DrawRubberBand(kBandEraseXor, band_, dc);
  }
  if (scrolledDuringDrag_) {
    CenterOnPoint(Point{band_.left + band_.Width() / 2, band_.top + band_.Height() / 2}, true);
    scrolledDuringDrag_ = false;
  }
  const Rect r = Normalized(band_);
  Point q;
  geometry_.DeviceToSheet(device, &q);
  SelectionRecord selection;
  selection.hitMode = tool_ == kToolSelectAdd ? 1 : 0;
  // Press and release at 100, 100 select a point. A drag from there to 140, 100 has no height but
  // is still an area, since only one pair of sides coincides.
  if (r.left == r.right && r.top == r.bottom) {
    selection.kind = SelectionRecord::SELECTION_POINT;
    selection.x = static_cast<int16_t>(q.x);
    selection.y = static_cast<int16_t>(q.y);
  } else {
    selection.kind = SelectionRecord::SELECTION_AREA;
    // The record takes 16-bit coordinates, so sheet positions have to stay within 32767.
    selection.left = static_cast<int16_t>(r.left);
    selection.top = static_cast<int16_t>(r.top);
    selection.right = static_cast<int16_t>(r.right);
    selection.bottom = static_cast<int16_t>(r.bottom);
  }
  uint8_t changed = 0;
  OnAreaSelected(1, 1, &selection, 20, 0, &changed);
  // OnAreaSelected reports through `changed` whether a repaint is needed. The base version leaves
  // it at 0, so nothing is invalidated.
  if (changed == 0) return;
  const int32_t o = geometry_.GetOriginOffset();
  // The sheet without its margin: with an offset of 10 and a logical width of 4000 it runs from 10
  // to 3991.
  const Rect sheet{o, o, geometry_.GetLogicalWidth() - o + 1, geometry_.GetLogicalHeight() - o + 1};
  InvalidateRect(ToQRect(Normalized(geometry_.LogicalRectToDevice(sheet))));
}

// Without a drag the button switches to kToolSelectAdd. During one it cancels: the capture ends
// and the band is erased, with no selection or zoom made.
void kQC_ClientView::OnRButtonDown(Point /*device*/) {
  if (!capturing_) return SetTool(kToolSelectAdd);
  EndCapture();
  if (!IsBandTool()) return;
  ClientDC dc(*this);
  DrawRubberBand(kBandEraseXor, band_, dc);
}

// --- Qt events --------------------------------------------------------------------

void kQC_ClientView::resizeEvent(QResizeEvent* event) {
  kQC_GraphicDrawingView::resizeEvent(event);
  const QSize size = viewport()->size();
  // The geometry needs the new client size first, because OnSize centres the sheet within it.
  geometry_.SetClientSize(size.width(), size.height());
  OnSize(size.width(), size.height());
}

void kQC_ClientView::mousePressEvent(QMouseEvent* event) {
  const Point at = ToPoint(event->position());
  if (event->button() == Qt::LeftButton) OnLButtonDown(at);
  if (event->button() == Qt::RightButton) OnRButtonDown(at);
  event->accept();
}

void kQC_ClientView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonUp(ToPoint(event->position()));
  event->accept();
}

void kQC_ClientView::mouseMoveEvent(QMouseEvent* event) {
  // The cursor is set again on each move, so it follows a tool or cursor slot changed since the
  // last one.
  OnSetCursor();
  OnMouseMove(ToPoint(event->position()));
  event->accept();
}

// Accepted without scrolling, so the wheel neither moves the sheet nor reaches the parent widget.
void kQC_ClientView::wheelEvent(QWheelEvent* event) { event->accept(); }

// Ignored, so that Qt passes the key on to the parent widget.
void kQC_ClientView::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void kQC_ClientView::focusInEvent(QFocusEvent* event) {
  kQC_GraphicDrawingView::focusInEvent(event);
  OnFocusGained();
}

void kQC_ClientView::focusOutEvent(QFocusEvent* event) {
  kQC_GraphicDrawingView::focusOutEvent(event);
  OnFocusLost();
}
