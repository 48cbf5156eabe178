/*
 * Shows balloon tips that close themselves. Show measures and shapes the window, enters it in a
 * countdown shared by all balloons and grabs the mouse. A mouse move too far away calls Close
 * directly, while the countdown sends the balloon a message that leads to Close. Close takes the
 * balloon out of the countdown and leaves its deletion to the event loop.
 */
#include "qzstudio/controls/qt/kQBalloon2.h"

#include <QApplication>
#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/BalloonCountdown.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"

namespace {

constexpr int kTickMs = 100;

// The countdown of all balloons and its timer, which runs while the list is not
// empty (made on first use, owned by the application).
struct Countdown {
  // Guarded pointers: an entry reads as null once its balloon has been destroyed.
  BalloonCountdown<QPointer<kQBalloon2>> balloons;
  QPointer<QTimer> timer;
  // Kept apart from the timer so that an interval set before the first balloon is used when the
  // timer is made.
  int interval = kTickMs;

  void Add(kQBalloon2* balloon) {
    balloons.Add(QPointer<kQBalloon2>(balloon));
    if (timer == nullptr) {
      timer = new QTimer(QCoreApplication::instance());
      timer->setInterval(interval);
      QObject::connect(timer, &QTimer::timeout, [] { kQBalloon2::CountdownPass(); });
    }
    if (!timer->isActive()) timer->start();
  }
  void StopWhenEmpty() {
    if (balloons.IsEmpty() && timer != nullptr) timer->stop();
  }
  void Remove(kQBalloon2* balloon) {
    balloons.Remove(QPointer<kQBalloon2>(balloon));
    StopWhenEmpty();
  }
};

Countdown& TheCountdown() {
  static Countdown countdown;
  return countdown;
}

// The window's size for the model's text.
platform::Size WindowSizeOf(BalloonModel& model) {
  // One pixel is enough, as the painter serves only to measure text and nothing is drawn.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter measuring(&scratch);
  platform::QtDeviceContext dc(measuring);
  return model.WindowSize(dc);
}

// The window's shape: the pixels the balloon paints.
QBitmap ShapeOf(BalloonModel& model, const QSize& size) {
  QImage shape(size, QImage::Format_ARGB32);
  // Pixels that the model leaves unpainted stay transparent and so fall outside the window's
  // shape.
  shape.fill(Qt::transparent);
  QPainter painter(&shape);
  platform::QtDeviceContext dc(painter);
  model.Paint(dc, platform::Rect{0, 0, size.width(), size.height()});
  painter.end();
  return QBitmap::fromImage(shape.createAlphaMask());
}

}  // namespace

// Covers a balloon deleted without Close, for instance with its parent. After Close this removes
// the balloon a second time, so Remove has to accept one that is no longer in the list.
kQBalloon2::~kQBalloon2() {
  if (mouseGrabber() == this) releaseMouse();
  TheCountdown().Remove(this);
}

int kQBalloon2::Show(QWidget* parent, const QPoint& anchor, const char* text) {
  if (parent == nullptr) return 0;
  model_.SetText(text != nullptr ? text : "");
  setParent(parent, Qt::ToolTip | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setMouseTracking(true);
  // The size depends on the text, so the text must be set by now. The window's top left corner
  // goes on the anchor, and the mask is made in the same size.
  const platform::Size size = WindowSizeOf(model_);
  setGeometry(QRect(parent->mapToGlobal(anchor), QSize(size.cx, size.cy)));
  setMask(ShapeOf(model_, QSize(size.cx, size.cy)));

  TheCountdown().Add(this);
  show();
  parent->setFocus();
  // Only a visible widget can grab the mouse, so this comes after show(). The grab brings in moves
  // outside the balloon, which mouseMoveEvent needs in order to close it.
  grabMouse();
  return 1;
}

void kQBalloon2::CountdownPass() {
  Countdown& countdown = TheCountdown();
  const std::optional<QPointer<kQBalloon2>> expired = countdown.balloons.Pass();
  // Pass may have taken the last balloon out of the list, so the timer is checked before the early
  // return below.
  countdown.StopWhenEmpty();
  if (!expired.has_value() || expired->isNull()) return;
  platform::PostedMessageEvent message(platform::PostedMessage{USERMSG_BALLOON_EXPIRED, 0, 0});
  // sendEvent handles the message before it returns, so an event on the stack will do. The balloon
  // outlives the call because Close defers the deletion.
  QCoreApplication::sendEvent(expired->data(), &message);
}

void kQBalloon2::SetCountdownInterval(int milliseconds) {
  Countdown& countdown = TheCountdown();
  countdown.interval = milliseconds;
  if (countdown.timer != nullptr) countdown.timer->setInterval(milliseconds);
}

int kQBalloon2::CountingDown() { return static_cast<int>(TheCountdown().balloons.Count()); }

bool kQBalloon2::IsCountdownRunning() {
  const Countdown& countdown = TheCountdown();
  return countdown.timer != nullptr && countdown.timer->isActive();
}

bool kQBalloon2::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return QWidget::event(event);
  if (static_cast<platform::PostedMessageEvent*>(event)->message().message == USERMSG_BALLOON_EXPIRED) Close();
  return true;
}

void kQBalloon2::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  platform::QtDeviceContext dc(painter);
  model_.Paint(dc, ClientRect(*this));
}

void kQBalloon2::mouseMoveEvent(QMouseEvent* event) {
  if (!BalloonModel::KeepsOpen(PointOf(*event), ClientRect(*this))) Close();
}

// Clicks that reach the balloon do nothing.
void kQBalloon2::mousePressEvent(QMouseEvent* event) { event->accept(); }
void kQBalloon2::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void kQBalloon2::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void kQBalloon2::Close() {
  // The object lives on until the event loop deletes it, and a further mouse move or expiry in
  // that time must not close it again.
  if (closing_) return;
  closing_ = true;
  TheCountdown().Remove(this);
  if (mouseGrabber() == this) releaseMouse();
  hide();
  deleteLater();
}
