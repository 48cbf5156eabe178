/*
 * Checks two kinds of button through what they paint and what they tell other windows. The lamp
 * button is driven by SetState, and its tests count paint events and compare pixels of the LED and
 * the caption. The multi-purpose button is driven by mouse input, and its clicks are posted to a
 * separate notify window, so the messages have to be delivered before they are counted. Both
 * fixtures wait until their window is exposed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/CLedButton.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::PostedMessageRecorder;
using platform::testing::TestDataPath;

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  // The filter only watches: eventFilter answers false, so the widget still handles each event and
  // really paints.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
  int paints = 0;
};

// The weekly-timer pages' lamp: strip 869 with 15-pixel images, the LED centred.
class LedButtonTest : public ::testing::Test {
 protected:
  // The lamp is a child of page_, which deletes it; page_ must stay declared before led_, because
  // its address is used in the initializer.
  LedButtonTest() : led_(new CLedButton(&page_, 0, true)) {
    page_.resize(160, 40);
    led_->setGeometry(8, 8, 120, 23);
    led_->setText("Online");
    led_->SetLedBitmap(kBitmapLedStrip, 15);
    page_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page_));
  }

  // The colour in the middle of the LED.
  QColor LedCentre() {
    // LedPosition is where the image begins, so 6 pixels right and down lands inside the 15-pixel
    // lamp.
    const platform::Point at = led_->Model().LedPosition();
    return led_->grab().toImage().pixelColor(at.x + 6, at.y + 6);
  }

  QWidget page_;
  CLedButton* led_;
};

TEST_F(LedButtonTest, OnlyANewStateRepaintsAndThenAtOnce) {
  // Paints still pending from showing the page are handled before the counter is installed;
  // otherwise they would be counted as repaints by SetState.
  QCoreApplication::processEvents();
  PaintCounter counter(led_);
  // The lamp starts in state 0, so setting 0 again changes nothing and must cost no paint.
  EXPECT_EQ(led_->SetState(0), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 0);
  EXPECT_EQ(led_->SetState(1), 1);
  EXPECT_EQ(counter.paints, 1);  // before any event loop ran
}

TEST_F(LedButtonTest, AnyNonZeroStateIsOn) {
  const QColor off = LedCentre();
  led_->SetState(5);
  const QColor on = LedCentre();
  // Comparing the green parts, with a margin of 100, tells a lit lamp from a small difference in
  // shade.
  EXPECT_GT(on.green(), off.green() + 100);
  EXPECT_TRUE(MatchesGolden(led_->grab().toImage(), TestDataPath("led_button_on.png"), {24, 30}));
  led_->SetState(0);
  EXPECT_EQ(LedCentre(), off);
}

TEST_F(LedButtonTest, AStripThatCannotBeLoadedLeavesOnlyTheCaption) {
  led_->SetLedBitmap(1, 15);
  EXPECT_FALSE(led_->Model().HasStrip());
  // With no strip there is no image to make room for, so the caption starts at offset 0. The first
  // 20 columns must then hold pixels that differ from the face colour, and more than 10 of them
  // count as text.
  EXPECT_EQ(led_->Model().TextOffset(), 0);
  const QImage image = led_->grab().toImage();
  const QColor face = led_->palette().color(QPalette::Button);
  int painted = 0;  // pixels of the caption in the first 20 columns
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < 20; ++x) painted += image.pixelColor(x, y) != face ? 1 : 0;
  }
  EXPECT_GT(painted, 10);
}

class MultiPurposeButtonTest : public ::testing::Test {
 protected:
  MultiPurposeButtonTest() : button_(new MultiPurposeButton(&pane_, 12345)) {
    GetWorkspaceState().CreateFonts();
    pane_.resize(200, 60);
    // The button is 136 pixels wide, so a release at x = 200 is outside and one at x = 20 inside.
    button_->setGeometry(10, 10, 136, 24);
    button_->SetNotifyWindow(&notify_);
    pane_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane_));
  }

  // Clicks: presses at (10, 10) and releases at `release` (button coordinates).
  void PressAndRelease(const QPoint& release) {
    QTest::mousePress(button_, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(button_, release);
    QTest::mouseRelease(button_, Qt::LeftButton, {}, release);
    // The click is posted, so it reaches the notify window only when events are processed.
    QCoreApplication::processEvents();
  }

  QWidget pane_;
  PostedMessageRecorder notify_;
  MultiPurposeButton* button_;
};

TEST_F(MultiPurposeButtonTest, ClicksPostToTheNotifyWindow) {
  const struct {
    int32_t mode;
    QPoint release;
    size_t clicks;
    bool down;
  } kCases[] = {
      {MultiPurposeButtonModel::kPush, {20, 10}, 1, false},
      {MultiPurposeButtonModel::kPush, {200, 10}, 0, false},   // released outside: nothing, and up
      {MultiPurposeButtonModel::kToggle, {200, 10}, 0, true},  // flips, but no click
      {MultiPurposeButtonModel::kToggle, {20, 10}, 1, false},
  };
  // The order of the cases matters, because the toggle state carries over. The third case flips
  // the button down without a click, and the fourth flips it up again with one; run alone from the
  // up state, the fourth would end down.
  for (const auto& c : kCases) {
    notify_.received.clear();
    button_->SetMode(c.mode);
    PressAndRelease(c.release);
    const auto told = notify_.Of(USERMSG_MPB_CLICKED);
    ASSERT_EQ(told.size(), c.clicks) << c.release.x();
    if (c.clicks > 0) {
      EXPECT_EQ(told[0].wParam, 12345u);
    }
    EXPECT_EQ(button_->Model().IsDown(), c.down) << c.release.x();
  }
}

TEST_F(MultiPurposeButtonTest, ShowsItsPlaceholderTextUntilOneIsSet) {
  EXPECT_TRUE(MatchesGolden(button_->grab().toImage(), TestDataPath("mpb_unset_text.png"), {24, 30}));
}

TEST_F(MultiPurposeButtonTest, ToggleShowsItsImage) {
  button_->SetText("Watch Enable");
  button_->SetMode(MultiPurposeButtonModel::kToggle);
  // An image that cannot be loaded answers false, and a later call with a good one still succeeds.
  EXPECT_FALSE(button_->SetImages(1, 16, 16, 0xFF00FF));
  ASSERT_TRUE(button_->SetImages(kBitmapWatchEnable, 16, 16, 0xFF00FF));
  EXPECT_TRUE(button_->SetDown(true));
  EXPECT_TRUE(MatchesGolden(button_->grab().toImage(), TestDataPath("mpb_toggle_down.png"), {24, 30}));
}

}  // namespace
