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
#include "qzstudio/dialogs/qt/DChangeOnTheFlyValue.h"
#include "qzstudio/dialogs/qt/tests/DialogTestSupport.h"
#include "qzstudio/dialogs/qt/tests/LiveControlRoad.h"

namespace {

constexpr uint16_t kWord = 1500;

// Pumps the user-interface events until `done`, or the hang limit.
template <class Done>
bool PumpUntil(Done done) {
  return WaitFor(done, [] { QApplication::processEvents(QEventLoop::AllEvents, 10); });
}

TEST(OnlineValueRoad, WritesAWordOfTheSimulatedControllerAndReadsItBack) {
  LiveControlRoad road;
  ASSERT_TRUE(road.IsOnline());
  PlcsimConnection& connection = road.connection;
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
}

}  // namespace
