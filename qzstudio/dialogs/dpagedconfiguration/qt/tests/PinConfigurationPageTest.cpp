// The sheet's pin page on screen (offscreen): what the editor shows for a pin, the
// function groups, the question on leaving an edited pin, Apply with the pin's
// variable and its Variables row, the learning keys and the coordinate export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <sstream>

#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DPagedConfiguration.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationPage.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/tests/PageControls.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "testsupport/TempFile.h"

namespace {

using pagetest::Text;
using pagetest::Type;

// Each test fills `request`, opens the sheet with Run and works on it from a script while it is
// open. Message boxes never wait for a user: the handler set in SetUp stores each text in `boxes`
// and replies with `answer`.
class PinConfigurationPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUiLanguage(kUiLanguageEnglish);
    GetProjectArchive().Initialize();
    RegisterProjectConfigurationDialogs();
    // The handler captures this fixture, so the previous one is kept and put back in TearDown;
    // left in place, it would point to a destroyed object when the next box is shown.
    previousHandler = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          return answer;
        });
    request.target = "Kestrel";
    // Pin 2: I/O or analogue; 3: GND only; 4: no function; 5 and 6 share PWM group 3,
    // 7 has PWM of group 4.
    AddPin(2, "PA0", {{PINKIND_IO, 0}, {PINKIND_AD, 0}}, 18, 28);
    AddPin(3, "GND", {{PINKIND_GND, 0}}, 18, 41);
    AddPin(4, "NC", {}, 0, 0);
    // I/O is added before PWM, and the group test relies on these pins being I/O until a choice is
    // made.
    for (int32_t id : {5, 6}) AddPin(id, "PB", {{PINKIND_IO, 0}, {PINKIND_PWM, 3}}, 0, 0);
    AddPin(7, "PC", {{PINKIND_IO, 0}, {PINKIND_PWM, 4}}, 0, 0);
    // The variable belongs to pin 2 through pinId. Its input and output addresses differ and it
    // starts with the input one, so the Apply test can see the address change with the direction.
    auto* v = new AliasVariable;
    v->pinId = 2;
    v->ordinal = 1;
    v->tagName = "IN0";
    v->inputAddress = "%IX0.0";
    v->outputAddress = "%QX0.0";
    v->address = "%IX0.0";
    request.variables.AddItem(v, 0);
  }
  void TearDown() override {
    platform::SetMessageHandler(previousHandler);
    GetDialogTable().Unregister(kDialogProjectConfiguration);
    GetDialogTable().Unregister(kDialogVariableProperties);
    GetIDEConfiguration().ideOptions.active_target = "";
    GetProjectArchive().Release();
    SetUiLanguage(kUiLanguageNone);
  }

  // Each pair in `functions` is a function's kind and its group, 0 meaning no group. The serial
  // returned for the new pin links the functions to it and finds it again. Every pin gets the tag
  // name "T", which later shows that an edit was not applied.
  void AddPin(int32_t id, const char* name, std::vector<std::pair<uint8_t, int>> functions, uint16_t x, uint16_t y) {
    const uint16_t serial = request.pins.AddPin(name, id, "P1", 'L');
    for (const auto& [code, group] : functions) request.pins.AddFunction(serial, code, 0, group, 0, "fn");
    PinPropertiesItem* pin = request.pins.FindPinBySerial(serial);
    pin->x = x, pin->y = y, pin->hitTest = 1, pin->tagName = "T";
  }
  // Opens the sheet on the pin page and returns the dialog's result. The sheet and page references
  // are for use inside the script, and each script closes the sheet with reject().
  int Run(const std::function<void(DPagedConfiguration&, GraphicalPinConfigurationPage&)>& script) {
    request.pageCode = kPagePins;
    ScopedModalScript modal([&](QDialog& dialog) {
      // The cast is unchecked, so the dialog this script receives has to be the configuration
      // sheet.
      auto& sheet = static_cast<DPagedConfiguration&>(dialog);
      script(sheet, sheet.GetPinPage());
    });
    return GetDialogTable().Run(kDialogProjectConfiguration, nullptr, request);
  }
  // The position is in viewport coordinates, 6 pixels in from the row's left edge. Nothing is
  // checked here: the pin must be in the list and its row in view.
  static void ClickRow(GraphicalPinConfigurationPage& page, int32_t id) {
    kQC_ListCtrl& list = page.List();
    QTreeWidgetItem* item = list.topLevelItem(list.FindRowByData(id));
    const QRect row = list.visualItemRect(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(row.left() + 6, row.center().y()));  // on the name
  }
  // A choice in one of the pin's lists, which the page hears through a posted event.
  static void Choose(DialogControls& page, int id, int32_t data) {
    pagetest::Choose(page, id, data);
    // Delivers the posted event before returning; otherwise the checks after a choice would still
    // see the page's old state.
    QCoreApplication::sendPostedEvents();
  }
  // Presses the keys in order and releases them in reverse, as the sheet sees them.
  static void Keys(QWidget& sheet, std::initializer_list<Qt::Key> keys) {
    // The target is picked once, so the releases reach the widget that got the presses even if the
    // focus moves in between. No modifier is passed with a key, so Ctrl and Alt count as keys
    // pressed earlier and still held.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &sheet;
    for (Qt::Key key : keys) QTest::keyPress(target, key);
    // For Ctrl, Alt, L the releases come as L, Alt, Ctrl, so the held keys go up last.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) QTest::keyRelease(target, *key);
  }
  static bool Enabled(DialogControls& page, int id) { return page.GetControl(id)->isEnabled(); }
  // Reads the page's own configuration, not request.pins, so a script sees changes that Cancel
  // will drop. The pin must exist, as the pointer is dereferenced unchecked.
  static PinPropertiesItem& Pin(GraphicalPinConfigurationPage& page, int32_t id) {
    return *page.GetPinConfiguration().GetPinById(id);
  }

  ProjectConfigurationRequest request;
  std::vector<std::string> boxes;
  // Read each time a box is shown, so a script can change it between two boxes.
  int answer = platform::kAnswerOk;
  platform::MessageHandler previousHandler;
};

