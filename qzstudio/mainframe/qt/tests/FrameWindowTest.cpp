// The main frame in a real window: a sample workspace opened, with the Watches pane
// a tab beside the WorkSpace pane and the Performance pane a tab beside the Library
// pane, as the default layout puts them; what the X server shows.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

class FrameWindowTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  // The sample copied into the private folder and opened.
  void OpenSample(const char* name) {
    const std::filesystem::path from = std::filesystem::path(QZ_DATA_DIR) / "samples" / name;
    const std::filesystem::path to = std::filesystem::path(folder_.path()) / name;
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(frame_->OpenWorkspace((to / (std::string(name) + ".qzw")).string()));
  }
  // The tabs of the tab bar that holds `tab`, in alphabetical order.
  QStringList TabsBeside(const QString& tab) const {
    for (const QTabBar* bar : frame_->findChildren<QTabBar*>()) {
      QStringList tabs;
      for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
      tabs.sort();
      if (tabs.contains(tab)) return tabs;
    }
    return {};
  }
  // What the screen shows of the frame, once the splash window has gone and the
  // frame's paints have reached the X server.
  QImage ScreenShot() {
    const auto framesAlone = [this] {
      for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != frame_ && window->isVisible()) return false;
      }
      return true;
    };
    EXPECT_TRUE(qztest::PumpUntil(framesAlone));
    QTest::qWait(300);
    const QRect frame = frame_->geometry();
    return frame_->screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(FrameWindowTest, ASampleOpensWithTheWatchAndPerformancePanesInTheirTabs) {
  ASSERT_EQ(created_, 0);
  ASSERT_TRUE(initialised_);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  OpenSample("counter");
  EXPECT_EQ(TabsBeside("Watches"), (QStringList{"Watches", "Workspace"}));
  EXPECT_EQ(TabsBeside("Performance Monitor"), (QStringList{"Library", "Performance Monitor"}));
  EXPECT_TRUE(MatchesGolden(ScreenShot(), TestDataPath("frame_counter_sample.png"), ImageTolerance{24, 4000}));
}

}  // namespace
