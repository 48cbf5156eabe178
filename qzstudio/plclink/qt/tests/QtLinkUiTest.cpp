// The link's dialogs as windows: calls from a worker reach the widgets only on the UI
// thread, and the retry dialog that the link opens when the controller stops
// answering on the 'F' pseudo-terminal: ReTry goes on, Abort ends the read with the
// link's code.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "platform/qt/tests/QtTestSupport.h"
#include "plclink/LinkSettings.h"
#include "plcsim/LinkServer.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/qt/QtLinkUi.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/watches/PlcRequestLayer.h"

namespace {

using platform::testing::PumpUntil;

template <class Widget>
Widget* Control(QDialog* dialog, int id) {
  return dialog->findChild<Widget*>(QString::number(id));
}

TEST(QtLinkUiTest, CallsFromAWorkerShowOnTheUiThreadOnly) {
  QWidget owner;
  QtLinkUi ui(&owner);
  std::thread worker([&] {
    ui.ShowProgress(nullptr);
    ui.ProgressStatus("Downloading ...", "/projects/plant/Out/plant.hex", 40);
  });
  worker.join();
  EXPECT_EQ(ui.ProgressDialog(), nullptr) << "nothing is made on the worker";
  ASSERT_TRUE(PumpUntil([&] { return ui.ProgressDialog() != nullptr && ui.ProgressDialog()->isVisible(); }));
  QDialog* dialog = ui.ProgressDialog();
  EXPECT_EQ(dialog->thread(), QApplication::instance()->thread());
  EXPECT_EQ(dialog->windowTitle(), "Communicating with PLC");
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->parentWidget(), &owner);
  EXPECT_EQ(Control<QLabel>(dialog, QtLinkUi::kIdStatus)->text(), "Downloading ...");
  EXPECT_EQ(Control<QProgressBar>(dialog, QtLinkUi::kIdProgressBar)->value(), 40);
  const QString file = Control<QLabel>(dialog, QtLinkUi::kIdFileName)->text();
  EXPECT_TRUE(file.endsWith("plant.hex") || file.contains(QChar(0x2026))) << file.toStdString();

  // A null path keeps the file name; the calls keep their order.
  std::thread([&] {
    ui.ProgressStatus("Erasing ...", nullptr, 70);
    ui.ProgressStatus("Verifying ...", nullptr, 90);
  }).join();
  QApplication::processEvents();
  EXPECT_EQ(Control<QLabel>(dialog, QtLinkUi::kIdStatus)->text(), "Verifying ...");
  EXPECT_EQ(Control<QProgressBar>(dialog, QtLinkUi::kIdProgressBar)->value(), 90);
  EXPECT_EQ(Control<QLabel>(dialog, QtLinkUi::kIdFileName)->text(), file);

  std::thread([&] { ui.CloseProgress(); }).join();
  EXPECT_NE(ui.ProgressDialog(), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return ui.ProgressDialog() == nullptr; }));
  // A status for a closed dialog changes nothing.
  ui.ProgressStatus("late", nullptr, 10);
  QApplication::processEvents();
  EXPECT_EQ(ui.ProgressDialog(), nullptr);
}

TEST(QtLinkUiTest, MadeItIsTheLinksDialogsAndGoneItGivesThemBack) {
  plclink::LinkUi* before = plclink::InstallLinkUi(nullptr);
  EXPECT_EQ(before, nullptr);
  {
    QWidget owner;
    QtLinkUi ui(&owner);
    EXPECT_EQ(plclink::InstallLinkUi(&ui), &ui);
  }
  EXPECT_EQ(plclink::InstallLinkUi(nullptr), nullptr);
}

// The controller on the pseudo-terminal, its replies dropped: the fourth failing read
// opens the retry dialog with its countdown.
class RetryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PLCControl_Connect(), 0); }

  // One read of command 13 on a worker, as the live-control thread makes it; its result.
  int ReadOnWorker() {
    std::atomic<int> result{-1};
    std::thread worker([&] {
      uint8_t block[8] = {};
      tagPLCLINK request = MakePlcRequest(13);
      request.area = 0;
      request.count = 1;
      request.buffer = block;
      request.bufferSize = sizeof block;
      result = GetPlcRequestLayer().Control(request, nullptr, nullptr);
    });
    while (result.load() == -1) QApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    return result.load();
  }

  void DropReplies(bool drop) {
    plcsim::LinkServerOptions options;
    if (drop) options.fromBoard.loss = 1.0;
    connection.server.SetOptions(options);
  }

  // Failing reads until the retry dialog shows.
  QDialog* FailUntilRetryShows() {
    for (int read = 0; read < 4; ++read) EXPECT_NE(ReadOnWorker(), 0);
    PumpUntil([&] { return ui.RetryDialog() != nullptr && ui.RetryDialog()->isVisible(); });
    return ui.RetryDialog();
  }

  PlcsimConnection connection{'F'};
  QWidget owner;
  QtLinkUi ui{&owner};
};

TEST_F(RetryDialogTest, ReTryGoesOnAndAbortEndsWithTheLinksCode) {
  ASSERT_EQ(ReadOnWorker(), 0);
  DropReplies(true);
  QDialog* retry = FailUntilRetryShows();
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->windowTitle(), "Communication");
  EXPECT_EQ(Control<QLabel>(retry, QtLinkUi::kIdRetryMessage)->text(), "PLC doesn't responds ... ");
  // The countdown arrives in a call of its own after the dialog shows; it starts at 15
  // and may have ticked once before it is seen.
  auto* countdownLabel = Control<QLabel>(retry, QtLinkUi::kIdCountdown);
  ASSERT_TRUE(PumpUntil([&] { return !countdownLabel->text().isEmpty(); }));
  const QString countdown = countdownLabel->text();
  EXPECT_TRUE(countdown == "Automatic retry in 15 seconds ..." || countdown == "Automatic retry in 14 seconds ...")
      << countdown.toStdString();

  // ReTry: the next read closes the dialog and reconnects; with the controller
  // answering again, reading goes on.
  QTest::mouseClick(Control<QPushButton>(retry, QtLinkUi::kIdRetry), Qt::LeftButton);
  DropReplies(false);
  ReadOnWorker();
  EXPECT_TRUE(PumpUntil([&] { return ui.RetryDialog() == nullptr; }));
  int result = -1;
  for (int read = 0; read < 5 && result != 0; ++read) result = ReadOnWorker();
  EXPECT_EQ(result, 0);

  // Abort: the next failing read ends with the user break and closes the dialog.
  DropReplies(true);
  retry = FailUntilRetryShows();
  ASSERT_NE(retry, nullptr);
  QTest::mouseClick(Control<QPushButton>(retry, QtLinkUi::kIdRetryAbort), Qt::LeftButton);
  EXPECT_EQ(ReadOnWorker(), codes::kUserBreak);
  EXPECT_TRUE(PumpUntil([&] { return ui.RetryDialog() == nullptr; }));
  DropReplies(false);
}

}  // namespace