TEST_F(PinConfigurationPageTest, TheEditorShowsFreeFixedAndUnassignedPins) {
  Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
    // Pin 2 is selected first: two functions, I/O with direction and polarity.
    EXPECT_EQ(page.List().GetRowData(page.List().GetSelectedRow()), 2);
    EXPECT_EQ(Text(page, kIdPinName), "PA0");
    EXPECT_EQ(Text(page, kIdPinCoordinates), "(18,28)");
    EXPECT_TRUE(Enabled(page, kIdPinFunction) && Enabled(page, kIdPinDirection));
    ClickRow(page, 3);  // GND only: fixed
    EXPECT_EQ(page.Viewer().SelectedPin(), 3);
    // A fixed pin leaves the name field empty although this pin is called GND, while its tag name
    // is still shown.
    EXPECT_EQ(Text(page, kIdPinName), "");
    EXPECT_EQ(Text(page, kIdPinReference), "T");
    for (int id : {kIdPinName, kIdPinReference, kIdPinFunction, kIdPinDirection, kIdPinPolarity})
      EXPECT_FALSE(Enabled(page, id)) << id;
    ClickRow(page, 4);  // no function at all
    auto* function = static_cast<QComboBox*>(page.GetControl(kIdPinFunction));
    // The list is not left empty: a single entry says that there is nothing to choose.
    ASSERT_EQ(function->count(), 1);
    EXPECT_EQ(function->itemText(0).toStdString(), "NOT ASSIGNED");
    EXPECT_FALSE(function->isEnabled());
    // The learning controls show only after Ctrl+Alt+L.
    EXPECT_FALSE(page.GetControl(kIdPinExport)->isVisibleTo(&page));
    sheet.reject();
  });
}

