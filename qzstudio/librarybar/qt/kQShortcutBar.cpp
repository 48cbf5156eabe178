/*
 * Paints a model's grid of items into an off-screen image and turns mouse and scroll bar input
 * into changes of that model. The model decides the layout, the filter, the first row and what
 * lies under a point; the widget measures the names and draws. Most changes follow one order: take
 * the hover frame off or forget it, change the model, bring the scroll bar in line, redraw the
 * image. The index of the hovered item must agree with the image, because it says whether a frame
 * is in there to be removed.
 */
#include "qzstudio/librarybar/qt/kQShortcutBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/core/UserMessages.h"
#include "symengine/libraryv200/LibraryBitmaps.h"

namespace {

constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kBlack = 0x000000;
constexpr platform::Color kGrey = 0x808080;
// Used both for measuring in LargestName and for drawing in DrawCell; if the two differed, names
// would not fit the cells laid out for them.
const platform::Font kNameFont{"Verdana", 10, platform::Font::kBold};

platform::Point ToPoint(const QPoint& p) { return {p.x(), p.y()}; }

// The right and bottom edges are outside: for left 0 and right 10, x = 9 is inside and 10 is not.
bool Inside(const platform::Rect& r, platform::Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A frame in the 3D style: white on the top and left, black on the bottom and right.
void Draw3dFrame(platform::DeviceContext& dc, const platform::Rect& r) {
  // One continuous path from the bottom left corner; the black pen takes over at the top right,
  // where the white one stopped.
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 1, kWhite});
  dc.MoveTo({r.left, r.bottom});
  dc.LineTo({r.left, r.top});
  dc.LineTo({r.right, r.top});
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 1, kBlack});
  dc.LineTo({r.right, r.bottom});
  dc.LineTo({r.left, r.bottom});
}

}  // namespace

kQShortcutBar::kQShortcutBar(QWidget* parent) : QWidget(parent), scroll_(new QScrollBar(Qt::Vertical, this)) {
  // Without tracking, Qt sends move events only while a button is held, and no hover frame would
  // appear.
  setMouseTracking(true);
  scroll_->setObjectName(QString::number(kScrollBarId));
  scroll_->setGeometry(0, 0, 32, 32);
  scroll_->setRange(0, 100);
  scroll_->setPageStep(10);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int row) { OnScrolled(row); });
}

// Neither lays out nor repaints, so Relayout has to follow the last item. An item without a
// picture gets a default size.
int kQShortcutBar::AddItem(const std::string& name, void* bitmap, uint16_t group) {
  const platform::Bitmap* picture = SymEngine_GetDeviceBitmap(bitmap);
  const platform::Size size = picture != nullptr ? platform::Size{picture->width, picture->height} : platform::Size{};
  return model_.AddItem(name, bitmap, size, group);
}

void kQShortcutBar::Clear(bool repaint) {
  // The frame is forgotten, not drawn again, since its item is about to go; the repaint wipes it
  // from the image. With repaint false the old image stays until the caller redraws.
  hovered_ = ShortcutBarModel::kNone;
  model_.Clear();
  if (repaint) Relayout();
}

void kQShortcutBar::SetGroupFilter(uint16_t id, bool repaint) {
  hovered_ = ShortcutBarModel::kNone;
  model_.SetGroupFilter(id);
  // The filter changes how many rows there are, but no new layout is needed: LargestName measures
  // items of every group, so the cell size does not depend on the filter.
  UpdateScrollBar();
  if (repaint) Redraw();
}

bool kQShortcutBar::ShowSelection(int index) {
  if (index < 0 || index >= static_cast<int>(model_.Items().size())) return false;
  // Must precede Select, which may scroll: the frame has to be drawn again at the place where it
  // was first drawn.
  RemoveHover();
  model_.Select(index);
  UpdateScrollBar();
  Redraw();
  return true;
}

void kQShortcutBar::SelectItem(int index) {
  if (ShowSelection(index))
    platform::QtMessageSink(notify_).Post(USERMSG_INPUT_CHANGED, static_cast<uintptr_t>(index), 0);
}

