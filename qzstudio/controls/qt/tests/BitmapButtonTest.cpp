/*
 * Drives a real button on a shown parent with simulated mouse input and checks the state its model
 * reports, the notifications the parent receives and the pixels it draws. The fixture creates the
 * button, gives it a black cross as glyph and shows the parent, so each test starts from an
 * enabled button that has not been clicked. Mouse input changes the model's visual state, and a
 * completed click comes out as a WM_NOTIFY whose header the parent copies for the test to read.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/CCustomBitmapButton.h"
#include "qzstudio/controls/qt/RecordMessageEvent.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::PixelAt;
using platform::testing::TestDataPath;

// Keeps the header of every notification while it is handled.
class Parent : public platform::testing::PostedMessageRecorder {
 public:
  // The base class is still called for every message, so `headers` and `received` fill side by
  // side. A test can compare the decoded header with the raw wParam of the same notification.
  bool event(QEvent* event) override {
    if (event->type() == platform::PostedMessageEvent::EventType()) {
      const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
      if (m.message == WM_NOTIFY) headers.push_back(RecordMessageEvent<NotifyHeader>::Of(m));
    }
    return PostedMessageRecorder::event(event);
  }
  std::vector<NotifyHeader> headers;
};

// An 8 x 8 cross: black on white.
QImage Cross() {
  QImage glyph(8, 8, QImage::Format_RGB32);
  glyph.fill(Qt::white);
  for (int i = 0; i < 8; ++i) {
    glyph.setPixelColor(i, i, Qt::black);
    glyph.setPixelColor(7 - i, i, Qt::black);
  }
  return glyph;
}

class BitmapButtonTest : public ::testing::Test {
 protected:
  BitmapButtonTest() {
    parent_.resize(120, 60);
    // The button is 40 x 24, so (20, 12) in the tests is its centre and (80, 40) lies outside it.
    // The 8 x 8 glyph, centred, starts at ((40 - 8) / 2, (24 - 8) / 2) = (16, 8), the pixel the
    // drawing tests look at.
    button_.CreateButton(0, QRect(10, 10, 40, 24), &parent_, 4711);
    button_.SetGlyph(Cross());
    parent_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent_));
  }
  // The button is a member and not a heap object, so the parent must not delete it as a child;
  // detaching it first rules that out.
  ~BitmapButtonTest() override { button_.setParent(nullptr); }

  Parent parent_;
  CCustomBitmapButton button_;
};

TEST_F(BitmapButtonTest, DraggedOutAndReleasedOutsideSendsNothing) {
  QTest::mousePress(&button_, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
  EXPECT_EQ(button_.Model().VisualState(), BitmapButtonModel::kPressed);
  // Leaving the button with the mouse button held already shows it as normal, before the release
  // decides whether there is a click.
  QTest::mouseMove(&button_, QPoint(80, 40));
  EXPECT_EQ(button_.Model().VisualState(), BitmapButtonModel::kNormal);
  QTest::mouseRelease(&button_, Qt::LeftButton, Qt::NoModifier, QPoint(80, 40));
  EXPECT_TRUE(parent_.headers.empty());
  EXPECT_EQ(button_.Model().VisualState(), BitmapButtonModel::kNormal);
}

TEST_F(BitmapButtonTest, ReleasedInsideSendsClickAndShowsHot) {
  QTest::mouseClick(&button_, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
  ASSERT_EQ(parent_.headers.size(), 1u);
  EXPECT_EQ(parent_.headers[0], (NotifyHeader{&button_, 4711, NM_CLICK}));
  EXPECT_EQ(parent_.received[0].wParam, 4711u);
  // The pointer is still over the button after the release, so it goes to hot and not back to
  // normal.
  EXPECT_EQ(button_.Model().VisualState(), BitmapButtonModel::kHot);
  // A whole double click of the right button: a click, then the double click's press and release.
  QTest::mouseClick(&button_, Qt::RightButton, Qt::NoModifier, QPoint(20, 12));
  QTest::mouseDClick(&button_, Qt::RightButton, Qt::NoModifier, QPoint(20, 12));
  QTest::mouseRelease(&button_, Qt::RightButton, Qt::NoModifier, QPoint(20, 12));
  // Header 0 is the left click from above; the right button adds one NM_RCLICK and one NM_RDBLCLK,
  // and the last release adds nothing.
  ASSERT_EQ(parent_.headers.size(), 3u);
  EXPECT_EQ(parent_.headers[1].code, NM_RCLICK);
  EXPECT_EQ(parent_.headers[2].code, NM_RDBLCLK);
}

TEST_F(BitmapButtonTest, KindAndGlyph) {
  EXPECT_EQ(button_.SetButtonKind(3), 0);
  EXPECT_FALSE(button_.HasSkin()) << "no visual style: always the classic face";
  // A refused kind leaves the earlier one in force: after the -2 for 12 the model still holds 3.
  EXPECT_EQ(button_.SetButtonKind(12), -2);
  EXPECT_EQ(button_.Model().Kind(), 3);
  // The glyph's black pixels in the button text colour, centred.
  const QImage shown = button_.grab().toImage();
  EXPECT_EQ(PixelAt(shown, 16, 8), 0x000000u);
  EXPECT_TRUE(MatchesGolden(shown, TestDataPath("bitmap_button_glyph.png"), {24, 8}));
  EXPECT_EQ(button_.SetGlyph(QImage()), 0);
  EXPECT_FALSE(button_.HasGlyph());
  // Without the glyph the same pixel shows the button's face, which proves that the black came
  // from the cross.
  EXPECT_NE(PixelAt(button_.grab().toImage(), 16, 8), 0x000000u);
}

TEST_F(BitmapButtonTest, DisabledShowsGreyGlyphAndIgnoresClicks) {
  EXPECT_EQ(button_.EnableButton(false), 0);
  EXPECT_EQ(button_.Model().VisualState(), BitmapButtonModel::kDisabled);
  QTest::mouseClick(&button_, Qt::LeftButton, Qt::NoModifier, QPoint(20, 12));
  EXPECT_TRUE(parent_.headers.empty());
  EXPECT_EQ(PixelAt(button_.grab().toImage(), 16, 8), 0x6D6D6Du);
  button_.EnableButton(true);
  EXPECT_EQ(button_.Model().VisualState(), BitmapButtonModel::kNormal);
}

}  // namespace
