/*
 * Lays a tree of controls out in a pane and scrolls it. A scroll bar signal stores the new
 * position and posts a relayout message to the pane itself; event() receives it and Relayout
 * measures, arranges and moves the controls. Painting uses the same stored position, so frames and
 * captions stay with their controls. A drag and its end differ only in the message's wParam, which
 * decides whether the scroll ranges are worked out again.
 */
#include "qzstudio/controls/qt/ScrollPane.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"

namespace {

// What a control needs: a combo box its widest entry as its entries are now (its
// size hints keep the entries it had when first asked), any other its minimum size hint.
QSize ControlNeed(const QWidget& control) {
  // A widget without a hint of its own reports -1 for width and height, which is raised to 0 here.
  const QSize least = control.minimumSizeHint().expandedTo(QSize(0, 0));
  const auto* combo = dynamic_cast<const ide::kQC_ComboBox*>(&control);
  return combo != nullptr ? QSize(combo->EntriesWidth(), least.height()) : least;
}

// Walks the whole tree and stores a needed size in each node. Only kinds 'T' and 'C' get a size of
// their own; other kinds get 0 x 0.
void TakeNeeds(LayoutNode& node, const QFontMetrics& metrics) {
  for (const auto& row : node.rows) {
    for (const auto& item : row->items) TakeNeeds(*item, metrics);
  }
  QSize need(0, 0);
  if (node.kind == 'T') need = QSize(metrics.horizontalAdvance(platform::ToQString(node.name)), metrics.height());
  if (node.kind == 'C' && node.window != nullptr) need = ControlNeed(*static_cast<const QWidget*>(node.window));
  // A caption can widen a control's need but never adds height: a control 50 wide under a caption
  // 80 wide needs 80.
  if (node.kind == 'C' && node.HasCaption())
    need.setWidth(std::max(need.width(), metrics.horizontalAdvance(platform::ToQString(node.caption))));
  node.neededWidth = need.width();
  node.neededHeight = need.height();
}

}  // namespace

ScrollPane::ScrollPane(QWidget* parent)
    : QWidget(parent),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)) {
  setGeometry(0, 0, 600, 400);
  for (QScrollBar* bar : {vertical_, horizontal_}) {
    connect(bar, &QScrollBar::sliderMoved, this, [this] { Scrolled(false); });
    connect(bar, &QScrollBar::sliderReleased, this, [this] { Scrolled(true); });
    // Arrow and page steps move the box after this signal: take the position then.
    connect(bar, &QScrollBar::actionTriggered, this, [this](int action) {
      if (action == QAbstractSlider::SliderMove) return;
      QMetaObject::invokeMethod(
          this, [this] { Scrolled(true); }, Qt::QueuedConnection);
    });
  }
}

void ScrollPane::SetColor(int option, platform::Color color) {
  if (option == 1) background_ = color;
  layout_.SetColor(option, color);
}

void ScrollPane::SetContentSize(int width, int height) {
  paneWidth_ = width;
  paneHeight_ = height;
  setGeometry(0, 0, width, height);
  show();
  raise();
  Relayout(false);
}

// Measures first, since texts and combo box entries may have changed since the last layout. The
// bars' thickness is added because Relayout takes it off the pane's size again.
QSize ScrollPane::NeededSize() {
  TakeNeeds();
  const platform::Size needed = layout_.NeededSize();
  return {needed.cx + vertical_->sizeHint().width(), needed.cy + horizontal_->sizeHint().height()};
}

// The leading :: picks the free function, which this member would otherwise hide. Text is measured
// in the layout's font, not the widget's.
void ScrollPane::TakeNeeds() { ::TakeNeeds(*layout_.GetRoot(), QFontMetrics(platform::ToQFont(layout_.GetFont()))); }

void ScrollPane::Scrolled(bool ended) {
  scrollX_ = horizontal_->sliderPosition();
  scrollY_ = vertical_->sliderPosition();
  // Posting lets the signal handler return before any control is moved. wParam is 1 at the end of
  // a scroll and 0 during a drag, so event() tests for 0 to get the dragging flag.
  platform::QtMessageSink(this).Post(USERMSG_SCROLLPANE_RELAYOUT, ended ? 1 : 0, 0);
  update();
}

bool ScrollPane::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return QWidget::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_SCROLLPANE_RELAYOUT) Relayout(m.wParam == 0);
  return true;
}

// The order matters: the needs feed Arrange, Arrange sets the root rectangle that UpdateScrollBars
// reads, and UpdateScrollBars may pull the scroll position back before the offset is taken from
// it.
void ScrollPane::Relayout(bool dragging) {
  const int barWidth = vertical_->sizeHint().width();
  const int barHeight = horizontal_->sizeHint().height();
  // Both bars keep their strips even when there is nothing to scroll: a 600 x 400 pane with bars
  // 15 thick leaves a client area of 585 x 385.
  const int clientWidth = std::max(0, paneWidth_ - barWidth);
  const int clientHeight = std::max(0, paneHeight_ - barHeight);
  vertical_->setGeometry(clientWidth, 0, barWidth, clientHeight);
  horizontal_->setGeometry(0, clientHeight, clientWidth, barHeight);
  TakeNeeds();
  layout_.Arrange(0, 0, clientWidth, clientHeight, 0);
  // The ranges stay as they are during a drag, so the box does not shift under the mouse.
  if (!dragging) UpdateScrollBars();
  const LayoutOffset offset{-scrollX_, -scrollY_, dragging};
  layout_.MoveWindows(offset, [](void* window, const platform::Rect& r) {
    auto* widget = static_cast<QWidget*>(window);
    widget->setGeometry(r.left, r.top, r.Width(), r.Height());
    widget->show();
    widget->raise();
  });
  // Each control was raised as it was moved, so the bars must be raised afterwards to stay on top.
  vertical_->raise();
  horizontal_->raise();
  update();
}

void ScrollPane::UpdateScrollBars() {
  const platform::Rect& content = layout_.GetRoot()->rect;
  // The bars were just given the client area's width and height, so Relayout must set their
  // geometry first.
  const int clientWidth = horizontal_->width();
  const int clientHeight = vertical_->height();
  const int xRange = std::max(0, content.right - clientWidth);
  const int yRange = std::max(0, content.bottom - clientHeight);
  horizontal_->setRange(0, xRange);
  horizontal_->setPageStep(std::max(1, clientWidth));
  vertical_->setRange(0, yRange);
  vertical_->setPageStep(std::max(1, clientHeight));
  // The stored position must shrink with the range: contents 800 wide in a client 585 wide give a
  // range of 215, and a position of 300 becomes 215. Otherwise the controls would stay moved too
  // far.
  scrollX_ = std::min(scrollX_, xRange);
  scrollY_ = std::min(scrollY_, yRange);
}

void ScrollPane::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The lowest byte is red and the third is blue, so 0xF0CCCC gives red 204, green 204 and blue
  // 240.
  painter.fillRect(rect(), QColor(background_ & 0xFF, (background_ >> 8) & 0xFF, (background_ >> 16) & 0xFF));
  platform::QtDeviceContext dc(painter);
  layout_.Draw(dc, LayoutOffset{-scrollX_, -scrollY_, false});
}
