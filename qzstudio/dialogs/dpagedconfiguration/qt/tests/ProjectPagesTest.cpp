// The sheet's Target, PWM and MODBUS pages on screen (offscreen), run from the dialog
// table as the opener runs the sheet: what each page shows, what it publishes at
// once, what OK hands back and what Cancel keeps.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <vector>

#include "commons/vars/WatchManager.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalTargetViewer.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Kestrel_PWM.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_MODBUS.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Target.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/PinConfigurationPage.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/tests/PageControls.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/splashscreen/BitmapResources.h"
#include "testsupport/TempFile.h"

namespace {

using pagetest::Choose;
using pagetest::Text;
using pagetest::Type;

// Each test runs the whole sheet through the dialog table and acts on it from a script that runs
// while the sheet is modal. The sheet reads and writes process-wide state (language, target name,
// archive, configuration record), so SetUp gives that state known values and TearDown puts it back
// or empties it. The request and the recorded boxes are members, which lets one run leave its
// result for the next one in the same test.
class ProjectPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUiLanguage(kUiLanguageEnglish);
    GetWorkspaceState().SetTargetName("Kestrel");
    GetProjectArchive().Initialize();
    RegisterProjectConfigurationDialogs();
    // A box is answered OK at once and its text kept in boxes, so it can't block the run and can
    // be checked later. The lambda captures this, which is why TearDown has to put the previous
    // handler back before the fixture goes away.
    previousHandler = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          return platform::kAnswerOk;
        });
    // Copied before the fields below are overwritten, because the MODBUS record is global and
    // TearDown restores it from here.
    saved = GetIDEConfiguration().modbus;
    ModbusSection& modbus = GetIDEConfiguration().modbus;
    modbus.kernelEnable = 1;
    modbus.stationAddress = 1;
    modbus.baudRate = 115200;
    // Both timings lie above the minimums that the MODBUS test sees applied (50 and 100), so the
    // page opens showing them unchanged.
    modbus.mbch1btb = 100;
    modbus.mbch1eof = 250;
    request.target = "Kestrel";
  }
  void TearDown() override {
    platform::SetMessageHandler(previousHandler);
    // Takes out both dialog ids, so that the registration in the next SetUp meets a table without
    // them.
    GetDialogTable().Unregister(kDialogProjectConfiguration);
    GetDialogTable().Unregister(kDialogVariableProperties);
    GetIDEConfiguration().modbus = saved;
    GetIDEConfiguration().ideOptions.active_target = "";
    GetIDEConfiguration().devAndPeriph = DevAndPeriphSection();
    GetProjectArchive().Release();
    GetWorkspaceState().SetTargetName("");
    SetUiLanguage(kUiLanguageNone);
  }
  // Opens the sheet on the page with this code, lets the script act and returns the sheet's
  // result. The scripts here end the sheet themselves, by a button or reject(). The member request
  // is what gets passed, so after OK it holds the chosen board, and after Cancel it can be used
  // again as it was.
  int Run(int pageCode, const std::function<void(DPagedConfiguration&)>& script) {
    request.pageCode = pageCode;
    // The cast is unchecked: it holds because the dialog run under this id is the paged sheet.
    // Another dialog opened modally from the script would reach the same lambda and break it.
    ScopedModalScript modal([&](QDialog& dialog) { script(static_cast<DPagedConfiguration&>(dialog)); });
    return GetDialogTable().Run(kDialogProjectConfiguration, nullptr, request);
  }
  // Sends a real press and release instead of calling a handler, so a disabled button would not
  // react. The id has to belong to a button, as the cast is unchecked.
  static void Click(DialogControls& dialog, int id) {
    QTest::mouseClick(static_cast<QAbstractButton*>(dialog.GetControl(id)), Qt::LeftButton);
  }
  // Goes from the page's code to its index and then to the page, so the tests don't depend on tab
  // positions. The code must belong to a page of the sheet, since the result is dereferenced.
  static kQC_PropertyPage& Page(DPagedConfiguration& sheet, int code) {
    return *sheet.GetPage(sheet.FindPageByTag(code));
  }

  ProjectConfigurationRequest request;
  std::vector<std::string> boxes;
  ModbusSection saved;
  platform::MessageHandler previousHandler;
};

