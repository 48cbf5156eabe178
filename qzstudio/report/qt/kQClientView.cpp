/*
 * Paints the preview from kept pictures in three stages: PaintPages feeds the window size, screen
 * resolution and scroll positions into geometry_ and gets a mapping back, UpdateSlot refreshes the
 * pictures whose key no longer matches, and ComposeImage joins them into image_, which paintEvent
 * copies to the viewport. Redraw reaches this path by raising generation_, a thumb drag by
 * changing positions_. Create has to run first, since FitToParent needs both the parent and the
 * job.
 */
#include "qzstudio/report/qt/kQClientView.h"

#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include "platform/MappedDeviceContext.h"
#include "platform/qt/QtColor.h"
#include "platform/qt/QtDeviceContext.h"
#include "qzstudio/report/PrintEngine.h"

kQClientView::kQClientView(PrintEngine& engine) : engine_(engine) {
  setWindowTitle("kQClientView");
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  for (int axis = 0; axis < 2; ++axis) {
    QScrollBar* bar = axis == 0 ? horizontalScrollBar() : verticalScrollBar();
    // With tracking on, the bar's value follows the thumb during the drag. ApplyScrollRanges reads
    // that value back into positions_, so without it a paint in mid-drag would undo the scroll.
    bar->setTracking(true);
    connect(bar, &QScrollBar::sliderMoved, this, [this, axis](int position) { OnThumb(axis, position); });
  }
}

int kQClientView::Create(QWidget* parent, PrintJobDescription* job) {
  job_ = job;
  setParent(parent);
  horizontalScrollBar()->setRange(0, 5);
  horizontalScrollBar()->setPageStep(5);
  verticalScrollBar()->setRange(0, 3);
  horizontalScrollBar()->setValue(2);
  verticalScrollBar()->setValue(2);
  positions_ = {2, 2};
  FitToParent();
  show();
  return 1;
}

void kQClientView::FitToParent() {
  QWidget* parent = parentWidget();
  if (parent == nullptr || job_ == nullptr) return;
  const QRect r = parent->rect();
  const auto& in = job_->insets;
  // The gap left on the right comes to in[0] + in[2]. With a 1000 by 700 parent, zero insets and a
  // 52 pixel bar, the window is 999 by 648 at 1,52.
  const int width = r.width() - (in[2] + 2 * in[0] + 1);
  const int height = r.height() - (in[3] + 2 * in[1] + barHeight_);
  setGeometry(in[0] + 1, barHeight_ + in[1], std::max(width, 0), std::max(height, 0));
  raise();
}

bool kQClientView::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return QAbstractScrollArea::event(event);
  const uint32_t message = static_cast<platform::PostedMessageEvent*>(event)->message().message;
  if (message == PrintEngine::kMsgPrintStart) {
    engine_.CompletePreparation();
    Redraw();
    if (onPrintStart_) onPrintStart_();
  } else if (message == PrintEngine::kMsgPrintStep && onPrintStep_) {
    onPrintStep_();
  }
  return true;
}

void kQClientView::Redraw() {
  // The count is part of the SlotKey, so raising it makes the kept pictures stale; a bare update()
  // would put the old ones together again.
  ++generation_;
  viewport()->update();
}

void kQClientView::paintEvent(QPaintEvent*) {
  // Fitting at paint time lets the window follow its parent's size. The viewport size is read
  // afterwards because this can change it.
  if (parentWidget() != nullptr) FitToParent();
  const QSize size = viewport()->size();
  kQPrintingRender* render = engine_.GetRender();
  if (render != nullptr) {
    PaintPages(*render, size);
  } else if (image_.size() != size) {
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(Qt::white);
  }
  QPainter window(viewport());
  window.drawImage(0, 0, image_);
}

void kQClientView::PaintPages(kQPrintingRender& render, QSize size) {
  render.AttachPreview(&geometry_);
  geometry_.SetClientSize({size.width(), size.height()});
  const QScreen* screen = this->screen();
  // Without a screen, 96 pixels over 25.4 mm stand in, cut to 25 by the cast below. The lower
  // bound of 1 covers a screen that reports no physical size.
  const QSizeF mm = screen != nullptr ? screen->physicalSize() : QSizeF(25.4, 25.4);
  const QSize pixels = screen != nullptr ? screen->size() : QSize(96, 96);
  geometry_.ComputeDeviceFactors(
      {pixels.width(), pixels.height()},
      {std::max(1, static_cast<int>(mm.width())), std::max(1, static_cast<int>(mm.height()))},
      render.GetDeviceMetrics());
  geometry_.SetScrollPositions({positions_[0], positions_[1]});
  PageLayoutInfo& layout = render.GetLayout();
  layout.fitInPage = engine_.fitInPage;
  const platform::Mapping mapping = render.LayOutPreview(geometry_, layout);
  const PreviewSheets sheets = render.GetPreviewSheets(geometry_);
  bool changed = image_.size() != size;
  for (int slot = 0; slot < PreviewGeometry::kMaxSlots; ++slot) {
    // UpdateSlot stands left of the || so that it runs for every slot; the other way round, the
    // first change would leave later slots with old pictures.
    changed = UpdateSlot(render, slot, sheets[static_cast<std::size_t>(slot)], mapping, size) || changed;
  }
  if (changed) ComposeImage(size);
  ApplyScrollRanges(geometry_.ComputeScrollRanges(geometry_.LayoutSlots(render.GetMetrics()), layout.savedPreview));
}

