/*
 * Measures a cell's text, shows it in a window of its own when it is too wide, and watches for the
 * moment to go. Create has to come first, since Show does nothing without a parent. Show installs
 * the object as an event filter on the application and Hide takes it off again; the mouse, key and
 * focus cases of the filter and the destructor all go through Hide.
 */
#include "qzstudio/controls/grid/qt/CTitleTip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"

CTitleTip::CTitleTip() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

CTitleTip::~CTitleTip() { Hide(); }

bool CTitleTip::Create(QWidget* parent) {
  parent_ = parent;
  return true;
}

void CTitleTip::Show(const QRect& title, const std::string& text, int offset, const QRect* hover,
                     const platform::Font* font) {
  if (title.isEmpty() || parent_ == nullptr) return;
  const QRect hoverArea = hover != nullptr ? *hover : title;
  // Set before the early return below, so a call while the tip shows still replaces the hover
  // area.
  hover_ = QRect(parent_->mapToGlobal(hoverArea.topLeft()), hoverArea.size());
  if (isVisible() || QApplication::focusWidget() == nullptr) return;
  setFont(font != nullptr ? platform::ToQFont(*font) : parent_->font());
  text_ = platform::ToQString(" " + text + " ");
  const int width = fontMetrics().horizontalAdvance(text_);
  const int left = title.left() + offset;
  // The offset counts on both sides of the text and once more in the test below. In a title 80
  // wide with offset 4, a text of 68 gives 76 <= 76 and fits; one of 69 shows the tip.
  const int right = left + width + offset;
  // Only a text that does not fit shows.
  if (right <= title.left() + title.width() - offset) return;
  setGeometry(QRect(parent_->mapToGlobal(QPoint(left, title.top())), QSize(right - left, title.height())));
  show();
  update();
  qApp->installEventFilter(this);
}

void CTitleTip::Hide() {
  qApp->removeEventFilter(this);
  hide();
}

void CTitleTip::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  painter.setPen(palette().color(QPalette::ToolTipText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

bool CTitleTip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      // The filter sees moves meant for different widgets, so only the global position can be
      // compared with the hover area.
      if (!hover_.contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())) Hide();
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The click goes on to the window under the pointer.
      Hide();
      return false;
    case QEvent::KeyPress: {
      // The key goes to the parent: on its way already, or posted there instead.
      Hide();
      if (watched == parent_ || parent_ == nullptr) return false;
      auto* key = static_cast<QKeyEvent*>(event);
      // Hide has removed the filter by now, so the posted copy does not pass through here again.
      QCoreApplication::postEvent(
          parent_, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat()));
      return true;
    }
    default:
      if (QApplication::focusWidget() == nullptr) Hide();
      return false;
  }
}
