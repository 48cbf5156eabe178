#include "qzstudio/mainframe/qt/MDIClientWindow.h"

#include <QApplication>
#include <QBitmap>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <cstdint>

#include "qzstudio/splashscreen/BitmapResources.h"

MDIClientWindow::MDIClientWindow(QWidget* parent, std::function<void()> erased)
    : QMdiArea(parent), erased_(std::move(erased)) {
  setObjectName("MDIClient");
  setViewMode(QMdiArea::TabbedView);
  setTabPosition(QTabWidget::South);
  setTabShape(QTabWidget::Rounded);
  setTabsClosable(true);
  setTabsMovable(true);
  setDocumentMode(true);
}

int MDIClientWindow::LoadBackgroundBitmap() {
  const QImage image = LoadBitmapResource(kBitmapMdiBackground);
  if (image.isNull()) return 0;
  tile_ = QPixmap::fromImage(image);
  tile_.setMask(TransparentColourMask(image, kMagenta));
  return 1;
}

// Tiles from the top-left corner; coordinates stay 16-bit.
void MDIClientWindow::TileBackgroundBitmap(QPainter& painter, const QRect& client) const {
  if (tile_.isNull()) return;
  for (int16_t y = 0; y < client.height(); y = static_cast<int16_t>(y + tile_.height())) {
    for (int16_t x = 0; x < client.width(); x = static_cast<int16_t>(x + tile_.width()))
      painter.drawPixmap(x, y, tile_);
  }
}

void MDIClientWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  const QRect client = viewport()->rect();
  painter.fillRect(client, QColor::fromRgb(kBorderColour));
  painter.fillRect(client.adjusted(kBorder, kBorder, -kBorder, -kBorder), QColor::fromRgb(kFieldColour));
  TileBackgroundBitmap(painter, client);
  painter.end();
  if (erased_) erased_();
}

// A document opened before the area is first shown covers its background, which is
// then never painted: being shown reports as an erase too.
void MDIClientWindow::showEvent(QShowEvent* event) {
  QMdiArea::showEvent(event);
  ActivateCurrentDocument();
  if (erased_) erased_();
}

// The toolkit's area forgets its active window when it is hidden: once shown again,
// the document window that was current last (or opened last) is the active one.
void MDIClientWindow::ActivateCurrentDocument() {
  if (activeSubWindow() != nullptr || !isVisible()) return;
  const QList<QMdiSubWindow*> recent = subWindowList(QMdiArea::ActivationHistoryOrder);
  const auto shown =
      std::find_if(recent.rbegin(), recent.rend(), [](const QMdiSubWindow* window) { return !window->isHidden(); });
  if (shown != recent.rend()) setActiveSubWindow(*shown);
}

// The first tab added would make its window active before the toolkit's area watches
// it, and the area would never learn that it has an active window: the window is
// made active once the area watches it.
void MDIClientWindow::AddDocument(QMdiSubWindow* window) {
  {
    const QSignalBlocker quiet(findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly));
    addSubWindow(window);
  }
  window->showMaximized();
  setActiveSubWindow(window);
}

void MDIClientWindow::resizeEvent(QResizeEvent* event) {
  QMdiArea::resizeEvent(event);
  viewport()->update();
}

QList<QMdiSubWindow*> MDIClientWindow::ShowAsWindows() {
  const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
  if (viewMode() == QMdiArea::TabbedView) setViewMode(QMdiArea::SubWindowView);
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* window : windows) {
    window->installEventFilter(this);
    if (window->isHidden()) continue;
    window->showNormal();
    shown.push_back(window);
  }
  return shown;
}

void MDIClientWindow::CascadeDocuments() {
  QMdiSubWindow* active = activeSubWindow();
  const QList<QMdiSubWindow*> windows = ShowAsWindows();
  const QSize area = viewport()->size();
  const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  const int steps = std::max(static_cast<int>(windows.size()) - 1, 0);
  const auto length = [step, steps](int whole) {
    return std::max(std::min(whole * 3 / 4, whole - steps * step), whole / 2);
  };
  const QSize size(length(area.width()), length(area.height()));
  const int room = std::min(area.width() - size.width(), area.height() - size.height());
  int offset = 0;
  for (QMdiSubWindow* window : windows) {
    window->setGeometry(QRect(QPoint(offset, offset), size));
    window->raise();
    offset = offset + step <= room ? offset + step : 0;
  }
  if (active != nullptr) setActiveSubWindow(active);
}

void MDIClientWindow::TileDocuments() {
  ShowAsWindows();
  tileSubWindows();
}

void MDIClientWindow::ShowAsTabs() {
  setViewMode(QMdiArea::TabbedView);
  if (tabsShown_) tabsShown_();
}

bool MDIClientWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* window = qobject_cast<QMdiSubWindow*>(watched);
  if (event->type() == QEvent::WindowStateChange && window != nullptr && window->isMaximized() &&
      viewMode() == QMdiArea::SubWindowView)
    QMetaObject::invokeMethod(
        this, [this] { ShowAsTabs(); }, Qt::QueuedConnection);
  return QMdiArea::eventFilter(watched, event);
}

void MDIClientWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) QApplication::beep();
  QMdiArea::mousePressEvent(event);
}
