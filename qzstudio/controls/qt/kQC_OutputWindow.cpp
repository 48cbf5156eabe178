/*
 * Connects an OutputWindowModel, which holds the lines and scroll positions, to a Qt scroll area.
 * Input goes to the model first, and the bars and viewport are then brought into line with it.
 * Changes to the text end in RequestRefresh, which runs Refresh directly on the UI thread or
 * queues it from another one. RefreshLayout must run when the font or the viewport size changes,
 * because the line metrics are measured there and nowhere else.
 */
#include "qzstudio/controls/qt/kQC_OutputWindow.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <memory>

#include "platform/Clipboard.h"
#include "platform/TextCodec.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtUiThread.h"
#include "qzstudio/controls/qt/WindowsScrollRange.h"

kQC_OutputWindow::kQC_OutputWindow(QWidget* parent, int id) : QAbstractScrollArea(parent), id_(id) {
  ownFont_.face = "Verdana";
  ownFont_.height = 12;
  // Bars that came and went would resize the viewport, and each resize lays the text out and sets
  // the bars again.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetWindowsRange(verticalScrollBar(), ScrollBarRange{true, 0, 100, 10});
  setGeometry(8, 32, 192, 48);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &kQC_OutputWindow::OnVerticalAction);
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    verticalScrollBar()->setSliderPosition(model_.ScrollVertically(VerticalScroll::kEndScroll));
    viewport()->update();
  });
  connect(horizontalScrollBar(), &QScrollBar::sliderMoved, this, [this](int position) {
    model_.TrackHorizontally(position);
    viewport()->update();
  });
  connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    model_.EndHorizontalTrack();
    Refresh();
  });
}

void kQC_OutputWindow::OnVerticalAction(int action) {
  QScrollBar* bar = verticalScrollBar();
  if (action == QAbstractSlider::SliderMove) {
    // Refresh also causes this action when it sets the slider position, so only a thumb the user
    // holds down counts as tracking.
    if (bar->isSliderDown()) model_.ScrollVertically(VerticalScroll::kThumbTrack, bar->sliderPosition());
    viewport()->update();
    return;
  }
  static constexpr struct {
    int action;
    VerticalScroll scroll;
  } kActions[] = {{QAbstractSlider::SliderToMinimum, VerticalScroll::kTop},
                  {QAbstractSlider::SliderToMaximum, VerticalScroll::kBottom},
                  {QAbstractSlider::SliderSingleStepSub, VerticalScroll::kLineUp},
                  {QAbstractSlider::SliderPageStepSub, VerticalScroll::kPageUp},
                  {QAbstractSlider::SliderSingleStepAdd, VerticalScroll::kLineDown},
                  {QAbstractSlider::SliderPageStepAdd, VerticalScroll::kPageDown}};
  for (const auto& a : kActions) {
    if (a.action != action) continue;
    model_.ScrollVertically(a.scroll);
    // Qt emits actionTriggered before the bar takes its new value, so the position set here
    // replaces the bar's own step with the one the model arrived at.
    bar->setSliderPosition(model_.ScrollVertically(VerticalScroll::kEndScroll));
  }
  viewport()->update();
}

void kQC_OutputWindow::SetFont(const platform::Font* font) {
  // The pointer is kept and read again at each layout and paint, so the font must outlive its use
  // here. If the font object itself is changed, RefreshLayout has to be called again.
  externalFont_ = font;
  RefreshLayout();
}

// Neither this nor the two setters below asks for a repaint; new values show when something else
// causes one.
void kQC_OutputWindow::SetIconMetrics(int32_t width, int32_t height, int32_t gap) {
  model_.SetIconMetrics(width, height, gap);
}

void kQC_OutputWindow::SetColors(const OutputWindowColors& colors) { model_.SetColors(colors); }

void kQC_OutputWindow::SetImages(std::vector<platform::Bitmap> images) { model_.SetImages(std::move(images)); }

int kQC_OutputWindow::AddText(std::string_view text, const OutputLineAttributes& attributes) {
  model_.AddText(text, attributes);
  RequestRefresh();
  return 1;
}

int kQC_OutputWindow::AddMessage(const CompilerMessageItem& item, uint32_t workspace) {
  model_.AddMessage(item, workspace);
  RequestRefresh();
  return 1;
}

void kQC_OutputWindow::Clear() {
  model_.Clear();
  RequestRefresh();
}