bool kQClientView::UpdateSlot(kQPrintingRender& render, int slot, int sheet, const platform::Mapping& mapping,
                              QSize size) {
  SlotPicture& picture = slots_[static_cast<std::size_t>(slot)];
  const platform::Rect r = geometry_.GetSlot(slot);
  const int32_t shadow = kQPrintingRender::kShadowOffset;
  const platform::Rect area =
      platform::LogicalToDevice(mapping, platform::Rect{r.left, r.top, r.right + shadow, r.bottom + shadow});
  // A device area from 10,20 to 110,170 gives 101 by 151 pixels, as QRect takes both corners in,
  // and 103 by 153 at 9,19 with the one-pixel rim.
  const QRect place = QRect(QPoint(area.left, area.top), QPoint(area.right, area.bottom)).adjusted(-1, -1, 1, 1);
  if (slot >= geometry_.GetPagesPerView() || !place.intersects(QRect(QPoint(0, 0), size))) {
    const bool had = !picture.image.isNull();
    picture = SlotPicture{};
    return had;
  }
  SlotKey key{sheet, r, mapping, generation_};
  // Taking the picture's own place out of the origin keeps scrolling out of the key: if origin and
  // place both move by -20, the key stays equal and just the picture's place changes.
  key.mapping.viewportOrigin.x -= place.left();
  key.mapping.viewportOrigin.y -= place.top();
  if (key == picture.key && !picture.image.isNull()) {
    const bool moved = picture.at != place.topLeft();
    picture.at = place.topLeft();
    return moved;
  }
  picture.key = key;
  picture.at = place.topLeft();
  picture.image = QImage(place.size(), QImage::Format_ARGB32_Premultiplied);
  picture.image.fill(Qt::transparent);
  QPainter painter(&picture.image);
  platform::QtDeviceContext device(painter);
  platform::MappedDeviceContext dc(device);
  render.DrawPreviewSlot(dc, geometry_, slot, sheet, 0, render.GetLayout(), key.mapping);
  return true;
}

void kQClientView::ComposeImage(QSize size) {
  if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
  image_.fill(platform::ToQColor(kQPrintingRender::kPreviewBackground));
  QPainter painter(&image_);
  for (const SlotPicture& picture : slots_) {
    if (!picture.image.isNull()) painter.drawImage(picture.at, picture.image);
  }
}

void kQClientView::ApplyScrollRanges(const std::array<ScrollRange, 2>& ranges) {
  for (int axis = 0; axis < 2; ++axis) {
    QScrollBar* bar = axis == 0 ? horizontalScrollBar() : verticalScrollBar();
    const QSignalBlocker quiet(bar);
    bar->setRange(ranges[static_cast<std::size_t>(axis)].minimum, ranges[static_cast<std::size_t>(axis)].maximum);
    // setRange clamps the value, so it is read back: a bar at 5 whose range shrinks to 0..3 leaves
    // 3 here. Signals are blocked because this runs inside a paint.
    positions_[static_cast<std::size_t>(axis)] = bar->value();
  }
}

void kQClientView::OnThumb(int axis, int position) {
  const auto index = static_cast<std::size_t>(axis);
  const int extent = axis == 0 ? viewport()->width() : viewport()->height();
  const ThumbScroll scroll = PreviewGeometry::ThumbDrag(positions_[index], position, extent);
  // Stored before the repaint is asked for, since the paint lays the pages out from positions_.
  // The pixels on the screen are then shifted and the strip is painted again.
  positions_[index] = position;
  lastScroll_[index] = scroll;
  if (axis == 0) {
    viewport()->scroll(scroll.shift, 0);
    lastInvalidated_ = QRect(scroll.stripStart, 0, scroll.stripLength, viewport()->height());
  } else {
    viewport()->scroll(0, scroll.shift);
    lastInvalidated_ = QRect(0, scroll.stripStart, viewport()->width(), scroll.stripLength);
  }
  viewport()->update(lastInvalidated_);
}