int kQShortcutBar::SelectItemByName(const std::string& name) {
  const int index = model_.FindItem(name);
  if (index == ShortcutBarModel::kNone) return 0;
  SelectItem(index);
  return 1;
}

platform::Size kQShortcutBar::LargestName() {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  platform::QtDeviceContext dc(painter);
  dc.SelectFont(kNameFont);
  platform::Size largest;
  for (const ShortcutBarModel::Item& item : model_.Items()) {
    const platform::Size size = dc.MeasureString(item.name);
    // Width and height are taken separately and may come from different names: 30 x 12 and 20 x 14
    // give 30 x 14.
    largest.cx = std::max(largest.cx, size.cx);
    largest.cy = std::max(largest.cy, size.cy);
  }
  return largest;
}

void kQShortcutBar::Relayout() {
  hovered_ = ShortcutBarModel::kNone;
  model_.Layout(width(), height(), LargestName());
  if ((model_.Flags() & ShortcutBarModel::kScrollBarShown) != 0) {
    const platform::Rect& r = model_.ScrollBarRect();
    // Set inside the rectangle to leave room for the 3D frame that Redraw puts round it: left 268,
    // top 0, 32 wide and 200 high gives a bar at 275, 2 of 24 x 198.
    scroll_->setGeometry(r.left + 7, r.top + 2, r.Width() - 8, r.Height() - 2);
    scroll_->show();
  } else {
    scroll_->hide();
  }
  UpdateScrollBar();
  Redraw();
}

void kQShortcutBar::UpdateScrollBar() {
  // The calls below can emit valueChanged at once. With the bar at 8, a new last row of 5 and a
  // model at row 2, setRange would cut the value to 5, and without the flag OnScrolled would move
  // the model there before its row 2 was read.
  updatingScroll_ = true;
  const int last = model_.LastFirstRow();
  scroll_->setRange(0, last);
  // A tenth of the range, at least one row: 35 gives 3, and 5 gives 0, raised to 1.
  scroll_->setPageStep(std::max(1, last * 10 / 100));
  scroll_->setValue(model_.FirstRow());
  updatingScroll_ = false;
}

void kQShortcutBar::OnScrolled(int row) {
  if (updatingScroll_) return;
  RemoveHover();
  model_.ScrollTo(row);
  Redraw();
}

// Wipes any hover frame, so callers reset hovered_ first; otherwise the next RemoveHover would
// draw a frame instead of removing one.
void kQShortcutBar::Redraw() {
  // At least one pixel each way, as a QImage without width or height is null and cannot be painted
  // on.
  if (screen_.size() != size()) screen_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  screen_.fill(platform::ToQColor(kBackground));
  if (model_.IsLaidOut()) {
    QPainter painter(&screen_);
    platform::QtDeviceContext dc(painter);
    if ((model_.Flags() & ShortcutBarModel::kOuterFrame) != 0) Draw3dFrame(dc, {0, 0, width() - 1, height() - 1});
    if ((model_.Flags() & ShortcutBarModel::kScrollBarShown) != 0) Draw3dFrame(dc, model_.ScrollBarRect());
    dc.SetClipRect(model_.ContentRect());
    const std::optional<int> selected = model_.GetSelected();
    for (int index = 0; index < static_cast<int>(model_.Items().size()); ++index) {
      // The position counts from the first cell of the first shown row: with 3 columns and first
      // row 2, visible index 7 gives 1, while 4 gives -2 and is skipped. Cells beyond the bottom
      // are cut by the clip rectangle.
      const int n = model_.VisibleIndex(index) - model_.FirstRow() * model_.Columns();
      if (model_.VisibleIndex(index) >= 0 && n >= 0) DrawCell(dc, index, n, selected == index);
    }
  }
  update();
}

