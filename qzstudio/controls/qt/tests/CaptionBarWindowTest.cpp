// A frameless frame with its own caption bar in a real window system (a virtual X
// server): the window manager maximizes and restores it through the bar's button.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "qzstudio/controls/qt/CaptionBar.h"

namespace {

constexpr uint32_t kFrameStyle = WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

TEST(CaptionBarWindow, TheFrameMaximizesAndRestoresThroughItsButton) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  QWidget frame(nullptr, Qt::Window | Qt::FramelessWindowHint);
  frame.setWindowTitle("Caption bar");
  auto* bar = new CaptionBar(&frame, kFrameStyle);
  frame.setGeometry(120, 90, 360, 160);
  bar->setGeometry(0, 0, 360, bar->sizeHint().height());
  ASSERT_EQ(bar->Attach(0), 0);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  const QRect normal = frame.geometry();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->ButtonCentre(CaptionButtonManager::kMaximize));
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.width() > normal.width() + 100; }, 30000));
  EXPECT_TRUE(frame.isMaximized());
  EXPECT_GE(frame.width(), screen.width() * 9 / 10);
  bar->resize(frame.width(), bar->height());
  // The buttons follow the right edge.
  EXPECT_GT(bar->ButtonCentre(CaptionButtonManager::kClose).x(), screen.width() * 9 / 10);

  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->ButtonCentre(CaptionButtonManager::kMaximize));
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.width() == normal.width(); }, 30000));
  EXPECT_FALSE(frame.isMaximized());
  EXPECT_EQ(frame.size(), normal.size());
}

}  // namespace
