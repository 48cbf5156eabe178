/*
 * Sizes a parentless popup to its text, places it under its tool and hides it after a time limit.
 * Show starts both the limit and a single-shot timer; Tick asks the limit whether to hide or to
 * wait again, and Hide stops both.
 */
#include "qzstudio/controls/qt/CMyToolTip.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtText.h"

namespace {

constexpr int kMargin = 4;

}  // namespace

CMyToolTip::CMyToolTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setForegroundRole(QPalette::ToolTipText);
  setBackgroundRole(QPalette::ToolTipBase);
  setAutoFillBackground(true);
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

int CMyToolTip::AddTool(QWidget* tool, const char* text) {
  tool_ = tool;
  SetText(text);
  return 1;
}

void CMyToolTip::SetText(const char* text) {
  text_ = platform::ToQString(text != nullptr ? text : "");
  // The margin counts on both sides: a text of 100 by 16 gives a tip of 108 by 24.
  const QSize size = fontMetrics().size(0, text_) + QSize(2 * kMargin, 2 * kMargin);
  resize(size);
  update();
}

int CMyToolTip::Show(unsigned milliseconds) {
  // The pointer becomes null when the tool is destroyed; the tip then shows wherever it last was.
  if (tool_ != nullptr) {
    const QPoint below = tool_->mapToGlobal(QPoint(tool_->width() / 2, tool_->height()));
    move(below.x() - width() / 2, below.y());
  }
  show();
  limit_.Start(std::chrono::milliseconds(milliseconds));
  timer_.start(static_cast<int>(milliseconds));
  return 1;
}

void CMyToolTip::Hide() {
  limit_.Stop();
  timer_.stop();
  if (isVisible()) hide();
}

void CMyToolTip::Tick() {
  if (limit_.IsDue()) return Hide();
  // Woken too early, the single-shot timer must be started again for the rest, or the tip would
  // stay up.
  if (limit_.IsRunning()) timer_.start(static_cast<int>(limit_.Remaining().count()));
}

void CMyToolTip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignLeft | Qt::AlignTop, text_);
}

void CMyToolTip::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Hide();
  QWidget::mousePressEvent(event);
}