TEST_F(ProjectPagesTest, PagesInTabOrderAndTheCodeShownFirst) {
  // One run for each page code; the titles are compared in each run, so the page shown first must
  // not change the tab order.
  for (const int code : {kPageTarget, kPageVariables, kPagePins, kPagePwm, kPageModbus}) {
    Run(code, [&](DPagedConfiguration& sheet) {
      std::vector<std::string> titles;
      for (int i = 0; i < sheet.GetPageCount(); ++i) titles.push_back(sheet.GetTabControl()->tabText(i).toStdString());
      EXPECT_EQ(titles, (std::vector<std::string>{"Target", "Variables", "Pin configuration", "Global Parameters",
                                                  "MODBUS RTU Configuration"}));
      // Turns the active index back into the page's tag, so the comparison is with the code
      // requested and not with a tab position.
      EXPECT_EQ(sheet.GetPage(sheet.GetActivePageIndex())->GetTag(), code);
      sheet.reject();
    });
  }
}

TEST_F(ProjectPagesTest, TargetShowsTheProjectsBoardAndPublishesAChoiceAtOnce) {
  // Differs from the workspace's "Kestrel" on purpose: row 1 in the list then shows that the sheet
  // follows the request and not the workspace's target name.
  request.target = "Osprey";
  std::vector<std::string> published;
  // Cancel comes first. It leaves request.target at "Osprey", so the second run opens on row 1
  // again, although the first click left active_target at "Kestrel". The second "Osprey" in
  // published therefore proves that opening wrote the value anew.
  for (const bool ok : {false, true}) {
    const int result = Run(kPageTarget, [&](DPagedConfiguration& sheet) {
      Page_Target& page = sheet.GetTargetPage();
      auto* list = static_cast<QListWidget*>(page.GetControl(kIdTargetList));
      // A failing ASSERT returns from the lambda only; the code after Run still executes.
      ASSERT_EQ(list->count(), 2);
      EXPECT_EQ(list->currentRow(), 1) << "the project's board";
      // rfind with position 0 yields 0 only if the text starts with the name, so the rest of the
      // description may change freely.
      EXPECT_EQ(Text(page, kIdTargetDescription).rfind("Quenby IV Development Board", 0), 0u);
      // Read before the click below, so it holds what opening alone stored.
      published.emplace_back(GetIDEConfiguration().ideOptions.active_target.GetSafeString());

      // Changing the current row in code emits the same selection signals as a click, so the page
      // reacts as it would to the user.
      list->setCurrentRow(0);  // the user's click
      EXPECT_STREQ(GetWorkspaceState().GetTargetName().GetSafeString(), "Kestrel");
      EXPECT_STREQ(GetIDEConfiguration().ideOptions.active_target.GetSafeString(), "Kestrel");
      EXPECT_EQ(page.GetChosenTarget(), "Kestrel");
      // Away and back again: had the page reloaded the requested board on return, the list would
      // jump back to row 1.
      sheet.SetActivePage(1);
      sheet.SetActivePage(0);
      EXPECT_EQ(list->currentRow(), 0) << "tab changes move no data";
      Click(sheet, ok ? kIdSheetOk : kIdCancel);
    });
    EXPECT_EQ(result, ok ? kIdSheetOk : kIdCancel);
    // The request is where OK and Cancel differ: only OK writes the choice into it, while
    // active_target keeps the clicked board in both runs.
    EXPECT_EQ(request.target, ok ? "Kestrel" : "Osprey") << ok;
    EXPECT_STREQ(GetIDEConfiguration().ideOptions.active_target.GetSafeString(), "Kestrel") << "kept after " << ok;
  }
  EXPECT_EQ(published, (std::vector<std::string>{"Osprey", "Osprey"})) << "opening publishes the project's board";
}

