// The project configuration sheet in a real window (a virtual X server), open on its
// variables: 30 rows with their colours, locked and pin rows, addresses valid and not;
// and open on its pins: the board's picture with the pin labels, in learning mode
// with the mouse on a pad.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <string>

#include "platform/Format.h"
#include "platform/qt/tests/ImageCompare.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationPage.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"

namespace {

std::string Golden(const char* name) { return std::string(std::getenv("QZ_TEST_DATA")) + "/" + name; }

// The window as the screen shows it.
QImage Shown(const QWidget& window) {
  const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
  return QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

void AddVariables(AliasVariableList& list) {
  for (int i = 0; i < 30; ++i) {
    AliasVariable v;
    v.tagName = platform::Format("Var_%d", i).c_str();
    v.ordinal = i + 1;
    v.dataType = 1;
    v.flags = 0x100F2000;
    v.description = platform::Format("comment %d", i).c_str();
    if (i % 5 == 1) v.address = platform::Format("%%MW%d", 1000 + i).c_str();
    if (i == 3) v.address = "abc";
    if (i % 7 == 0) v.lockMask = 1;
    if (i == 2) {
      v.pinId = 4;
      v.flags = 0x210F3000;
    }
    list.AddItem(&v, 1);
  }
}

TEST(ConfigurationSheetWindow, VariablesWithTheirColoursAndLockedRows) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  SetUiLanguage(kUiLanguageEnglish);
  GetWorkspaceState().SetTargetName("Kestrel");
  DPagedConfiguration sheet(nullptr, 0, kPageVariables);
  TargetBoard_DefineWordTables(sheet.GetPLCWordTables());
  AddVariables(sheet.GetVariablesList());
  sheet.resize(900, 560);
  sheet.move(20, 20);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  VariableConfigGridControl& grid = sheet.GetVariablesPage().Grid();
  ASSERT_EQ(grid.GetRowCount(), 31);
  EXPECT_EQ(grid.GetItemBkColour(1, kVarColLock), kVarGridLockGreen);
  EXPECT_EQ(grid.GetItemBkColour(3, kVarColLock), kVarGridLockResource);
  EXPECT_EQ(grid.GetItemFgColour(4, kVarColAddress), kVarGridRed);

  QCoreApplication::processEvents();
  QTest::qWait(100);
  const QImage shown = Shown(sheet);
  EXPECT_TRUE(platform::testing::MatchesGolden(shown, Golden("configuration_variables.png"), {24, 40}));
  GetWorkspaceState().SetTargetName("");
  SetUiLanguage(kUiLanguageNone);
}

TEST(ConfigurationSheetWindow, PinsOnTheBoardWithTheLearnedPad) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  SetUiLanguage(kUiLanguageEnglish);
  GetWorkspaceState().SetTargetName("Kestrel");
  DPagedConfiguration sheet(nullptr, 0, kPagePins);
  PinPropertiesList& pins = sheet.GetPinConfiguration();
  ASSERT_NE(TargetBoard_BuildPinTable(pins), 0);
  pins.ApplyDefaultCoordinates();
  sheet.resize(900, 560);
  sheet.move(20, 20);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  GraphicalPinConfigurationPage& page = sheet.GetPinPage();
  page.SetLearningMode(1);
  page.UpdateLearningControls();
  GraphicalPinConfigurationViewer& viewer = page.Viewer();
  viewer.CentreOn(120, 150);
  viewer.viewport()->repaint();  // places the picture
  const PinCoordinate& pad = BuiltInPinCoordinates()[5];
  QTest::mouseMove(viewer.viewport(), QPoint(viewer.Origin().x + pad.x + 2, viewer.Origin().y + pad.y - 1));
  QTest::qWait(50);
  ASSERT_TRUE(viewer.Pad().found);
  EXPECT_EQ(viewer.Pad().centre, (platform::Point{pad.x, pad.y}));

  QTest::qWait(100);
  const QImage shown = Shown(sheet);
  EXPECT_TRUE(platform::testing::MatchesGolden(shown, Golden("configuration_pins.png"), {24, 40}));
  GetWorkspaceState().SetTargetName("");
  SetUiLanguage(kUiLanguageNone);
}

}  // namespace