TEST_F(PinConfigurationPageTest, AGroupFunctionMovesItsGroupOnly) {
  Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
    ClickRow(page, 5);
    Choose(page, kIdPinFunction, PINKIND_PWM);
    EXPECT_EQ(Pin(page, 5).kind, PINKIND_PWM);
    EXPECT_EQ(Pin(page, 6).kind, PINKIND_PWM);
    EXPECT_EQ(Pin(page, 7).kind, PINKIND_IO);
    // The row of pin 6 must follow as well, though the choice was made on pin 5.
    EXPECT_EQ(page.List().GetCellText(page.List().FindRowByData(6), 3), "PWM");
    // A function without group changes one pin.
    ClickRow(page, 2);
    Choose(page, kIdPinFunction, PINKIND_AD);
    EXPECT_EQ(Pin(page, 2).kind, PINKIND_AD);
    // Pin 2's functions have group 0, which must not be treated as a group shared with other pins.
    EXPECT_EQ(Pin(page, 5).kind, PINKIND_PWM);
    sheet.reject();
  });
  EXPECT_EQ(request.pins.GetPinById(5)->kind, PINKIND_IO);  // Cancel keeps the project's pins
}

TEST_F(PinConfigurationPageTest, LeavingAnEditedPinAsksAndCancelStays) {
  Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
    // Typing is enough to make the pin count as edited; Apply is not pressed in this test.
    Type(page, kIdPinReference, "PUMP");
    answer = platform::kAnswerCancel;
    ClickRow(page, 5);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests that the text starts with these words and leaves its remainder
    // open.
    EXPECT_EQ(boxes[0].rfind("Configuration was changed but not Applied", 0), 0u);
    EXPECT_EQ(page.List().GetRowData(page.List().GetSelectedRow()), 2);
    EXPECT_EQ(Text(page, kIdPinReference), "PUMP");
    // With OK the selection moves on and the typed name is dropped, so pin 2 keeps "T".
    answer = platform::kAnswerOk;
    ClickRow(page, 5);
    EXPECT_EQ(page.List().GetRowData(page.List().GetSelectedRow()), 5);
    EXPECT_EQ(Pin(page, 2).tagName, "T");  // not applied
    sheet.reject();
  });
}

TEST_F(PinConfigurationPageTest, ApplyWritesThePinItsVariableAndItsVariablesRow) {
  Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
    VariableGridRows& rows = sheet.GetVariablesPage().Grid().Rows();
    VariableConfigGridControl& grid = sheet.GetVariablesPage().Grid();
    const int32_t row = rows.FindRowByResource(2);
    // Row 0 is refused like a negative result: the variable's row has to come after the first one.
    ASSERT_GT(row, 0);
    // A bad tag name changes nothing.
    Type(page, kIdPinReference, "9BAD");
    QTest::mouseClick(static_cast<QAbstractButton*>(page.GetControl(kIdPinApply)), Qt::LeftButton);
    EXPECT_EQ(boxes, std::vector<std::string>{"Invalid Reference/Tag-Name identificator"});
    EXPECT_EQ(Pin(page, 2).tagName, "T");
    EXPECT_EQ(grid.GetItemText(row, kVarColName), "IN0");
    // An output, then negated (a choice in a list shows the pin again, so the name
    // is typed after it).
    Choose(page, kIdPinDirection, PINDIR_OUTPUT);
    Type(page, kIdPinReference, "PUMP");
    QTest::mouseClick(static_cast<QAbstractButton*>(page.GetControl(kIdPinApply)), Qt::LeftButton);
    // A reference to the list's own item, read again after the second Apply, so Apply has to
    // change this object in place.
    const AliasVariable& v = *sheet.GetVariablesList().Get(0);
    EXPECT_EQ(Pin(page, 2).tagName, "PUMP");
    EXPECT_EQ(v.tagName, "PUMP");
    // The mask keeps bits 12 to 19: 0xD in bits 12 to 15 and 2 in bits 16 to 19.
    EXPECT_EQ(v.flags & 0xFF000u, 0x2D000u);
    EXPECT_EQ(std::string(v.address.GetSafeString()), "%QX0.0");
    EXPECT_EQ(grid.GetItemText(row, kVarColName), "PUMP");
    EXPECT_EQ(grid.GetItemText(row, kVarColAddress), "%QX0.0");
    EXPECT_EQ(page.List().GetCellText(page.List().FindRowByData(2), 2), "PUMP");
    // The text for normal polarity is kept for comparison, so the test does not depend on its
    // wording.
    const std::string normal = grid.GetItemText(row, kVarColPolarity);
    Choose(page, kIdPinPolarity, PINPOL_NEGATED);
    QTest::mouseClick(static_cast<QAbstractButton*>(page.GetControl(kIdPinApply)), Qt::LeftButton);
    EXPECT_NE(grid.GetItemText(row, kVarColPolarity), normal);
    // The second Apply must leave bits 20 to 23 clear.
    EXPECT_EQ(v.flags & 0xF00000u, 0u);
    sheet.reject();
  });
}

