/*
 * Shows a short message in a popup that closes by itself, or in a message box when balloons are
 * switched off. ShowBalloonMessage builds the message and sees that the window is made in the
 * application's thread. The constructor measures and lays out the texts, the first show starts the
 * time limit, and each timer tick asks whether it has run out. The window belongs to nobody and is
 * freed by its own closing.
 */
#include "qzstudio/controls/qt/CBalloonMsgWnd.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QStyle>
#include <QThread>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/BalloonModel.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"

namespace {

// Returns the pointer itself by reference so that SetClock can replace it. A window takes the
// clock when it is constructed, so a later change does not reach windows already made.
const platform::SteadyClock*& Clock() {
  static const platform::SteadyClock* clock = &platform::SystemSteadyClock();
  return clock;
}

QFont TitleFont(const QFont& font) {
  QFont bold(font);
  bold.setBold(true);
  return bold;
}

// An empty text is given no room at all; otherwise line breaks in the text count towards the
// height.
platform::Size SizeOf(const QFontMetrics& metrics, const QString& text) {
  if (text.isEmpty()) return platform::Size{0, 0};
  const QSize size = metrics.size(0, text);
  return platform::Size{size.width(), size.height()};
}

QStyle::StandardPixmap IconPixmap(platform::MessageIcon icon) {
  if (icon == platform::MessageIcon::Information) return QStyle::SP_MessageBoxInformation;
  if (icon == platform::MessageIcon::Error) return QStyle::SP_MessageBoxCritical;
  return QStyle::SP_MessageBoxWarning;
}

// No pointer is kept here: WA_DeleteOnClose frees the window, so it must be closed and not just
// hidden.
void Show(const BalloonMessage& message) {
  auto* window = new CBalloonMsgWnd(message);
  window->show();
}

}  // namespace

CBalloonMsgWnd::CBalloonMsgWnd(const BalloonMessage& message)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), message_(message), limit_(*Clock()) {
  // Without this, showing the popup would take the activation from the window the user is working
  // in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  // Measured in the bold font because paintEvent draws the title in it; the plain font would give
  // too small a size.
  const QFontMetrics titleMetrics(TitleFont(font()));
  layout_ = message_.Place(SizeOf(titleMetrics, platform::ToQString(message_.Title())),
                           SizeOf(fontMetrics(), platform::ToQString(message_.Text())));
  const QPoint tip =
      message_.Anchor().has_value() ? QPoint(message_.Anchor()->x, message_.Anchor()->y) : QCursor::pos();
  setGeometry(QRect(tip, QSize(layout_.window.cx, layout_.window.cy)));
  timer_.setInterval(static_cast<int>(BalloonMessage::kTick.count()));
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void CBalloonMsgWnd::SetClock(const platform::SteadyClock& clock) { Clock() = &clock; }

void CBalloonMsgWnd::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can be shown more than once; the time keeps counting from the first show.
  if (limit_.IsRunning()) return;
  limit_.Start(BalloonMessage::kAutoClose);
  timer_.start();
}

void CBalloonMsgWnd::Tick() {
  // The limit is only looked at on a tick, so closing comes slightly late: with ticks 30 ms apart,
  // the first one past 4000 ms is the 134th, at about 4020 ms. A tick while the window is hidden
  // closes nothing.
  if (closing_ || !isVisible() || !limit_.IsDue()) return;
  closing_ = true;
  timer_.stop();
  close();
}

void CBalloonMsgWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  {
    // The block ends the device context before the painter is used directly again.
    platform::QtDeviceContext dc(painter);
    BalloonModel::PaintShape(dc, BalloonModel::Box(ClientRect(*this)));
  }
  const QRect icon = ToQRect(layout_.icon);
  style()->standardIcon(IconPixmap(message_.Icon())).paint(&painter, icon);
  painter.setPen(QColor(0, 0, 0x18));
  painter.setFont(TitleFont(font()));
  painter.drawText(ToQRect(layout_.title), Qt::AlignLeft | Qt::AlignTop, platform::ToQString(message_.Title()));
  painter.setFont(font());
  painter.drawText(ToQRect(layout_.text), Qt::AlignLeft | Qt::AlignTop, platform::ToQString(message_.Text()));
}

void ShowBalloonMessage(const char* title, const char* text, const QPoint* anchor, int icon) {
  std::optional<platform::Point> at;
  if (anchor != nullptr) at = platform::Point{anchor->x(), anchor->y()};
  const BalloonMessage message(title != nullptr ? title : "", text != nullptr ? text : "", at, icon);
  if (!BalloonMessagesEnabled()) {
    platform::ShowMessage(platform::FromQString(QCoreApplication::applicationName()), message.BoxText(),
                          platform::MessageButtons::Ok, message.Icon());
    return;
  }
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return;
  if (QThread::currentThread() == application->thread()) return Show(message);
  // The lambda carries its own copy of the message, as this function returns before the
  // application's thread runs it.
  QMetaObject::invokeMethod(
      application, [message] { Show(message); }, Qt::QueuedConnection);
}

void ShowBalloonMessageAtWindow(const char* title, const char* text, QWidget* window, int icon) {
  if (window == nullptr) return ShowBalloonMessage(title, text, nullptr, icon);
  // Anchors are in screen coordinates: a 200 by 100 window at (50, 60) has its centre at (99, 49),
  // which becomes (149, 109).
  const QPoint centre = window->mapToGlobal(window->rect().center());
  if (!BalloonMessagesEnabled()) window->setFocus(Qt::OtherFocusReason);
  ShowBalloonMessage(title, text, &centre, icon);
}

void ShowBalloonMessageAtWnd(const char* title, const char* text, QWidget* window, int icon) {
  ShowBalloonMessageAtWindow(title, text, window, icon);
}
