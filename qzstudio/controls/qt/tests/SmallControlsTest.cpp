/*
 * Tests three small controls: a frequency edit that filters keys, a tool tip with a time limit,
 * and a static label with a transparent background. The edit tests count beeps through a replaced
 * handler, the tool tip tests move a manual clock and call Tick() themselves, and the label tests
 * compare pixels of grabbed images.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/SteadyClock.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/StaticTextStyle.h"
#include "qzstudio/controls/qt/CMyToolTip.h"
#include "qzstudio/controls/qt/CTransparentStatic.h"
#include "qzstudio/controls/qt/kQC_SysFreqEdit.h"

namespace {

using platform::BeepKind;
using platform::testing::PixelAt;

class SysFreqEditTest : public ::testing::Test {
 protected:
  // The page is the parent and deletes the edit, so edit_ is a plain pointer.
  SysFreqEditTest() : edit_(new ide::kQC_SysFreqEdit(&page_, 31)) {
    previous_ = platform::SetBeepHandler([this](BeepKind) { ++beeps_; });
    page_.show();
    edit_->setFocus();
  }
  // The handler captures this, so the previous one must be back before the fixture is gone.
  ~SysFreqEditTest() override { platform::SetBeepHandler(previous_); }

  QWidget page_;
  ide::kQC_SysFreqEdit* edit_;
  int beeps_ = 0;
  platform::BeepHandler previous_;
};

TEST_F(SysFreqEditTest, TypedKeysPassTheFilterOrBeep) {
  // A rejected key leaves the text alone and beeps, so "7A." on the full field gives three beeps.
  // The percent sign is the exception with two beeps for one key.
  const struct {
    const char* start;
    const char* keys;
    const char* text;
    int beeps;
  } kCases[] = {
      {"", "0", "", 1},
      {"", ".", "", 1},
      {"", "1.5", "1.5", 0},
      {"12.345", "6", "12.3456", 0},
      {"12.3456", "7A.", "12.3456", 3},
      {"", "%", "", 2},
  };
  for (const auto& c : kCases) {
    edit_->setText(c.start);
    // Puts the cursor at the end without selecting, so the typed keys append to the start text
    // instead of replacing it.
    edit_->end(false);
    beeps_ = 0;
    QTest::keyClicks(edit_, c.keys);
    EXPECT_EQ(edit_->text().toStdString(), c.text) << c.start << " + " << c.keys;
    EXPECT_EQ(beeps_, c.beeps) << c.start << " + " << c.keys;
  }
  // Backspace always works, even on a full field.
  edit_->setText("12.3456");
  edit_->end(false);
  beeps_ = 0;
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), "12.345");
  EXPECT_EQ(beeps_, 0);
}

TEST_F(SysFreqEditTest, CyanOnBlackUntilReset) {
  EXPECT_EQ(edit_->palette().color(QPalette::Text), QColor(0, 240, 255));
  EXPECT_EQ(edit_->palette().color(QPalette::Base), QColor(0, 0, 0));
  edit_->ResetColours();
  EXPECT_EQ(edit_->palette().color(QPalette::Text), QColor(0, 0, 0));
  EXPECT_EQ(edit_->palette().color(QPalette::Base), QColor(255, 255, 255));
}

class ToolTipTest : public ::testing::Test {
 protected:
  ToolTipTest() {
    tool_.resize(100, 30);
    tool_.show();
    // With this clock no real time counts: the tip ages only through Advance() and hides only when
    // Tick() looks.
    tip_.SetClock(clock_);
    tip_.AddTool(&tool_, "Sample rate");
  }

  platform::ManualSteadyClock clock_;
  QWidget tool_;
  CMyToolTip tip_;
};

TEST_F(ToolTipTest, HidesWhenItsTimeIsUp) {
  EXPECT_EQ(tip_.Show(2000), 1);
  EXPECT_TRUE(tip_.isVisible());
  clock_.Advance(std::chrono::milliseconds(1999));
  tip_.Tick();
  EXPECT_TRUE(tip_.isVisible());
  // The limit itself counts as expired: at 1999 ms the tip stays, at exactly 2000 ms it goes.
  clock_.Advance(std::chrono::milliseconds(1));
  tip_.Tick();
  EXPECT_FALSE(tip_.isVisible());
}

TEST_F(ToolTipTest, HidesAtTheFirstClickOnIt) {
  tip_.Show(2000);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tip_));
  // The right button leaves the tip open; only the left click closes it.
  QTest::mouseClick(&tip_, Qt::RightButton);
  EXPECT_TRUE(tip_.isVisible());
  QTest::mouseClick(&tip_, Qt::LeftButton);
  EXPECT_FALSE(tip_.isVisible());
  // Shown again, it counts its time afresh.
  tip_.Show(500);
  // One millisecond short of the new 500, counted from the second Show() and not from the first.
  clock_.Advance(std::chrono::milliseconds(499));
  tip_.Tick();
  EXPECT_TRUE(tip_.isVisible());
  tip_.SetText("Another");
  EXPECT_EQ(tip_.Text(), "Another");
}

TEST(TransparentStatic, BitmapThenTextWithTheBackgroundShowingThrough) {
  QWidget host;
  // The host must paint its own background, as this is the colour expected to show through the
  // label.
  host.setAutoFillBackground(true);
  QPalette colours = host.palette();
  colours.setColor(QPalette::Window, QColor(40, 80, 160));
  host.setPalette(colours);
  host.resize(200, 40);
  auto* label = new CTransparentStatic(&host, SS_RIGHT);
  label->setGeometry(0, 0, 200, 40);
  label->SetWindowText("Right");
  host.show();
  const QImage plain = host.grab().toImage();
  // Without a bitmap: the host everywhere but the text, which sits at the right.
  EXPECT_EQ(PixelAt(plain, 5, 5), 0xA05028u);
  // Starts one past the last column and shrinks to the leftmost column where a pixel differs from
  // the background, which is where the text begins.
  int inkLeft = 200;
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 40; ++y) {
      if (plain.pixelColor(x, y) != QColor(40, 80, 160)) inkLeft = std::min(inkLeft, x);
    }
  }
  EXPECT_GT(inkLeft, 140);

  QImage bitmap(16, 16, QImage::Format_RGB32);
  bitmap.fill(QColor(255, 0, 0));
  label->SetBitmap(bitmap);
  const QImage withBitmap = host.grab().toImage();
  // The bitmap covers 16 by 16 pixels from the top left, so (8, 8) is red while (20, 20) still
  // shows the host.
  EXPECT_EQ(PixelAt(withBitmap, 8, 8), 0x0000FFu);
  // The value holds blue, green and red from high to low: A0, 50 and 28 are 160, 80 and 40.
  EXPECT_EQ(PixelAt(withBitmap, 20, 20), 0xA05028u);
}

TEST(TransparentStatic, AnOverLongTextEndsInAnEllipsisWhenItsStyleSaysSo) {
  CTransparentStatic cut(nullptr, SS_ENDELLIPSIS);
  CTransparentStatic whole(nullptr, SS_LEFT);
  // Size and text are the same for both labels, so a difference between the images can only come
  // from the style.
  for (CTransparentStatic* label : {&cut, &whole}) {
    label->resize(60, 20);
    label->SetWindowText("A text far too long for the control");
  }
  const QImage cutImage = cut.grab().toImage();
  const QImage wholeImage = whole.grab().toImage();
  EXPECT_NE(cutImage, wholeImage);
}

}  // namespace
