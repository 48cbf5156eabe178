/*
 * Checks balloon message windows against a clock that moves only when a test advances it, so
 * lifetimes are exact and nothing has to sleep. Windows are found through Qt's list of top-level
 * widgets, and each test calls Tick itself after moving the clock.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <thread>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/SteadyClock.h"
#include "qzstudio/controls/qt/CBalloonMsgWnd.h"

namespace {

using platform::MessageIcon;

// Closed windows that still await deletion are skipped because they are no longer visible.
std::vector<CBalloonMsgWnd*> OpenMessages() {
  std::vector<CBalloonMsgWnd*> open;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* message = dynamic_cast<CBalloonMsgWnd*>(widget);
    if (message != nullptr && message->isVisible()) open.push_back(message);
  }
  return open;
}

// Runs pending deleteLater requests at once, without waiting for an event loop.
void DeleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class BalloonMessageWindowTest : public ::testing::Test {
 protected:
  BalloonMessageWindowTest() { CBalloonMsgWnd::SetClock(clock_); }
  ~BalloonMessageWindowTest() override {
    for (CBalloonMsgWnd* open : OpenMessages()) delete open;
    // The clock is shared by all message windows, so it has to be replaced before clock_ is
    // destroyed.
    CBalloonMsgWnd::SetClock(platform::SystemSteadyClock());
    SetBalloonMessagesEnabled(true);
  }

  platform::ManualSteadyClock clock_;
};

TEST_F(BalloonMessageWindowTest, TwoCallsGiveTwoWindowsEachClosingAfter4000Ms) {
  const QPoint anchor(300, 200);
  ShowBalloonMessage("Link", "Controller stopped", &anchor, 1);
  clock_.Advance(std::chrono::milliseconds(1000));
  ShowBalloonMessage("", "Second", nullptr, 3);
  std::vector<CBalloonMsgWnd*> open = OpenMessages();
  ASSERT_EQ(open.size(), 2u);
  // Qt's list has no promised order, so the text tells the windows apart.
  CBalloonMsgWnd* first = open[0]->Message().Text() == "Controller stopped" ? open[0] : open[1];
  CBalloonMsgWnd* second = first == open[0] ? open[1] : open[0];
  EXPECT_EQ(first->geometry().topLeft(), anchor);
  EXPECT_EQ(first->Message().Title(), "Link");
  EXPECT_EQ(second->Message().Icon(), MessageIcon::Error);

  // The first window is now 3999 ms old and the second 2999; one more millisecond closes only the
  // first, and another 1000 bring the second to 4000.
  clock_.Advance(std::chrono::milliseconds(2999));
  for (CBalloonMsgWnd* window : open) window->Tick();
  EXPECT_EQ(OpenMessages().size(), 2u);
  clock_.Advance(std::chrono::milliseconds(1));
  for (CBalloonMsgWnd* window : open) window->Tick();
  ASSERT_EQ(OpenMessages().size(), 1u);
  EXPECT_EQ(OpenMessages()[0], second);
  DeleteClosed();
  clock_.Advance(std::chrono::milliseconds(1000));
  second->Tick();
  EXPECT_TRUE(OpenMessages().empty());
  DeleteClosed();
}

TEST_F(BalloonMessageWindowTest, ACallFromAnotherThreadShowsOnTheUiThreadWithoutWaiting) {
  std::thread caller([] { ShowBalloonMessage("Worker", "Done", nullptr, 2); });
  // The join finishes before this thread handles any events, so a call that waited for the window
  // would hang here.
  caller.join();
  EXPECT_TRUE(QTest::qWaitFor([] { return OpenMessages().size() == 1; }, 30000));
  EXPECT_EQ(OpenMessages()[0]->Message().Icon(), MessageIcon::Warning);
}

TEST_F(BalloonMessageWindowTest, SwitchedOffAMessageBoxShowsTheTextAlone) {
  struct Box {
    std::string text;
    MessageIcon icon;
  };
  std::vector<Box> boxes;
  const platform::MessageHandler previous = platform::SetMessageHandler(
      [&boxes](const std::string&, const std::string& text, platform::MessageButtons, MessageIcon icon) {
        boxes.push_back(Box{text, icon});
        return 1;
      });
  SetBalloonMessagesEnabled(false);
  QWidget field;
  field.show();
  ShowBalloonMessage("", "Out of range", nullptr, 2);
  ShowBalloonMessageAtWnd("Limit", "Out of range", &field, 0);
  ShowBalloonMessageAtWindow("Limit", "Bad", nullptr, 3);
  // Restored before the checks, because a failing ASSERT returns early and the handler refers to
  // the local boxes.
  platform::SetMessageHandler(previous);
  EXPECT_TRUE(OpenMessages().empty());
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Out of range");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
  // A title is put above the text with a blank line between; the first box had none and shows only
  // its text.
  EXPECT_EQ(boxes[1].text, "Limit\n\nOut of range");
  EXPECT_EQ(boxes[1].icon, MessageIcon::Warning);
  EXPECT_EQ(boxes[2].icon, MessageIcon::Error);
}

}  // namespace