TEST_F(PinConfigurationPageTest, LearningKeysPlaceThePinOnTheLearnedPad) {
  Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
    Keys(sheet, {Qt::Key_Control, Qt::Key_A});  // learning off: nothing
    EXPECT_TRUE(boxes.empty());
    Keys(sheet, {Qt::Key_Control, Qt::Key_Alt, Qt::Key_L});
    EXPECT_EQ(boxes, std::vector<std::string>{"Learing mode is now ON"});
    EXPECT_TRUE(page.GetControl(kIdPinExport)->isVisibleTo(&page));
    // Clears the selection, so that the assign keys have no pin to work on.
    page.List().SelectRow(-1);
    Keys(sheet, {Qt::Key_Control, Qt::Key_A});
    EXPECT_EQ(boxes.back(), "Please select a pin on the list before assign");
    ClickRow(page, 7);
    // Takes the place of the mouse over a pad: in learning mode the viewer reports the pad's
    // centre through this same call.
    page.SetLearnedPoint(219, 27);
    Keys(sheet, {Qt::Key_Control, Qt::Key_A});
    // The keys write the learned point into the selected pin at once, without Apply.
    EXPECT_EQ(Pin(page, 7).x, 219);
    EXPECT_EQ(Pin(page, 7).y, 27);
    EXPECT_EQ(Pin(page, 7).hitTest, 1);
    EXPECT_EQ(Text(page, kIdPinCoordinates), "(219,27)");
    sheet.reject();
  });
}

TEST_F(PinConfigurationPageTest, ExportWritesTheCoordinateTableOrKeepsTheOldFile) {
  request.pins.RemoveAllItems();
  AddPin(1, "A", {}, 10, 20);
  AddPin(2, "B", {}, 30, 40);
  qztest::TempFile file("pins.c");
  std::vector<FileChooserRequest> asked;
  // The chooser script captures this by reference, so assigning a new path sends the next export
  // there.
  std::string chosen = file.path();
  ScopedFileChooserScript chooser([&](const FileChooserRequest& r) {
    asked.push_back(r);
    return std::optional<std::string>(chosen);
  });
  // Binary mode keeps line ends as written for the exact comparison below. A missing file reads as
  // an empty string.
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  Run([&](DPagedConfiguration& sheet, GraphicalPinConfigurationPage& page) {
    page.ExportCoordinates();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].filters, std::vector<std::string>{"C Files (*.c *.h)"});
    // Pins 1 and 2 give the rows { 1 , 10 , 20 } and { 2 , 30 , 40 }. A comma follows each row but
    // the last, which has a blank in its place.
    EXPECT_EQ(read(file.path()),
              "\nconst COORDPINMAP coordPinMapTable[] = {\n\t{ 1 , 10 , 20 } , \n\t{ 2 , 30 , 40 }  \n};\n");
    EXPECT_TRUE(boxes.empty());
    // A file that cannot be written is reported.
    chosen = file.folder() + "missing/pins.c";
    page.ExportCoordinates();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("missing/pins.c"), std::string::npos);
    sheet.reject();
  });
}

}  // namespace
