// A balloon tip in a real window system (a virtual X server): what the screen shows.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <string>

#include "qzstudio/controls/qt/kQBalloon2.h"
#include "qzstudio/core/GlobalObjects.h"

namespace {

const QColor kHost(40, 80, 160);
const std::string kHostName = "#2850a0";
const std::string kFillName = "#fffff0";

// The colour the screen shows at a point, as "#rrggbb".
std::string ScreenAt(const QPoint& global) {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(global).name().toStdString();
}

// Waits until the screen shows `colour` at `global`.
bool ScreenShows(const QPoint& global, const std::string& colour) {
  return QTest::qWaitFor([&] { return ScreenAt(global) == colour; }, 30000);
}

TEST(BalloonWindow, ItsOwnWindowAtTheAnchorClosingWhenThePointerLeaves) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  GetWorkspaceState().InitFontDescriptors();
  kQBalloon2::SetCountdownInterval(24 * 3600 * 1000);  // only the pointer closes it here
  QWidget host;
  host.setAutoFillBackground(true);
  QPalette colours = host.palette();
  colours.setColor(QPalette::Window, kHost);
  host.setPalette(colours);
  host.setGeometry(200, 150, 500, 400);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const QPoint anchor = host.mapToGlobal(QPoint(50, 60));
  QCursor::setPos(anchor + QPoint(20, 40));
  ASSERT_TRUE(ScreenShows(anchor + QPoint(20, 40), kHostName));

  QPointer<kQBalloon2> balloon = new kQBalloon2;
  ASSERT_EQ(balloon->Show(&host, QPoint(50, 60), "Pin IN1\nBOOL"), 1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(balloon.data()));
  EXPECT_NE(balloon->windowHandle(), host.windowHandle());
  EXPECT_EQ(balloon->geometry().topLeft(), anchor);
  // The box, the pointer near its tip, and the host through the corner the shape leaves out.
  EXPECT_TRUE(ScreenShows(anchor + QPoint(20, 45), kFillName));
  EXPECT_EQ(ScreenAt(anchor + QPoint(8, 8)), kFillName);
  EXPECT_EQ(ScreenAt(anchor + QPoint(balloon->width() - 3, 3)), kHostName);

  QCursor::setPos(anchor + QPoint(balloon->width() + 40, balloon->height() + 40));
  EXPECT_TRUE(QTest::qWaitFor([&] { return balloon.isNull(); }, 30000));
  EXPECT_TRUE(ScreenShows(anchor + QPoint(20, 45), kHostName));
}

}  // namespace
