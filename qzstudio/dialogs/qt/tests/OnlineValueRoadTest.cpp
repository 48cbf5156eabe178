// The value dialog on the whole road: its requests go through the live-control
// thread and the controller link to the simulated controller, and the replies come
// back through the dispatcher to the dialog's window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <memory>

#include "commons/os/dispatcher.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/dialogs/qt/DChangeOnTheFlyValue.h"
#include "qzstudio/dialogs/qt/tests/DialogTestSupport.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"

namespace {

constexpr uint16_t kWord = 1500;

// Pumps the user-interface events until `done`, or the hang limit.
template <class Done>
bool PumpUntil(Done done) {
  return WaitFor(done, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
}

TEST(OnlineValueRoad, WritesAWordOfTheSimulatedControllerAndReadsItBack) {
  PlcsimConnection connection('G');
  RecordingFrame frame;
  SetMainFrame(&frame);
  GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, nullptr, 20);
  int running = 1;
  StartLiveControlThread(running);
  ASSERT_EQ(running, 0);
  GetPLCStatus().connectionInProgress = 1;
  LiveControl_Push(REQ_LIVECONTROLMSG_PLC_CONNECT, SUBSCRIBER_MAINFRAME);
  ASSERT_TRUE(WaitFor([] { return GetPLCStatus().IsOnline() != 0; }));
  GetPLCStatus().connectionInProgress = 0;
  connection.SetWord(kWord, 77);
  {
    DChangeOnTheFlyValue dialog(nullptr);
    dialog.SetWordNumber(kWord);
    dialog.show();
    const auto exitEnabled = [&] { return dialog.GetControl(DChangeOnTheFlyValue::kIdExit)->isEnabled(); };
    const auto value = [&] {
      std::string text;
      dialog.GetControlText(DChangeOnTheFlyValue::kIdValue, text);
      return text;
    };
    ASSERT_TRUE(PumpUntil([&] { return exitEnabled() && value() == "77"; })) << value();
    dialogstest::Type(dialog, DChangeOnTheFlyValue::kIdValue, "1234");
    dialogstest::Click(dialog, DChangeOnTheFlyValue::kIdApply);
    ASSERT_TRUE(PumpUntil([&] {
      return connection.server.WithDevice([&](plcsim::LinkDevice&) { return connection.sim.Bios().Word(kWord); }) ==
             1234;
    }));
    dialogstest::Type(dialog, DChangeOnTheFlyValue::kIdValue, "0");
    // The write's reply asks for the value again, and the read shows what the controller holds.
    EXPECT_TRUE(PumpUntil([&] { return exitEnabled() && value() == "1234"; })) << value();
    dialog.accept();
  }
  StopLiveControlThread();
  RunningProcessMask_Remove(RUNNING_LIVECONTROL);
  SetMainFrame(nullptr);
}

}  // namespace