void kQShortcutBar::DrawCell(platform::DeviceContext& dc, int index, int position, bool selected) {
  const ShortcutBarModel::Item& item = model_.Items()[static_cast<std::size_t>(index)];
  const int32_t cw = model_.CellWidth(), ch = model_.CellHeight();
  platform::Point at = model_.CellOrigin(position);
  // Picture, name and selection frame all start from the shifted origin.
  if (selected) at = {at.x + 2, at.y + 1};
  // Centred in the cell: a picture 32 wide in a cell of 80 starts 24 from the left. Without a
  // picture only the name is drawn.
  if (const platform::Bitmap* picture = SymEngine_GetDeviceBitmap(item.bitmap))
    platform::DrawTransparentBitmap(dc, *picture, at.x + cw / 2 - picture->width / 2, at.y, kWhite);
  dc.SelectFont(kNameFont);
  dc.SetTextColor(kBlack);
  dc.SetBackgroundColor(kBackground);
  dc.SetBackgroundMode(platform::BackgroundMode::kOpaque);
  const platform::Size name = dc.MeasureString(item.name);
  // Placed below the model's common bitmap height, not this picture's own, so the names of a row
  // line up.
  dc.TextOut({at.x + cw / 2 - name.cx / 2, at.y + model_.BitmapHeight() + 4}, item.name);
  if (!selected) return;
  const int32_t right = at.x + cw;
  // White on the right and bottom, grey on the left and top: the light runs opposite to
  // Draw3dFrame, which makes the cell look sunken.
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 1, kWhite});
  dc.MoveTo({right + 1, at.y + 1});
  dc.LineTo({right + 1, at.y + ch + 1});
  dc.LineTo({at.x, at.y + ch + 1});
  dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 1, kGrey});
  dc.LineTo({at.x, at.y});
  dc.LineTo({right + 1, at.y});
}

void kQShortcutBar::ToggleHoverFrame(int index) {
  const std::optional<platform::Rect> cell = model_.CellRect(index);
  if (!cell) return;
  QPainter painter(&screen_);
  platform::QtDeviceContext dc(painter);
  // Clip, pen and cell must be the same for both drawings, so nothing may scroll or lay out in
  // between. On the background 0xFEFEFE the white XOR pen gives 0x010101, almost black, and a
  // second pass gives 0xFEFEFE again.
  dc.SetClipRect(model_.ContentRect());
  dc.SetRasterOp(platform::RasterOp::kXorPen);
  dc.SelectPen(platform::Pen{platform::PenStyle::kDot, 1, kWhite});
  dc.SelectBrush(platform::Brush::Hollow());
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  dc.Rectangle(*cell);
  update();
}

void kQShortcutBar::RemoveHover() {
  if (hovered_ != ShortcutBarModel::kNone) ToggleHoverFrame(hovered_);
  hovered_ = ShortcutBarModel::kNone;
}

void kQShortcutBar::resizeEvent(QResizeEvent* /*event*/) { Relayout(); }

void kQShortcutBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(0, 0, screen_);
}

void kQShortcutBar::mouseMoveEvent(QMouseEvent* event) {
  const platform::Point at = ToPoint(event->position().toPoint());
  if (!model_.IsLaidOut() || !Inside(model_.ContentRect(), at)) return RemoveHover();
  const int hit = model_.HitTest(at);
  // Toggling again for the same cell would erase its frame.
  if (hit == hovered_) return;
  RemoveHover();
  if (hit == ShortcutBarModel::kNone) return;
  hovered_ = hit;
  ToggleHoverFrame(hit);
}

void kQShortcutBar::leaveEvent(QEvent* event) {
  RemoveHover();
  QWidget::leaveEvent(event);
}

void kQShortcutBar::mousePressEvent(QMouseEvent* event) {
  const platform::Point at = ToPoint(event->position().toPoint());
  if (event->button() == Qt::LeftButton && !model_.Items().empty() && model_.IsLaidOut() &&
      Inside(model_.ContentRect(), at)) {
    // Taken off before Select can scroll the grid.
    RemoveHover();
    const int hit = model_.HitTest(at);
    if (hit != ShortcutBarModel::kNone) {
      model_.Select(hit);
      UpdateScrollBar();
      Redraw();
      // Redraw left an image without a frame, so the clicked item gets a new one; ShowSelection,
      // by contrast, ends with none.
      hovered_ = hit;
      ToggleHoverFrame(hit);
      platform::QtMessageSink(notify_).Post(USERMSG_INPUT_CHANGED, static_cast<uintptr_t>(hit), 0);
    }
  }
  QWidget::mousePressEvent(event);
}
