// The build's results box in a real window: F5 on a workspace whose build fails (the
// counter sample without its preset literal) shows "Compiling results..."; the box
// closed by its Close button, by Escape typed into it or by the window manager's close
// request (its title bar's close button) is gone, and the next failed build shows its
// box again. F10 whose build fails leaves the commands as they were before it: Build >
// Compile offered and F5 building.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/SampleSheets.h"
#include "platform/qt/tests/WindowManagerWindow.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DCompiling.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "xchgqueue/xchgqueue.h"

namespace {

// The sample without its part of that reference and the wires to and from it.
SampleSheet Without(SampleSheet sample, const std::string& reference) {
  const auto part = std::find_if(sample.parts.begin(), sample.parts.end(),
                                 [&reference](const SamplePart& p) { return p.reference == reference; });
  const int gone = static_cast<int>(part - sample.parts.begin());
  sample.parts.erase(part);
  std::erase_if(sample.wires, [gone](const SampleWire& w) { return w.from == gone || w.to == gone; });
  for (SampleWire& wire : sample.wires) {
    if (wire.from > gone) --wire.from;
    if (wire.to > gone) --wire.to;
  }
  return sample;
}

class FrameCompilingWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialised_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    const std::string workspace = CopySample("counter");
    const std::string sheet = workspace.substr(0, workspace.size() - 4) + ".dfb";
    ASSERT_TRUE(SampleSheets::Write(Without(*SampleSheets::Find("counter"), "3"), *GetSymbolLibrary(), sheet));
    ASSERT_TRUE(frame_->OpenWorkspace(workspace));
  }
  void TearDown() override { ForgetTheResults(); }

  // The exchange's progress record emptied: a results record is a later build's.
  static void ForgetTheResults() {
    tagCOMPILINGPROGRESSION record{};
    DLL_Exchange_SetCompilingProgression(&record);
  }
  // The key (F5 unless told) typed into the frame; the box shown once the build has
  // ended with errors and the frame's tick has given it the results, or null when none
  // shows.
  DCompiling* BoxOfAFailedBuild(Qt::Key key = Qt::Key_F5) {
    ForgetTheResults();
    ActivateFrame();
    QTest::keyClick(frame_->windowHandle(), key);
    DCompiling* box = nullptr;
    const bool shown = qztest::PumpFor(60000, [&] {
      tagCOMPILINGPROGRESSION record{};
      box = dynamic_cast<DCompiling*>(frame_->Process().GetCompilingDialog());
      return !RunningProcessMask_AnyOf(RUNNING_BUILD) && DLL_Exchange_GetCompilingProgression(&record) == 1 &&
             record.flags == 0xE6 && box != nullptr && box->isVisible() &&
             box->Texts().caption == "Compiling results...";
    });
    return shown ? box : nullptr;
  }

  // A click on the box's Close button, where it is drawn.
  static void ClickClose(DCompiling& box) {
    auto* button = qobject_cast<QPushButton*>(box.GetControl(DCompiling::kIdButton));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->text().toStdString(), "Close");
    const QPoint at = button->mapTo(&box, button->rect().center());
    ASSERT_EQ(box.childAt(at), button);
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton, {}, at);
  }

  // The IDE's dialogs, as the program registers them.
  const bool registered_ = (RegisterConfigurationDialogs(), true);
};

// Each way of closing the box, then F5 again: the box of that build shows.
TEST_F(FrameCompilingWindowTest, EveryFailedBuildShowsItsBoxHoweverTheLastOneWasClosed) {
  const struct {
    const char* way;
    std::function<void(DCompiling&)> close;
  } ways[] = {
      {"its Close button", [](DCompiling& box) { ClickClose(box); }},
      {"Escape",
       [](DCompiling& box) {
         box.activateWindow();
         ASSERT_TRUE(qztest::PumpUntilActive(box));
         QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
       }},
      {"the window manager's close request",
       [](DCompiling& box) { ASSERT_TRUE(platform::testing::CloseAsItsCloseButton(box)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    QPointer<DCompiling> box = BoxOfAFailedBuild();
    ASSERT_FALSE(box.isNull()) << "F5 after the box was closed by the way before";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    way.close(*box);
    EXPECT_TRUE(qztest::PumpUntil([&box] { return box.isNull(); }));
    EXPECT_EQ(frame_->Process().GetCompilingDialog(), nullptr);
  }
  EXPECT_NE(BoxOfAFailedBuild(), nullptr) << "F5 after the box was closed by " << ways[std::size(ways) - 1].way;
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// Disconnected, F10 prepares the connection and builds first; its build fails and its
// box is closed with its Close button. Nothing of the connection is left: Build >
// Compile is offered in its menu, Online > Disconnect is not, and F5 builds again.
TEST_F(FrameCompilingWindowTest, AFailedF10LeavesCompileOfferedAndF5Builds) {
  QPointer<DCompiling> box = BoxOfAFailedBuild(Qt::Key_F10);
  ASSERT_FALSE(box.isNull()) << "F10";
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
  ClickClose(*box);
  ASSERT_TRUE(qztest::PumpUntil([&box] { return box.isNull(); }));
  EXPECT_TRUE(qztest::PumpUntil([] { return !RunningProcessMask_Any(); })) << RunningProcessMask_Get();
  QAction* compile = frame_->FindAction(kCmdCompile);
  EXPECT_TRUE(qztest::PumpUntil([compile] { return compile->isEnabled(); }));
  QMenu* build = OpenMenu("&Build");
  ASSERT_NE(build, nullptr);
  EXPECT_TRUE(build->actions().contains(compile) && compile->isEnabled());
  build->close();
  EXPECT_FALSE(frame_->FindAction(kCmdDisconnect)->isEnabled());
  EXPECT_NE(BoxOfAFailedBuild(), nullptr) << "F5";
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

}  // namespace
