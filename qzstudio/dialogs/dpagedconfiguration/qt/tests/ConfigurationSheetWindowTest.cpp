// The project configuration sheet in a real window (a virtual X server), open on its
// variables: 30 rows with their colours, locked and pin rows, addresses valid and not;
// and open on its pins: the board's picture with the pin labels, in learning mode
// with the mouse on a pad; the pin the editor shows and Apply writes is the one the
// user moved to, by a click on its row, the arrow keys in the list or a click on the
// pin's marker or label in the picture, and leaving a pin edited without Apply asks
// once, in one message box answered with a click, whichever way the user moves: Cancel
// keeps the row and the edit, OK drops the edit and shows the chosen pin. A click in
// the picture beside every marker and label leaves nothing and asks nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>

#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationPage.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/tests/PageControls.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

std::string Golden(const char* name) { return std::string(std::getenv("QZ_TEST_DATA")) + "/" + name; }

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

  const QImage shown = platform::testing::ScreenOf(sheet);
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
  // The move as the window system hands it to the window, wherever its pointer is.
  const QPoint onPad(viewer.Origin().x + pad.x + 2, viewer.Origin().y + pad.y - 1);
  QTest::mouseMove(sheet.windowHandle(), viewer.viewport()->mapTo(&sheet, onPad));
  ASSERT_TRUE(QTest::qWaitFor([&viewer] { return viewer.Pad().found; }));
  EXPECT_EQ(viewer.Pad().centre, (platform::Point{pad.x, pad.y}));

  const QImage shown = platform::testing::ScreenOf(sheet);
  EXPECT_TRUE(platform::testing::MatchesGolden(shown, Golden("configuration_pins.png"), {24, 40}));
  GetWorkspaceState().SetTargetName("");
  SetUiLanguage(kUiLanguageNone);
}

// The board's pin page of the sheet as the dialog table opens it, in a real window,
// and what a user does there: clicks where a control is drawn, types into the focus.
class PinPageWindowTest : public ::testing::Test {
 protected:
  static constexpr int32_t kIo1 = 2;  // the pin shown first
  static constexpr int32_t kIo3 = 4;  // three rows below it, past IO2 and ISP

  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    SetUiLanguage(kUiLanguageEnglish);
    GetProjectArchive().Initialize();
    GetWorkspaceState().SetTargetName("Kestrel");
    RegisterProjectConfigurationDialogs();
    previousHandler = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          return answer;
        });
    request.pageCode = kPagePins;
    request.target = "Kestrel";
    ASSERT_NE(TargetBoard_BuildPinTable(request.pins), 0);
  }
  void TearDown() override {
    platform::SetMessageHandler(previousHandler);
    GetDialogTable().Unregister(kDialogProjectConfiguration);
    GetDialogTable().Unregister(kDialogVariableProperties);
    GetIDEConfiguration().ideOptions.active_target = "";
    GetWorkspaceState().SetTargetName("");
    GetProjectArchive().Release();
    SetUiLanguage(kUiLanguageNone);
  }

  // The sheet shown on its pins, the user's `script` played on its page; the sheet's result.
  int Run(const std::function<void(DPagedConfiguration&, GraphicalPinConfigurationPage&)>& script) {
    ScopedModalScript modal([&](QDialog& dialog) {
      auto& sheet = static_cast<DPagedConfiguration&>(dialog);
      sheet.move(20, 20);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
      sheet.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
      script(sheet, sheet.GetPinPage());
    });
    return GetDialogTable().Run(kDialogProjectConfiguration, nullptr, request);
  }
  // What of a pin a click in the board picture lands on.
  enum class PinSpot { kMarker, kLabel };
  // A click on the pin's marker, or on its label: the label of a pin on the board's
  // left ends 10 pixels left of the pin, and 6 pixels further in is on the label and
  // beside the marker.
  static void ClickPicture(GraphicalPinConfigurationPage& page, int32_t id, PinSpot spot = PinSpot::kMarker) {
    GraphicalPinConfigurationViewer& viewer = page.Viewer();
    PinPropertiesList& pins = page.GetPinConfiguration();
    const PinPropertiesItem* pin = pins.GetPinById(id);
    int32_t x = pin->x;
    if (spot == PinSpot::kLabel) {
      ASSERT_EQ(pin->tableLetter, 'L') << id;
      x -= 16;
      ASSERT_EQ(pins.TrackPinAtPoint(nullptr, x, pin->y), nullptr) << id;
    }
    const QPoint at(viewer.Origin().x + x, viewer.Origin().y + pin->y);
    ASSERT_TRUE(viewer.viewport()->rect().contains(at)) << id;
    ASSERT_TRUE(platform::testing::ClickControl(viewer.viewport(), at)) << id;
  }
  // Keys pressed as the window system hands them to the sheet's focus.
  static void Press(QWidget& sheet, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(sheet.windowHandle(), key);
  }
  // The tag name typed over the one the editor shows.
  static void TypeTag(GraphicalPinConfigurationPage& page, const char* tag) {
    pagetest::TypeOver(*static_cast<QLineEdit*>(page.GetControl(kIdPinReference)), tag);
  }
  static void TypeTagAndApply(GraphicalPinConfigurationPage& page, const char* tag) {
    TypeTag(page, tag);
    ASSERT_TRUE(platform::testing::ClickControl(page.GetControl(kIdPinApply)));
  }
  static int32_t SelectedPin(GraphicalPinConfigurationPage& page) {
    return page.List().GetRowData(page.List().GetSelectedRow());
  }
  // From now on the page's questions show in message boxes as the program shows them,
  // each answered, once the screen shows it, by a click on its button of `answer`: its
  // text goes to `boxes`, and `mostOpen` keeps the most boxes seen open at once.
  void AnswerBoxesWithClicks() {
    platform::InstallQtMessageHandler(nullptr);
    QObject::connect(&boxWatch, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed()) return;
      const QWidgetList windows = QApplication::topLevelWidgets();
      const auto open = std::count_if(windows.begin(), windows.end(), [](const QWidget* window) {
        return qobject_cast<const QMessageBox*>(window) != nullptr && window->isVisible();
      });
      mostOpen = std::max(mostOpen, static_cast<int>(open));
      boxes.push_back(box->text().toStdString());
      EXPECT_TRUE(platform::testing::ClickControl(
          box->button(answer == platform::kAnswerOk ? QMessageBox::Ok : QMessageBox::Cancel)));
    });
    boxWatch.start(20);
  }

  ProjectConfigurationRequest request;
  std::vector<std::string> boxes;
  int answer = platform::kAnswerOk;
  platform::MessageHandler previousHandler;
  QTimer boxWatch;
  int mostOpen = 0;
};

