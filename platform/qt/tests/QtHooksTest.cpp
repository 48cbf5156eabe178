/*
 * Checks the Qt side of the platform's hooks: posted messages, message boxes, the clipboard, calls
 * handed to the UI thread, the wait for events and the choice of fonts. The tests run on the UI
 * thread, so where a worker needs that thread they handle events with PumpUntil until its future
 * is ready; asking for the result first would block the very thread the worker waits for. A
 * message box holds up its caller until it is answered, so a timer that answers it is started
 * beforehand. Message handlers and the events hook are global, and a test that installs one clears
 * it at its end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/UiEvents.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtUiEvents.h"
#include "platform/qt/QtUiThread.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "platform/qt/tests/QtTestSupport.h"

namespace platform {
namespace {

using testing::PumpUntil;

using RecordingReceiver = testing::PostedMessageRecorder;

TEST(QtMessageSink, PostsFromSeveralThreadsArriveInOrderOnTheUiThread) {
  RecordingReceiver receiver;
  QtMessageSink sink(&receiver);
  constexpr int kThreads = 4;
  constexpr int kPosts = 500;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&sink, t] {
      // Each thread has its own message number and counts its posts in wParam, so the order can be
      // checked per thread. How the threads mix is left open.
      for (int i = 0; i < kPosts; ++i) sink.Post(0x8B0 + t, static_cast<uintptr_t>(i), -t);
    });
  }
  for (std::thread& w : workers) w.join();
  // Joining the workers shows only that everything was posted. The 2000 messages reach the
  // receiver while this thread handles events.
  ASSERT_TRUE(PumpUntil([&] { return receiver.received.size() == kThreads * kPosts; }));
  EXPECT_TRUE(receiver.allOnUiThread);
  std::map<uint32_t, uintptr_t> next;
  for (const PostedMessage& m : receiver.received) {
    // A number not seen before starts at 0 in the map, which is the first wParam each thread
    // posts.
    EXPECT_EQ(m.wParam, next[m.message]++) << m.message;
    EXPECT_EQ(m.lParam, -static_cast<intptr_t>(m.message - 0x8B0));
  }
}

TEST(QtMessageSink, PostsAfterTheReceiverIsGoneAreDropped) {
  auto* receiver = new RecordingReceiver;
  QtMessageSink sink(receiver);
  delete receiver;
  // The sink outlives its receiver here. The test passes if neither the post nor the events
  // handled after it touch the deleted widget.
  sink.Post(1, 2, 3);
  QCoreApplication::processEvents();
}

// Clicks the button with that text on the next modal message box.
void AnswerNextBox(const QString& buttonText, QString* seenText, bool* parentedOnDialog, QString* seenTitle = nullptr) {
  // The box does not exist yet, so a timer looks for it from within the event loop the box runs.
  // The timer is on the heap because it outlives this call, and the caller's variables must live
  // until the box is answered.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, buttonText, seenText, parentedOnDialog, seenTitle] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    *seenText = box->text();
    if (seenTitle != nullptr) *seenTitle = box->windowTitle();
    *parentedOnDialog = box->parentWidget() != nullptr;
    for (QAbstractButton* button : box->buttons()) {
      // text() returns a copy, so taking out the mark of the mnemonic leaves the button as it was.
      if (button->text().remove('&') == buttonText) button->click();
    }
    // The timer is still sending its signal at this point, so its deletion has to wait for the
    // event loop.
    poll->deleteLater();
  });
  poll->start(10);
}

TEST(QtMessageBox, BoxRaisedOnAWorkerGetsTheAnswer) {
  QWidget mainWindow;
  InstallQtMessageHandler(&mainWindow);
  QString seen;
  bool parented = false;
  AnswerNextBox("No", &seen, &parented);
  auto answer = std::async(std::launch::async, [] {
    return ShowMessage("qzstudio", "Overwrite \xE9t\xE9?", MessageButtons::YesNo, MessageIcon::Question);
  });
  ASSERT_TRUE(PumpUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(answer.get(), kAnswerNo);
  // The worker passed the bytes \xE9 of the code page; the box must show them as the letter
  // U+00E9.
  EXPECT_EQ(seen, QString::fromUtf8("Overwrite \u00E9t\u00E9?"));
  EXPECT_TRUE(parented);
  SetMessageHandler({});
}

TEST(QtMessageBox, OnTheUiThreadTheBoxRunsAtOnce) {
  InstallQtMessageHandler(nullptr);
  QString seen;
  // Starts as true, so that the false expected below can only come from the box that was seen.
  bool parented = true;
  AnswerNextBox("Cancel", &seen, &parented);
  EXPECT_EQ(ShowMessage("t", "x", MessageButtons::RetryCancel), kAnswerCancel);
  EXPECT_FALSE(parented);
  SetMessageHandler({});
}

// A box asked for without a title is named as the handler was told; one with a
// title keeps it.
TEST(QtMessageBox, ABoxWithoutATitleTakesTheHandlersCaption) {
  InstallQtMessageHandler(nullptr, "Tarvex");
  for (const auto& [title, shown] : {std::pair{"", "Tarvex"}, std::pair{"Debug", "Debug"}}) {
    QString seen, seenTitle;
    bool parented = true;
    AnswerNextBox("OK", &seen, &parented, &seenTitle);
    EXPECT_EQ(ShowMessage(title, "x"), kAnswerOk);
    EXPECT_EQ(seenTitle, shown);
  }
  SetMessageHandler({});
}

// Escape typed into a box (its focused button takes the key first) and the box's
// window closed as its close button closes it: boxes with Cancel answer Cancel, a box
// of OK alone answers OK, and a question of Yes and No stays on the screen, taking
// neither, until one of its buttons is clicked.
TEST(QtMessageBox, EscapeAndTheCloseButtonNeverAnswerAQuestionOfYesAndNo) {
  InstallQtMessageHandler(nullptr);
  using Gesture = void (*)(QMessageBox&);
  const Gesture escape = [](QMessageBox& box) {
    // The key goes to the focused widget, as a typed one would, and to the box itself when nothing
    // in it has the focus.
    QWidget* focus = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
  };
  const Gesture closeButton = [](QMessageBox& box) { box.windowHandle()->close(); };
  const struct {
    MessageButtons buttons;
    Gesture gesture;
    int answer;  // 0: the box stays
  } cases[] = {
      {MessageButtons::YesNo, escape, 0},
      {MessageButtons::YesNo, closeButton, 0},
      {MessageButtons::YesNoCancel, escape, kAnswerCancel},
      {MessageButtons::YesNoCancel, closeButton, kAnswerCancel},
      {MessageButtons::OkCancel, escape, kAnswerCancel},
      {MessageButtons::OkCancel, closeButton, kAnswerCancel},
      {MessageButtons::RetryCancel, escape, kAnswerCancel},
      {MessageButtons::Ok, escape, kAnswerOk},
  };
  for (const auto& c : cases) {
    const int row = static_cast<int>(&c - cases);
    bool stayed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The box may already be the active one before it is shown, and the close gesture needs its
      // native window, so the timer tries again until both are there.
      if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr) return;
      // Stopped before the gesture, as handling events below could otherwise run this slot a
      // second time.
      poll.stop();
      c.gesture(*box);
      QApplication::processEvents();
      // The box can still be asked after it has closed, since ShowMessage cannot return before
      // this slot does.
      stayed = box->isVisible();
      // A box that stayed would hold up ShowMessage for good. The click on Yes ends it, which is
      // why the rows with answer 0 expect kAnswerYes below.
      if (stayed) box->button(QMessageBox::Yes)->click();
    });
    poll.start(10);
    const int answer = ShowMessage("qzstudio", "Document x was touched but not saved,\nwould you save?", c.buttons);
    EXPECT_EQ(stayed, c.answer == 0) << row;
    EXPECT_EQ(answer, c.answer == 0 ? int{kAnswerYes} : c.answer) << row;
  }
  SetMessageHandler({});
}

TEST(QtClipboard, CodePageBytesSurviveFromAnyThread) {
  QtClipboard clipboard;
  // The text is a tab and all bytes from 0x20 to 0xFF, 225 in all, including those a code page may
  // leave without a character.
  std::string bytes = "\t";
  for (int c = 0x20; c <= 0xFF; ++c) bytes += static_cast<char>(c);
  auto worker = std::async(std::launch::async, [&] {
    if (!clipboard.Open()) return false;
    const bool set = clipboard.Empty() && clipboard.SetText(bytes);
    // Close comes first in the expression so that it runs even when setting the text has failed;
    // left open, the clipboard would refuse the Open below.
    return clipboard.Close() && set;
  });
  ASSERT_TRUE(PumpUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_TRUE(worker.get());
  EXPECT_FALSE(clipboard.GetText().has_value());  // not open
  ASSERT_TRUE(clipboard.Open());
  // A clipboard that is open cannot be opened again, and below, one that is closed cannot be
  // closed again.
  EXPECT_FALSE(clipboard.Open());
  EXPECT_EQ(clipboard.GetText(), bytes);
  EXPECT_TRUE(clipboard.Close());
  EXPECT_FALSE(clipboard.Close());
}

TEST(QtUiThread, WorkersRunOnTheUiThreadAndWaitForIt) {
  Qt::HANDLE ranOn = nullptr;
  auto worker = std::async(std::launch::async, [&ranOn] {
    int steps = 0;
    // The function writes to variables on the worker's stack, which works only because the call
    // waits until it has run.
    RunOnUiThread([&] {
      ranOn = QThread::currentThreadId();
      ++steps;
    });
    return steps;  // the call has finished when RunOnUiThread returns
  });
  ASSERT_TRUE(PumpUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(worker.get(), 1);
  EXPECT_EQ(ranOn, QThread::currentThreadId());
  bool direct = false;
  // No events are handled between this call and the check, so on the UI thread the function must
  // run at once; queued and waited for, it would never get its turn.
  RunOnUiThread([&direct] { direct = true; });
  EXPECT_TRUE(direct);
}

TEST(QtUiEvents, WaitingOnTheUiThreadDeliversPostedEvents) {
  InstallQtUiEventsHook();
  RecordingReceiver receiver;
  // The sink is a temporary and gone by the next line; the posted message must arrive without it.
  QtMessageSink(&receiver).Post(7, 8, 9);
  ProcessUiEvents();
  EXPECT_EQ(receiver.received.size(), 1u);
  // Off the UI thread the call has only to return, which the join waits for.
  std::thread([] { ProcessUiEvents(); }).join();
  SetProcessUiEventsHook({});
}

TEST(QtFont, StoredFacesDrawInDejaVuAtPixelHeights) {
  Font font;
  font.face = "Verdana";
  // A negative height gives the size of the letters in pixels, so -12 becomes a pixel size of 12,
  // unlike the positive cell height below.
  font.height = -12;
  QFont q = ToQFont(font);
  EXPECT_EQ(q.family(), "DejaVu Sans");
  EXPECT_EQ(QFontInfo(q).family(), "DejaVu Sans");
  EXPECT_EQ(q.pixelSize(), 12);
  font.face = "Courier";
  font.height = 16;  // a cell height: the line is 16 pixels high
  q = ToQFont(font);
  EXPECT_EQ(q.family(), "DejaVu Sans Mono");
  EXPECT_NEAR(QFontMetricsF(q).height(), 16.0, 1.5);
  // Height 0 leaves the choice to the conversion, which takes 13 pixels. Sizes beyond the limit
  // are held at 4096.
  font.height = 0;
  EXPECT_EQ(ToQFont(font).pixelSize(), 13);
  font.height = -100000;
  EXPECT_EQ(ToQFont(font).pixelSize(), 4096);
}

}  // namespace
}  // namespace platform
