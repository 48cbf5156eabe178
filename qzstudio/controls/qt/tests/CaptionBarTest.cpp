/*
 * Puts a caption bar on a frameless window and checks that its buttons act on that window or
 * notify it. The style given to the bar decides what it offers, and Attach comes before buttons
 * are added or used. The standard maximize button changes the window's state itself, while an
 * extra button only sends WM_NOTIFY codes, which the frame collects in order. Negative answers
 * tell why a call was refused.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <vector>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/CaptionBar.h"
#include "qzstudio/controls/qt/RecordMessageEvent.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

constexpr uint32_t kFrameStyle = WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

// A whole double click: a click, then the double click's press and release.
void DoubleClick(QWidget* widget, const QPoint& at) {
  // The leading click matters: it is the first half that comes before a double click, and the
  // tests count what it causes.
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// A frameless frame with the caption bar at its top; keeps its notifications.
class Frame : public platform::testing::PostedMessageRecorder {
 public:
  explicit Frame(uint32_t style = kFrameStyle) : bar(new CaptionBar(this, style)) {
    // The flags are set before the frame is shown, because Qt hides a visible widget when its
    // window flags change.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle("Weekly timers");
    setGeometry(100, 100, 320, 120);
    bar->setGeometry(0, 0, 320, bar->sizeHint().height());
  }
  bool event(QEvent* event) override {
    if (event->type() == platform::PostedMessageEvent::EventType()) {
      const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
      if (m.message == WM_NOTIFY) codes.push_back(RecordMessageEvent<NotifyHeader>::Of(m).code);
    }
    return PostedMessageRecorder::event(event);
  }
  CaptionBar* bar;
  std::vector<int32_t> codes;
};

TEST(CaptionBar, TheMaximizeButtonMaximizesOnceAndRestores) {
  Frame frame;
  ASSERT_EQ(frame.bar->Attach(0), 0);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  const QPoint maximize = frame.bar->ButtonCentre(CaptionButtonManager::kMaximize);
  // The first click maximizes, and the second half of the double click must not act as another
  // click, or the frame would be restored at once.
  DoubleClick(frame.bar, maximize);
  EXPECT_TRUE(frame.isMaximized());
  QTest::mouseClick(frame.bar, Qt::LeftButton, Qt::NoModifier,
                    frame.bar->ButtonCentre(CaptionButtonManager::kMaximize));
  EXPECT_FALSE(frame.isMaximized());
}

TEST(CaptionBar, ExtraButtonsNotifyTheFrame) {
  Frame frame;
  frame.bar->Attach(0);
  ASSERT_EQ(frame.bar->AddButton(nullptr, 300, 3, false), 0);
  // Kind 8 is refused with -2, so no button 301 exists and its tooltip below fails with -3.
  EXPECT_EQ(frame.bar->AddButton(nullptr, 301, 8, false), -2);
  EXPECT_EQ(frame.bar->SetToolTipText(300, "Pin the window"), 0);
  EXPECT_EQ(frame.bar->SetToolTipText(301, "none"), -3);
  EXPECT_EQ(frame.bar->SetGlyph(0, QImage()), -3) << "standard buttons keep their glyphs";
  frame.show();
  // Positions count the standard buttons too: 0 is a standard one, and the button just added
  // stands at 4.
  const QPoint extra = frame.bar->ButtonCentre(4);
  DoubleClick(frame.bar, extra);
  QTest::mouseClick(frame.bar, Qt::RightButton, Qt::NoModifier, extra);
  // Pressed, dragged out and released outside: nothing.
  QTest::mousePress(frame.bar, Qt::LeftButton, Qt::NoModifier, extra);
  QTest::mouseMove(frame.bar, QPoint(20, 5));
  QTest::mouseRelease(frame.bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
  // The double click gives NM_CLICK and then NM_DBLCLK, the right click NM_RCLICK. The drag that
  // ended outside adds no fourth code.
  EXPECT_EQ(frame.codes, (std::vector<int32_t>{NM_CLICK, NM_DBLCLK, NM_RCLICK}));
  // The tooltip of the extra button under the pointer.
  QHelpEvent help(QEvent::ToolTip, extra, frame.bar->mapToGlobal(extra));
  // Sending the help event directly avoids waiting for the pointer to rest on the button.
  QCoreApplication::sendEvent(frame.bar, &help);
  EXPECT_EQ(QToolTip::text(), "Pin the window");
  // The tooltip is shared by the whole application, so it is hidden before the next test.
  QToolTip::hideText();
}

TEST(CaptionBar, WithoutTheMaximizeStyleTheButtonShowsDisabled) {
  // Only WS_MAXIMIZEBOX decides here: without it the button keeps its place, so ButtonCentre can
  // still aim at it, but a click does nothing.
  Frame frame(WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX);
  frame.bar->Attach(0);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QTest::mouseClick(frame.bar, Qt::LeftButton, Qt::NoModifier,
                    frame.bar->ButtonCentre(CaptionButtonManager::kMaximize));
  EXPECT_FALSE(frame.isMaximized());
  EXPECT_TRUE(MatchesGolden(frame.bar->grab().toImage(), TestDataPath("caption_bar_no_maximize.png"), {24, 40}));
}

TEST(CaptionBar, AFrameWithoutCaptionIsRefused) {
  // This style has neither WS_BORDER nor WS_DLGFRAME. Attach answers -4, and AddButton on the bar
  // left unattached answers -11.
  Frame frame(WS_SYSMENU);
  EXPECT_EQ(frame.bar->Attach(0), -4);
  EXPECT_EQ(frame.bar->AddButton(nullptr, 300, 0, false), -11);
}

}  // namespace
