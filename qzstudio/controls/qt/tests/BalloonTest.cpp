/*
 * Drives balloons through their whole life without real time: the countdown timer is set so long
 * that only explicit passes count, and deferred deletions are run by hand. Each balloon is held in
 * a QPointer, which turns null once the balloon is deleted, so a null pointer is how the tests
 * recognise a closed one. Size, picture, mouse distance, closing order, mouse grab and loss of the
 * parent are checked, followed by the older balloon class.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QTest>
#include <memory>
#include <vector>

#include "platform/qt/QtFont.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/kQBalloon.h"
#include "qzstudio/controls/qt/kQBalloon2.h"
#include "qzstudio/core/GlobalObjects.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

// Counts the mouse presses a window gets.
class View : public QWidget {
 public:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  int presses = 0;
};

// Balloons over a sheet view; the countdown's passes are run by the test.
class BalloonTest : public ::testing::Test {
 protected:
  BalloonTest() : view_(std::make_unique<View>()) {
    // The descriptors have to exist before LineHeight asks for font kind 2.
    GetWorkspaceState().InitFontDescriptors();
    kQBalloon2::SetCountdownInterval(24 * 3600 * 1000);  // the passes are the test's alone
    view_->setGeometry(100, 100, 400, 300);
    view_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
  }
  ~BalloonTest() override { view_.reset(); }

  // The balloon is created without an owner here; it goes away by closing itself or along with the
  // view.
  QPointer<kQBalloon2> Show(const char* text, QPoint anchor = QPoint(40, 50)) {
    auto* balloon = new kQBalloon2;
    EXPECT_EQ(balloon->Show(view_.get(), anchor, text), 1);
    return balloon;
  }
  // Runs the deletions that closing balloons asked for.
  static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  static void Passes(int count) {
    for (int i = 0; i < count; ++i) kQBalloon2::CountdownPass();
    Settle();
  }
  // Sends the move straight to the balloon in its own coordinates, so negative values lie left of
  // or above it. Settling afterwards makes a close visible in the QPointer.
  static void Move(kQBalloon2* balloon, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, balloon->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(balloon, &move);
    Settle();
  }
  // The line height of font kind 2.
  static int LineHeight() {
    const FontDescriptor* d = GetDefaultFontDescriptor(2);
    return QFontMetrics(platform::ToQFont(platform::Font{d->face, d->height})).height();
  }

  std::unique_ptr<View> view_;
};

TEST_F(BalloonTest, SizeFollowsTheText) {
  const QPointer<kQBalloon2> empty = Show("");
  // Empty text leaves just the frame, 20 by 58. Each line adds one line height, so three lines of
  // 15 would give 3 * 15 + 58 = 103.
  EXPECT_EQ(empty->size(), QSize(20, 58));
  const QPointer<kQBalloon2> lines = Show("Pin IN1\nBOOL\nInput");
  EXPECT_EQ(lines->height(), 3 * LineHeight() + 58);
  EXPECT_GT(lines->width(), 20);
  EXPECT_TRUE(lines->isWindow());
  // The anchor is given in the view's coordinates, while the balloon is a window of its own placed
  // in screen coordinates.
  EXPECT_EQ(lines->geometry().topLeft(), view_->mapToGlobal(QPoint(40, 50)));
}

TEST_F(BalloonTest, Picture) {
  const QPointer<kQBalloon2> balloon = Show("Pin IN1\nBOOL\nInput");
  EXPECT_TRUE(MatchesGolden(balloon->grab().toImage(), TestDataPath("balloon_three_lines.png"), {24, 40}));
}

TEST_F(BalloonTest, TheMouseKeepsItOpenNearby) {
  const QPointer<kQBalloon2> balloon = Show("Pin IN1");
  // Nine pixels outside the left edge still keeps it open, eleven closes it.
  Move(balloon, QPoint(-9, 10));
  ASSERT_FALSE(balloon.isNull());
  Move(balloon, QPoint(-11, 10));
  EXPECT_TRUE(balloon.isNull());
  EXPECT_EQ(kQBalloon2::CountingDown(), 0);
}

TEST_F(BalloonTest, ThreeShownTogetherCloseOneAPassInTheOrderShown) {
  const std::vector<QPointer<kQBalloon2>> balloons = {Show("one"), Show("two", {60, 60}), Show("three", {80, 70})};
  EXPECT_TRUE(kQBalloon2::IsCountdownRunning());
  // After 49 passes all three are still open. Pass 50 closes the first, 51 the second and 52 the
  // third, although they were shown together.
  Passes(49);
  for (const auto& b : balloons) EXPECT_FALSE(b.isNull());
  for (size_t i = 0; i < balloons.size(); ++i) {
    Passes(1);
    for (size_t j = 0; j < balloons.size(); ++j) EXPECT_EQ(balloons[j].isNull(), j <= i) << i << " " << j;
  }
  EXPECT_EQ(kQBalloon2::CountingDown(), 0);
  EXPECT_FALSE(kQBalloon2::IsCountdownRunning());
  const QPointer<kQBalloon2> next = Show("again");  // the next balloon starts the timer again
  EXPECT_TRUE(kQBalloon2::IsCountdownRunning());
}

TEST_F(BalloonTest, AClickWhileItHoldsTheMouseReachesOnlyTheBalloon) {
  const QPointer<kQBalloon2> balloon = Show("Pin IN1");
  // The grab is what sends the click below to the balloon although it is aimed at the view's
  // window.
  ASSERT_EQ(QWidget::mouseGrabber(), balloon.data());
  // Over the view, 5 pixels left of the balloon: near enough to keep it open.
  QTest::mouseClick(view_->windowHandle(), Qt::LeftButton, {}, QPoint(35, 60));
  Settle();
  EXPECT_EQ(view_->presses, 0);
  EXPECT_FALSE(balloon.isNull());
}

TEST_F(BalloonTest, ParentDestroyedWhileCountingDown) {
  const QPointer<kQBalloon2> first = Show("one");
  const QPointer<kQBalloon2> second = Show("two");
  Passes(10);
  // No Settle follows, so the balloons must be deleted together with the view and not by a
  // deferred request.
  view_.reset();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(kQBalloon2::CountingDown(), 0);  // they left the countdown at once
  EXPECT_FALSE(kQBalloon2::IsCountdownRunning());
  // More passes than a balloon's lifetime, to show that the countdown no longer touches the
  // deleted ones.
  Passes(60);
}

TEST_F(BalloonTest, WithoutAParentNothingIsShown) {
  // Lives on the stack, so a refused Show must neither delete it nor enter it in the countdown.
  kQBalloon2 balloon;
  EXPECT_EQ(balloon.Show(nullptr, QPoint(1, 1), "x"), 0);
  EXPECT_FALSE(balloon.isVisible());
  EXPECT_EQ(kQBalloon2::CountingDown(), 0);
}

TEST(OlderBalloon, ChildWindowAndTips) {
  QWidget owner;
  owner.resize(400, 400);
  // Declared after its parent and so destroyed first, which takes it off the owner's child list
  // before the owner deletes its children.
  QWidget target(&owner);
  kQBalloon balloon;
  // The owner is attached first, then the class registered and the child window created; the tips
  // come after that, and each step reports success as 1.
  EXPECT_EQ(balloon.Attach(&owner), 1);
  EXPECT_EQ(balloon.RegisterWindowClass(), 1);
  EXPECT_EQ(balloon.CreateChildWindow(), 1);
  ASSERT_NE(balloon.GetTipWindow(), nullptr);
  EXPECT_EQ(balloon.GetTipWindow()->geometry(), QRect(100, 100, 200, 200));
  EXPECT_EQ(balloon.GetTipWindow()->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_EQ(balloon.CreateToolTip(&target), 1);
  EXPECT_EQ(target.toolTip(), "This is your tooltip string.");
  EXPECT_EQ(balloon.CreateBalloonTip(), 1);
  EXPECT_FALSE(owner.toolTip().isEmpty());
  EXPECT_EQ(balloon.ActivateTip(), 1);
  EXPECT_EQ(balloon.ShowTrackingTip("tracking"), 1);
}

}  // namespace