TEST_F(ProjectPagesTest, TheBoardPictureIsCentredUnscaled) {
  Page_Target page;
  page.resize(700, 420);
  page.show();
  // No sheet surrounds the page here, so the test has it initialised itself before a board is
  // selected.
  page.EnsureInitialised();
  page.SelectBoard(1);
  GraphicalTargetViewer& viewer = page.Viewer();
  const QImage picture = LoadBitmapResource(kBitmapBoardOsprey);
  ASSERT_FALSE(picture.isNull());
  // The viewer has to be wider than the picture; otherwise left could fall to 0 and the white
  // pixel tested at left - 1 would lie outside the grab.
  ASSERT_GT(viewer.width(), picture.width());
  // RGB32 pixels read back with full alpha, as qRgb builds them, so whole pixel values can be
  // compared.
  const QImage shown = viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The viewer's half is rounded up and the picture's half down: a 301 wide viewer with a 200 wide
  // picture gives 151 - 100 = 51. Rounding differently would shift the picture by one pixel.
  const int left = (viewer.width() + 1) / 2 - picture.width() / 2;
  const int top = (viewer.height() + 1) / 2 - picture.height() / 2;
  // The two opposite corners fix both position and size, as a scaled picture would miss one of
  // them. The points must lie inside the picture, (30, 40) included.
  for (const QPoint& p : {QPoint(0, 0), QPoint(picture.width() / 2, picture.height() / 2),
                          QPoint(picture.width() - 1, picture.height() - 1), QPoint(30, 40)}) {
    EXPECT_EQ(shown.pixel(left + p.x(), top + p.y()), picture.pixel(p)) << p.x() << "," << p.y();
  }
  EXPECT_EQ(shown.pixel(left - 1, top - 1), qRgb(255, 255, 255)) << "white around it";
  // A number without a picture returns 0 and also drops the board shown before, so the viewer does
  // not keep a stale picture.
  EXPECT_EQ(viewer.SetPicture(4321), 0);
  EXPECT_TRUE(viewer.Picture().isNull());
}

TEST_F(ProjectPagesTest, ModbusTimingsMinimumsRefusalsAndTheKernelSwitch) {
  const int result = Run(kPageModbus, [&](DPagedConfiguration& sheet) {
    kQC_PropertyPage& page = Page(sheet, kPageModbus);
    EXPECT_EQ(Text(page, kIdModbusByteToByte), "100");
    // 20 and 70 are both too low. Leaving the page raises them to 50 and 100, in the record and in
    // the edits alike.
    Type(page, kIdModbusByteToByte, "20");
    Type(page, kIdModbusEndOfFrame, "70");
    sheet.SetActivePage(0);
    EXPECT_EQ(GetIDEConfiguration().modbus.mbch1btb, 50);
    EXPECT_EQ(GetIDEConfiguration().modbus.mbch1eof, 100);
    EXPECT_EQ(Text(page, kIdModbusByteToByte), "50");
    EXPECT_EQ(Text(page, kIdModbusEndOfFrame), "100");
    EXPECT_TRUE(boxes.empty()) << "minimums apply silently";

    // Back to the MODBUS page, so that the tab changes below are attempts to leave it.
    sheet.SetActivePage(sheet.FindPageByTag(kPageModbus));
    // Unlike the low timings, these values are refused and not corrected, and the box has to name
    // the field at fault.
    const struct {
      int id;
      const char* text;
      const char* field;
    } refused[] = {{kIdModbusAddress, "300", "Station Address"}, {kIdModbusEndOfFrame, "70000", "End-Of-Frame"}};
    for (const auto& r : refused) {
      // Kept so the field can be repaired at the end of the round. With 300 still in the address,
      // the End-Of-Frame round could not tell which field caused the refusal.
      const std::string before = Text(page, r.id);
      Type(page, r.id, r.text);
      boxes.clear();
      sheet.SetActivePage(0);
      EXPECT_EQ(sheet.GetActivePageIndex(), sheet.FindPageByTag(kPageModbus)) << r.text << ": the page stays";
      ASSERT_EQ(boxes.size(), 1u) << r.text;
      EXPECT_NE(boxes[0].find(r.field), std::string::npos) << boxes[0];
      EXPECT_EQ(Text(page, r.id), r.text) << "the value kept as typed";
      // Emptied again so that the single box counted below comes from OK and not from the tab
      // change.
      boxes.clear();
      Click(sheet, kIdSheetOk);
      EXPECT_TRUE(sheet.isVisible()) << r.text << ": OK refused too";
      EXPECT_EQ(boxes.size(), 1u);
      Type(page, r.id, before.c_str());
    }
    // The refused 300 never reached the record, which still has the value from SetUp.
    EXPECT_EQ(GetIDEConfiguration().modbus.stationAddress, 1);

    // SetUp switched the kernel on, so one click turns it off. Address, baud rate and Tx pin go
    // grey with it, while UART2 and the two timings stay editable.
    static_cast<QAbstractButton*>(page.GetControl(kIdModbusKernel))->click();  // off
    for (int id : {kIdModbusAddress, kIdModbusBaudRate, kIdModbusTxPin})
      EXPECT_FALSE(page.GetControl(id)->isEnabled()) << id;
    for (int id : {kIdModbusUart2, kIdModbusByteToByte, kIdModbusEndOfFrame})
      EXPECT_TRUE(page.GetControl(id)->isEnabled()) << id;
    // The tab change makes the page store the switch; the zero expected after Cancel comes from
    // here.
    sheet.SetActivePage(0);
    Click(sheet, kIdCancel);
  });
  EXPECT_EQ(result, kIdCancel);
  EXPECT_EQ(GetIDEConfiguration().modbus.kernelEnable, 0) << "what the page stored stays after Cancel";
  EXPECT_EQ(GetIDEConfiguration().modbus.mbch1btb, 50);
}