TEST_F(PinPageWindowTest, TheEditorAndApplyFollowThePinTheUserMovesTo) {
  const struct {
    const char* road;
    std::function<void(DPagedConfiguration&, GraphicalPinConfigurationPage&)> toIo3;
  } roads[] = {
      {"a click on its name", [](auto&, auto& page) { pagetest::ClickPinRow(page, kIo3); }},
      {"a click on its description", [](auto&, auto& page) { pagetest::ClickPinRow(page, kIo3, 6); }},
      {"the Down key in the list",
       [](auto& sheet, auto& page) {
         pagetest::ClickPinRow(page, kIo1);
         Press(sheet, Qt::Key_Down, 3);
       }},
      {"a click on it in the picture", [](auto&, auto& page) { ClickPicture(page, kIo3); }},
      {"a click on its label in the picture", [](auto&, auto& page) { ClickPicture(page, kIo3, PinSpot::kLabel); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    request.pins.GetPinById(kIo1)->tagName = "IO1";
    request.pins.GetPinById(kIo3)->tagName = "IO3";
    const int result = Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
      TypeTagAndApply(page, "pump2");
      ASSERT_EQ(pagetest::Tag(page.GetPinConfiguration(), kIo1), "pump2");
      road.toIo3(sheet, page);
      QApplication::processEvents();
      EXPECT_EQ(SelectedPin(page), kIo3);
      EXPECT_EQ(pagetest::Text(page, kIdPinName), "IO3");
      EXPECT_EQ(pagetest::Text(page, kIdPinReference), "IO3");
      // Apply with nothing changed leaves IO3 as it was.
      ASSERT_TRUE(platform::testing::ClickControl(page.GetControl(kIdPinApply)));
      EXPECT_EQ(pagetest::Tag(page.GetPinConfiguration(), kIo3), "IO3");
      TypeTagAndApply(page, "valve");
      EXPECT_EQ(page.List().GetCellText(page.List().FindRowByData(kIo1), 2), "pump2");
      EXPECT_EQ(page.List().GetCellText(page.List().FindRowByData(kIo3), 2), "valve");
      ASSERT_TRUE(platform::testing::ClickControl(sheet.GetControl(kIdSheetOk)));
    });
    EXPECT_EQ(result, kIdSheetOk);
    EXPECT_EQ(pagetest::Tag(request.pins, kIo1), "pump2");
    EXPECT_EQ(pagetest::Tag(request.pins, kIo3), "valve");
  }
}