void kQC_OutputWindow::RefreshLayout() {
  model_.ResetHorizontalOffset();
  const QFontMetrics metrics(platform::ToQFont(CurrentFont()));
  // The line height comes from the sample text in the current font. It must be known before
  // Refresh, which works out the scroll bars.
  model_.RecalcLineMetrics(metrics.boundingRect(OutputWindowModel::kSampleText).height(), viewport()->height());
  Refresh();
}

int kQC_OutputWindow::CopyAllToClipboard() {
  platform::Clipboard& clipboard = platform::SystemClipboard();
  if (!clipboard.Open()) return 0;
  // SetText is tried only after Empty has succeeded. A failure of either still reaches Close, and
  // the answer is then 0.
  const bool done = clipboard.Empty() && clipboard.SetText(model_.GetAllText());
  clipboard.Close();
  return done ? 1 : 0;
}

const platform::Font& kQC_OutputWindow::CurrentFont() const {
  return externalFont_ != nullptr ? *externalFont_ : ownFont_;
}

void kQC_OutputWindow::RequestRefresh() {
  if (platform::IsUiThread()) return Refresh();
  if (refreshQueued_.exchange(true)) return;  // one queued refresh serves every change before it runs
  // With the widget as context, a call still queued when the widget is destroyed is dropped.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the refresh, not after: a line added while Refresh runs then queues
        // another one. Cleared afterwards, that line could stay unseen until the next change.
        refreshQueued_ = false;
        Refresh();
      },
      Qt::QueuedConnection);
}

void kQC_OutputWindow::Refresh() {
  // The ranges go first because the slider position is clamped to the range in force.
  ApplyScrollBars();
  verticalScrollBar()->setSliderPosition(model_.GetVerticalPosition());
  viewport()->update();
}

void kQC_OutputWindow::ApplyScrollBars() {
  const QFontMetrics metrics(platform::ToQFont(CurrentFont()));
  // The lines are in the 8-bit code page and are converted before measuring. The lambda refers to
  // the local metrics, so it must not be kept beyond this call.
  const auto measure = [&metrics](std::string_view text) {
    return static_cast<int32_t>(metrics.horizontalAdvance(QString::fromStdString(Cp1252ToUtf8(text))));
  };
  const auto bars = model_.UpdateScrollBars(viewport()->width(), measure);
  // No answer from the model means the bars keep their present ranges.
  if (!bars) return;
  SetWindowsRange(horizontalScrollBar(), bars->horizontal);
  SetWindowsRange(verticalScrollBar(), bars->vertical);
}

void kQC_OutputWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  platform::QtDeviceContext dc(painter);
  model_.Paint(dc, platform::Rect{0, 0, viewport()->width(), viewport()->height()}, CurrentFont());
}

void kQC_OutputWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  RefreshLayout();
}

void kQC_OutputWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    model_.SelectLineAt(at.y());
    viewport()->update();
  }
  QAbstractScrollArea::mousePressEvent(event);
  if (event->button() != Qt::RightButton || owner_ == nullptr) return;
  // Viewport coordinates, x in the low 16 bits and y in the next: x 40, y 10 gives 655360 + 40 =
  // 655400.
  const intptr_t position = (at.x() & 0xFFFF) | ((at.y() & 0xFFFF) << 16);
  platform::QtMessageSink(owner_.data()).Post(USERMSG_CONTROL_NOTIFY, static_cast<uintptr_t>(id_), position);
}

void kQC_OutputWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // This is a copy, so it stays valid if the text is cleared meanwhile. A point without a line
  // ends the handling here.
  std::optional<OutputWindowLine> line = model_.GetLine(model_.LineAt(event->position().toPoint().y()));
  if (!line) return;
  // The hook gets the copy itself, so what it changes there is what the owner receives.
  OnLineDoubleClick(&*line);
  QAbstractScrollArea::mouseDoubleClickEvent(event);
  if (owner_ == nullptr) return;
  auto copy = std::make_unique<OutputWindowLine>(std::move(*line));
  // Ownership passes to the receiver with release(). The owner was checked before the allocation,
  // so no copy is made when there is nobody to delete it.
  platform::QtMessageSink(owner_.data()).Post(USERMSG_OUTPUT_DBLCLK, 0, reinterpret_cast<intptr_t>(copy.release()));
}

void kQC_OutputWindow::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// Accepted without further handling, so keys neither scroll the pane nor travel on to the parent
// widget.
void kQC_OutputWindow::keyPressEvent(QKeyEvent* event) { event->accept(); }