TEST_F(ProjectPagesTest, PwmChoicesTheBoardCannotRunAreCorrected) {
  // The cases share one open page, so each starts from what the last one left. From 1000 Hz with
  // 64 steps, choosing 100 Hz is corrected to 512 steps; choosing 256 at 100 Hz is corrected to
  // 512 again; 10000 Hz is then chosen while 512 is still set, and neither that nor the following
  // 64 may raise a box.
  const struct {
    int32_t frequency, steps;  // chosen in this order
    bool corrected;
  } cases[] = {{1000, 64, false}, {100, 0, true}, {0, 256, true}, {10000, 64, false}};
  const int result = Run(kPagePwm, [&](DPagedConfiguration& sheet) {
    kQC_PropertyPage& page = Page(sheet, kPagePwm);
    EXPECT_EQ(Text(page, kIdPwmFrequency), "1 KHz") << "the archive's defaults";
    EXPECT_EQ(Text(page, kIdPwmSteps), "64 Steps");
    for (const auto& c : cases) {
      boxes.clear();
      // A 0 in the table means that this list is left alone in the round.
      if (c.frequency != 0) Choose(page, kIdPwmFrequency, c.frequency);
      if (c.steps != 0) Choose(page, kIdPwmSteps, c.steps);
      EXPECT_EQ(boxes.size(), c.corrected ? 1u : 0u) << c.frequency << "/" << c.steps;
      if (c.corrected) {
        EXPECT_EQ(boxes[0], "This combination of values is not supported,best default values will be set");
        EXPECT_EQ(Text(page, kIdPwmSteps), "512 Steps");
      }
    }
    // The last case left 64 steps, so this choice is corrected once more, and the pair that OK has
    // to store is 100 with 512.
    Choose(page, kIdPwmFrequency, 100);
    Click(sheet, kIdSheetOk);
  });
  ASSERT_EQ(result, kIdSheetOk);
  EXPECT_EQ(GetIDEConfiguration().devAndPeriph.pwm1freq, 100u);
  EXPECT_EQ(GetIDEConfiguration().devAndPeriph.pwm1steps, 512u);

  // The choice travels in the project configuration file and the build reads it back.
  qztest::TempFile file("project.pcf");
  AliasVariableList variables;
  WatchManager watches;
  PinPropertiesList pins;
  // The three lists are empty; the PWM pair reaches the file through the configuration archive.
  ProjectConfiguration project{variables, watches, pins, GetConfigurationArchive(), {}};
  ASSERT_EQ(ProjectConfigurationFile_Save(file.c_str(), project), 1);
  // Archive and record both go back to their defaults before loading. Otherwise 100 and 512 could
  // simply be left over in memory and the test would pass without the file.
  GetProjectArchive().Initialize();
  GetIDEConfiguration().devAndPeriph = DevAndPeriphSection();
  ASSERT_EQ(ProjectConfigurationFile_Load(file.c_str(), project), 1);
  TargetBoard_LoadPwmParameters();
  EXPECT_EQ(GetIDEConfiguration().devAndPeriph.pwm1freq, 100u);
  EXPECT_EQ(GetIDEConfiguration().devAndPeriph.pwm1steps, 512u);
}

