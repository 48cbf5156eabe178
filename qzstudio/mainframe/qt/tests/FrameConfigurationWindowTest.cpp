// The project configuration sheet opened from the Project menu in a real window over
// the frame: on its pin page a tag name typed and applied goes to the pin the editor
// shows, which is the pin whose row was clicked last, and after OK the project holds
// those pins and Save Workspace writes them into the project configuration file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commons/archive/ArchivePlus.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationPage.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/tests/PageControls.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"

namespace {

using platform::testing::ClickControl;

constexpr int32_t kIo1 = 2;  // the pin the page shows first
constexpr int32_t kIo3 = 4;  // three rows below it

class FrameConfigurationWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  FrameConfigurationWindowTest() {
    EXPECT_TRUE(initialised_);
    // The program registers the dialogs before its frame starts; registered here, the
    // Configuration command is offered at once, not from the frame's next tick.
    RegisterConfigurationDialogs();
    frame_->UpdateCommandStates();
  }

  // Project > Configuration clicked; `user` plays the person on the sheet in its
  // window, then OK is clicked where it is.
  void EditConfiguration(const std::function<void(DPagedConfiguration&)>& user) {
    bool played = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* sheet = dynamic_cast<DPagedConfiguration*>(QApplication::activeModalWidget());
      if (played || sheet == nullptr || !sheet->isActiveWindow()) return;
      played = true;
      user(*sheet);
      EXPECT_TRUE(ClickControl(sheet->GetControl(kIdSheetOk)));
    });
    watch.start(50);
    QMenu* menu = OpenMenu("&Project");
    ASSERT_NE(menu, nullptr);
    Choose(*menu, "Configuration");
    EXPECT_TRUE(played);
  }
  // The pins of the project configuration file beside the workspace file, read over
  // the board's pins into `pins`.
  static void ReadSavedPins(const std::string& workspace, PinPropertiesList& pins) {
    AliasVariableList variables;
    WatchManager watches;
    ArchivePlus tree;
    ConfigurationArchive archive(tree);
    ProjectConfiguration project{variables, watches, pins, archive,
                                 [](PinPropertiesList& board) { TargetBoard_BuildPinTable(board); }};
    std::filesystem::path path(workspace);
    path.replace_extension("pcf");
    EXPECT_EQ(ProjectConfigurationFile_Load(path.c_str(), project), 1);
  }
};

TEST_F(FrameConfigurationWindowTest, TheTagAppliedOnThePinPageGoesToThePinClickedAndIsSaved) {
  const std::string workspace = OpenSample("counter");
  ASSERT_FALSE(workspace.empty());
  EditConfiguration([](DPagedConfiguration& sheet) {
    auto* tabs = sheet.findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(ClickControl(tabs, tabs->tabRect(2).center()));
    GraphicalPinConfigurationPage& page = sheet.GetPinPage();
    ASSERT_TRUE(page.isVisible());
    auto& reference = *static_cast<QLineEdit*>(page.GetControl(kIdPinReference));
    QWidget* apply = page.GetControl(kIdPinApply);
    ASSERT_EQ(pagetest::Text(page, kIdPinName), "IO1");
    pagetest::TypeOver(reference, "pump2");
    ASSERT_TRUE(ClickControl(apply));
    pagetest::ClickPinRow(page, kIo3);
    EXPECT_EQ(pagetest::Text(page, kIdPinName), "IO3");
    EXPECT_EQ(reference.text().toStdString(), "IO3");
    ASSERT_TRUE(ClickControl(apply));
    EXPECT_EQ(pagetest::Tag(page.GetPinConfiguration(), kIo3), "IO3");  // nothing changed, nothing written
    pagetest::TypeOver(reference, "valve");
    ASSERT_TRUE(ClickControl(apply));
    const kQC_ListCtrl& list = page.List();
    EXPECT_EQ(list.GetCellText(list.FindRowByData(kIo1), 2), "pump2");
    EXPECT_EQ(list.GetCellText(list.FindRowByData(kIo3), 2), "valve");
  });
  EXPECT_EQ(pagetest::Tag(GetPinConfiguration(), kIo1), "pump2");
  EXPECT_EQ(pagetest::Tag(GetPinConfiguration(), kIo3), "valve");

  QMenu* file = OpenMenu("&File");
  ASSERT_NE(file, nullptr);
  Choose(*file, "Save Workspace");
  PinPropertiesList saved;
  ReadSavedPins(workspace, saved);
  EXPECT_EQ(pagetest::Tag(saved, kIo1), "pump2");
  EXPECT_EQ(pagetest::Tag(saved, kIo3), "valve");
  EXPECT_EQ(shown_, std::vector<std::string>{});
}

}  // namespace