TEST_F(PinPageWindowTest, LeavingAnEditedPinAsksOnceAndCancelKeepsItsRowAndEdits) {
  constexpr int32_t kIo2 = 3;
  const struct {
    const char* road;
    std::function<void(DPagedConfiguration&, GraphicalPinConfigurationPage&)> toIo2;
  } roads[] = {
      {"a click on its name",
       [](auto&, auto& page) { pagetest::ClickPinRow(page, kIo2, 0, pagetest::CellSpot::kText); }},
      {"a click beside its name", [](auto&, auto& page) { pagetest::ClickPinRow(page, kIo2); }},
      {"the Down key in the list",
       [](auto& sheet, auto& page) {
         pagetest::ClickPinRow(page, kIo1);
         Press(sheet, Qt::Key_Down);
       }},
      {"a click on it in the picture", [](auto&, auto& page) { ClickPicture(page, kIo2); }},
      {"a click on its label in the picture", [](auto&, auto& page) { ClickPicture(page, kIo2, PinSpot::kLabel); }},
  };
  AnswerBoxesWithClicks();
  for (const auto& road : roads) {
    SCOPED_TRACE(road.road);
    boxes.clear();
    mostOpen = 0;
    Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
      TypeTag(page, "PUMP");
      answer = platform::kAnswerCancel;
      road.toIo2(sheet, page);
      QApplication::processEvents();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].rfind("Configuration was changed but not Applied", 0), 0u);
      EXPECT_EQ(SelectedPin(page), kIo1);
      EXPECT_EQ(pagetest::Text(page, kIdPinReference), "PUMP");
      answer = platform::kAnswerOk;
      road.toIo2(sheet, page);
      QApplication::processEvents();
      EXPECT_EQ(boxes.size(), 2u);
      EXPECT_EQ(mostOpen, 1);
      EXPECT_EQ(SelectedPin(page), kIo2);
      EXPECT_EQ(page.Viewer().SelectedPin(), kIo2);
      EXPECT_EQ(pagetest::Text(page, kIdPinName), "IO2");
      EXPECT_EQ(pagetest::Text(page, kIdPinReference), "IO2");
      EXPECT_EQ(pagetest::Tag(page.GetPinConfiguration(), kIo1), "IO1");  // not applied
      // The dropped edit is gone: Apply writes the pin shown, as it was.
      ASSERT_TRUE(platform::testing::ClickControl(page.GetControl(kIdPinApply)));
      EXPECT_EQ(pagetest::Tag(page.GetPinConfiguration(), kIo1), "IO1");
      EXPECT_EQ(pagetest::Tag(page.GetPinConfiguration(), kIo2), "IO2");
    });
  }
}

TEST_F(PinPageWindowTest, AClickInThePictureOnNoPinLeavesTheEditedPinWithoutAsking) {
  AnswerBoxesWithClicks();
  Run([&](DPagedConfiguration&, GraphicalPinConfigurationPage& page) {
    TypeTag(page, "PUMP");
    // On the board between its two rows of pins, level with the next pin: the picture
    // shows the board itself there, no marker and no label.
    GraphicalPinConfigurationViewer& viewer = page.Viewer();
    const platform::Point board{100, page.GetPinConfiguration().GetPinById(kIo3)->y};
    const QPoint at(viewer.Origin().x + board.x, viewer.Origin().y + board.y);
    ASSERT_TRUE(viewer.viewport()->rect().contains(at));
    ASSERT_EQ(viewer.viewport()->grab().toImage().pixel(at),
              LoadBitmapResource(kBitmapPinBoard).convertToFormat(QImage::Format_RGB32).pixel(board.x, board.y));
    ASSERT_TRUE(platform::testing::ClickControl(viewer.viewport(), at));
    QApplication::processEvents();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(SelectedPin(page), kIo1);
    EXPECT_EQ(pagetest::Text(page, kIdPinName), "IO1");
    EXPECT_EQ(pagetest::Text(page, kIdPinReference), "PUMP");
    // The edit was kept, not dropped: leaving the pin still asks.
    answer = platform::kAnswerCancel;
    ClickPicture(page, kIo3);
    QApplication::processEvents();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(SelectedPin(page), kIo1);
    EXPECT_EQ(pagetest::Text(page, kIdPinReference), "PUMP");
  });
}

}  // namespace