TEST_F(ProjectPagesTest, CancelKeepsThePwmRecord) {
  // Starting from 0 shows that the page wrote the record during the run: 1000 can only come from
  // opening, and 25000 would mean that Cancel had stored the choice.
  GetIDEConfiguration().devAndPeriph.pwm1freq = 0;
  Run(kPagePwm, [&](DPagedConfiguration& sheet) {
    Choose(Page(sheet, kPagePwm), kIdPwmFrequency, 25000);
    Click(sheet, kIdCancel);
  });
  EXPECT_EQ(GetIDEConfiguration().devAndPeriph.pwm1freq, 1000u) << "as the archive's default gave it";
}

TEST(PinConfigurationPage, DoubleClicksToggleAndEditTheNameInPlace) {
  PinHotSpotRows rows;
  // Rows count from 0 and pins from 1, so rows[2] belongs to the zones added below for pin 3.
  rows[2].kind = kPinKindIo;  // pin 3
  rows[2].tagName = "Valve";
  PinConfigurationPage page(rows);
  page.resize(400, 300);
  page.Setup();
  // The zones are added by hand as left, top, right, bottom, so the hits don't depend on a drawn
  // layout: (110, 110) falls into the marker and (210, 110) into the name.
  page.Zones().Add(3, kZoneMarker, kZoneTogglesStateB, 0, {100, 100, 119, 119}, 0);
  page.Zones().Add(3, kZoneName, 0, 0, {200, 100, 259, 119}, 0);
  page.show();
  QTest::mouseDClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(110, 110));
  EXPECT_EQ(rows[2].stateB, 1);
  EXPECT_EQ(page.NameEdit(), nullptr);
  QTest::mouseDClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(210, 110));
  ASSERT_NE(page.NameEdit(), nullptr);
  EXPECT_EQ(page.NameEdit()->text(), "Valve");
  const QRect edit = page.NameEdit()->geometry();
  // x plus width is used because QRect::right() is one less. The zone ends at 259 and 119, so the
  // edit ends at 261 and 121.
  EXPECT_EQ(QPoint(edit.x() + edit.width(), edit.y() + edit.height()), QPoint(261, 121)) << "2 beyond the zone";
  // This point hits neither zone. The edit closes, but LastZone still gives the name zone, so a
  // miss does not clear it.
  QTest::mouseDClick(&page, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(page.NameEdit(), nullptr) << "a new double click closes it";
  EXPECT_EQ(page.LastZone()->kind, kZoneName);

  QImage picture(120, 120, QImage::Format_RGB32);
  // Black marks what DrawSquare leaves untouched, as the last pixel checked, (100, 100), shows.
  picture.fill(Qt::black);
  QPainter painter(&picture);
  page.DrawSquare(painter);
  painter.end();
  EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(1, 50), qRgb(0x5C, 0x5C, 0x5C));
  // The colour number has red in its lowest byte, so 0x80 there ends up as the first argument of
  // qRgb.
  EXPECT_EQ(picture.pixel(50, 50), qRgb(0x80, 0, 0)) << "0x000080 is dark red";
  EXPECT_EQ(picture.pixel(100, 100), qRgb(0, 0, 0));
}

}  // namespace
