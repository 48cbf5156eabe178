/*
 * Drives the environment, ports, compiling and window list dialogs through the dialog table and
 * checks what they give back. A test prepares a record, runs the dialog while a script plays the
 * user, and then compares the record, the texts shown and the messages posted. The fixture
 * registers the dialogs, puts a recorder in place of the main frame and catches message boxes, so
 * expectations can read frame_.posted and shown_. Small helpers build the records and play the
 * clicks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/ColorScheme.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/ColorPicker.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DCompiling.h"
#include "qzstudio/dialogs/qt/DEnvironmentConfig.h"
#include "qzstudio/dialogs/qt/DWindowList.h"
#include "qzstudio/dialogs/qt/DlgPorts.h"
#include "qzstudio/dialogs/qt/IpAddressEdit.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "testsupport/GermanNumbers.h"
#include "testsupport/TempFile.h"

namespace {

// Records what reaches the main frame.
class FrameRecorder : public MessageWindow {
 public:
  // Keeps the message number and drops both parameters, so tests can check which messages came and
  // in what order, not what they carried.
  void Post(uint32_t message, uintptr_t, intptr_t) override { posted.push_back(message); }
  intptr_t Send(uint32_t, uintptr_t, intptr_t) override { return 0; }
  std::vector<uint32_t> posted;
};

class DialogsTest : public ::testing::Test {
 protected:
  // The dialogs must be in the table before a test runs one, and English is set since the expected
  // texts are English. The old message handler is kept for the destructor.
  DialogsTest() {
    SetUiLanguage(kUiLanguageEnglish);
    RegisterConfigurationDialogs();
    SetMainFrame(&frame_);
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          // Answering OK at once keeps a refusal's box from waiting for a user, and the text is
          // kept for the test to compare.
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
  }
  ~DialogsTest() override {
    // The handler's lambda holds this and the main frame pointer refers to frame_, so both have to
    // be undone before the fixture is gone.
    platform::SetMessageHandler(previous_);
    SetMainFrame(nullptr);
  }

  FrameRecorder frame_;
  std::vector<std::string> shown_;
  platform::MessageHandler previous_;
};

using namespace dialogstest;

// ------------------------------------------------------------------ environment

EnvironmentCopies Environment() {
  IdeOptionsSection options;
  int count = 0;
  // Scheme 1 supplies the colours and its row count, which LoadColorScheme needs next; the preset
  // test then expects "Old Paper" as the opening preset.
  const DefaultColourRow* oldPaper = GetColorScheme(1, &count);
  LoadColorScheme(options.display.colours, oldPaper, count);
  options.newpagecx = 2000;
  options.newpagecy = 2000;
  options.sheetSizes[kSheetCurrentX] = 3000;
  options.sheetSizes[kSheetCurrentY] = 2500;
  options.prt_marginL = options.prt_marginT = options.prt_marginR = options.prt_marginB = 1200;
  EnvironmentCopies copies;
  copies.TakeFrom(options);
  return copies;
}

ide::kQC_ComboBox* Presets(DEnvironmentConfig& sheet) {
  return Control<ide::kQC_ComboBox>(sheet.ColorsPage(), Page_Colors::kIdPresets);
}

void ChoosePreset(DEnvironmentConfig& sheet, int index) {
  Presets(sheet)->setCurrentIndex(index);
  // Qt does not emit activated when code sets the index, so the signal is sent by hand to let the
  // sheet react as to a user's choice.
  emit Presets(sheet)->activated(index);
}

// Checks that a preset replaces the colours, that changing one colour afterwards switches the
// shown preset to Custom, and that picking Custom itself changes nothing. Colour entry 2 is
// followed as a sample, because it differs between the two schemes used: 0xC0FFFF in the opening
// one, 0 in the 70's one.
TEST_F(DialogsTest, PresetsAndTheCustomMatch) {
  const struct {
    const char* name;
    std::function<void(DEnvironmentConfig&)> play;
    uint32_t background;  // entry 2 at OK
    const char* preset;   // shown at OK
  } cases[] = {
      {"as opened", [](DEnvironmentConfig&) {}, 0xC0FFFF, "Old Paper"},
      {"70's", [](DEnvironmentConfig& s) { ChoosePreset(s, 1); }, 0x000000, "70's Workstation"},
      {"70's then one colour",
       [](DEnvironmentConfig& s) {
         ChoosePreset(s, 1);
         // The click opens a colour dialog, which RunScripted answers with QColor(0x12, 0x34,
         // 0x56). Stored with red in the lowest byte, this is 0x12 + 0x34 * 256 + 0x56 * 65536 =
         // 0x563412.
         Click(s.ColorsPage(), Page_Colors::kIdPicker);  // the world background row is selected
       },
       0x563412, "Custom"},
      {"70's then Custom",
       [](DEnvironmentConfig& s) {
         ChoosePreset(s, 1);
         ChoosePreset(s, 2);
       },
       0x000000, "70's Workstation"},
  };
  for (const auto& c : cases) {
    EnvironmentCopies copies = Environment();
    QString shown;
    const int result = RunScripted<DEnvironmentConfig>(
        kDialogEnvironment, copies,
        [&](DEnvironmentConfig& sheet) {
          c.play(sheet);
          shown = Presets(sheet)->currentText();
          Click(sheet, kIdSheetOk);
        },
        QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(result, kIdSheetOk) << c.name;
    EXPECT_EQ(copies.colors.colours[2].colour, c.background) << c.name;
    EXPECT_EQ(shown, c.preset) << c.name;
  }
}

// Types sizes and margins, most of them beyond their limits, in a single run and checks the stored
// numbers. Sizes end between 400 and 20000; margins are stored in hundredths, so 12.5 becomes
// 1250, and 41 would be 4100 but stops at 4000. A German locale writes the decimal sign as a
// comma, so 12.5 shows whether the parsing depends on the locale.
TEST_F(DialogsTest, SizesAndMarginsAreClampedOnOkWhateverTheLocale) {
  qztest::TempFolder folder;
  const bool german = qztest::UseGermanNumbers(folder.path());
  GetIDEConfiguration().ideOptions.prt_marginL = 1200;
  const struct {
    int page, edit;
    const char* typed;
    bool margin;
    int index;
    int16_t stored;
  } cases[] = {
      {1, 194, "100", false, kSheetCurrentX, 400},  // below the in-use size
      {1, 131, "30000", false, kSheetCurrentY, 20000}, {1, 136, "300", false, kSheetNewX, 400},
      {1, 139, "25000", false, kSheetNewY, 20000},     {2, 375, "12.5", true, kMarginLeft, 1250},
      {2, 382, "41", true, kMarginTop, 4000},
  };
  EnvironmentCopies copies = Environment();
  const int result = RunScripted<DEnvironmentConfig>(kDialogEnvironment, copies, [&](DEnvironmentConfig& sheet) {
    for (const auto& c : cases) {
      sheet.SetActivePage(c.page);
      Type(*sheet.GetPage(c.page), c.edit, c.typed);
    }
    Click(sheet, kIdSheetOk);
  });
  // The locale and LOCPATH belong to the whole process, so they are reset before the checks and
  // before later tests.
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(result, kIdSheetOk);
  for (const auto& c : cases) {
    EXPECT_EQ(c.margin ? copies.margins[c.index] : copies.sheetSetup[c.index], c.stored) << c.typed;
  }
  // Untouched margins come from the configuration; the in-use and largest sizes as set.
  EXPECT_EQ(copies.margins[kMarginRight], GetIDEConfiguration().ideOptions.prt_marginR);
  EXPECT_EQ(copies.sheetSetup[kSheetInUseX], 400);
  // Comes last so that the checks above also run without the locale; the skip then records that
  // the comma case was not covered.
  if (!german) GTEST_SKIP() << "no German locale could be made; checked in the C locale only";
}

// Makes the same two edits, a preset and a new-sheet size, and leaves once by OK and once by
// Cancel. After Cancel the colours must equal the ones given and the size must not be the typed
// 5000.
TEST_F(DialogsTest, OnlyOkGivesTheCopiesBack) {
  const struct {
    int button;
    int result;
    bool edited;
  } cases[] = {{kIdSheetOk, kIdSheetOk, true}, {kIdCancel, kIdCancel, false}};
  for (const auto& c : cases) {
    const EnvironmentCopies given = Environment();
    EnvironmentCopies copies = given;
    const int result = RunScripted<DEnvironmentConfig>(kDialogEnvironment, copies, [&](DEnvironmentConfig& sheet) {
      ChoosePreset(sheet, 1);
      sheet.SetActivePage(1);
      Type(*sheet.GetPage(1), 136, "5000");
      Click(sheet, c.button);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(copies.colors.colours[2].colour == 0, c.edited) << c.button;
    EXPECT_EQ(copies.sheetSetup[kSheetNewX] == 5000, c.edited) << c.button;
    EXPECT_EQ(std::memcmp(&copies.colors, &given.colors, sizeof given.colors) == 0, !c.edited) << c.button;
  }
}

TEST_F(DialogsTest, TheColorsPageShowsSwatchesAndOnlyItEnablesApply) {
  EnvironmentCopies copies = Environment();
  std::vector<bool> applyEnabled;
  RunScripted<DEnvironmentConfig>(kDialogEnvironment, copies, [&](DEnvironmentConfig& sheet) {
    auto* list = Control<kQC_ListCtrl>(sheet.ColorsPage(), Page_Colors::kIdList);
    ASSERT_EQ(list->topLevelItemCount(), 22);
    EXPECT_EQ(list->GetSelectedRow(), list->FindRowByData(2));
    // The first row's swatch as the list draws it: white ground, the square, its ring.
    const QImage swatch = list->topLevelItem(0)->icon(0).pixmap(kSwatchSize, kSwatchSize).toImage();
    ASSERT_EQ(swatch.size(), QSize(kSwatchSize, kSwatchSize));
    // The points probe the square's edges: white at 0 and 11, the ring at 1 and 10, the row's
    // colour at 5. The alpha byte is masked off in the comparison.
    const struct {
      int x, y;
      QRgb colour;
    } pixels[] = {{0, 0, 0xFFFFFF},  {11, 11, 0xFFFFFF}, {1, 1, 0x5C5C5C},
                  {10, 5, 0x5C5C5C}, {5, 5, 0xFFFFC0},   {0, 6, 0xFFFFFF}};
    for (const auto& p : pixels) EXPECT_EQ(swatch.pixel(p.x, p.y) & 0xFFFFFF, p.colour) << p.x << "," << p.y;
    for (int page = 0; page < 3; ++page) {
      sheet.SetActivePage(page);
      // Filled in page order, giving true, false, false: Apply is usable on page 0 and disabled on
      // pages 1 and 2.
      applyEnabled.push_back(sheet.GetControl(kIdApply)->isEnabled());
    }
    sheet.SetActivePage(0);
    Click(sheet, kIdApply);
    QApplication::processEvents();
    Click(sheet, kIdCancel);
  });
  EXPECT_EQ(applyEnabled, (std::vector<bool>{true, false, false}));
  // One message in total: Apply told the frame once, and the Cancel after it posted nothing.
  EXPECT_EQ(frame_.posted, std::vector<uint32_t>{USERMSG_CONFIG_APPLIED});
}

// ------------------------------------------------------------------ ports

IDEConfiguration PortsConfiguration(uint8_t portType) {
  // Word length, parity, stop bits and adapter type get 7, 2, 1 and 9, which the port type test
  // expects back unchanged. In portType, 1 is the serial port and 3 the LAN in the cases below.
  IDEConfiguration configuration;
  CommSection& comm = configuration.comm;
  comm.portType = portType;
  comm.serialPort = 2;
  comm.serialBaudRate = 38400;
  comm.wordLength = 7;
  comm.parity = 2;
  comm.stopBits = 1;
  comm.lanAdapterType = 9;
  comm.lanAddress = 0xC0A80164;  // 192.168.1.100
  comm.tunnelUsesSerialBaudRate = 0;
  comm.tunnelBaudRate = 9600;
  comm.stationAddress = 1;
  return configuration;
}

kQC_PropertyPage& Page(DlgPorts& sheet, int index) { return *sheet.GetPage(index); }

// The first three values are also the page numbers: Play hands them to SetActivePage, so their
// order must follow the tabs, serial 0, LAN 1, slave address 2.
enum Action { kSerialTab, kLanTab, kSlaveTab, kClickSerial, kClickLan, kOk };

// Runs the actions one by one on the open sheet. A click on a use box toggles it, so its effect
// depends on the type loaded: with serial loaded, the first kClickSerial clears the box.
void Play(DlgPorts& sheet, const std::vector<Action>& actions) {
  for (const Action action : actions) {
    switch (action) {
      case kSerialTab:
      case kLanTab:
      case kSlaveTab: sheet.SetActivePage(action); break;
      case kClickSerial: Click(Page(sheet, kSerialPageIndex), DlgPorts_Page_CommPort::kIdUseSerial); break;
      case kClickLan: Click(Page(sheet, kLanPageIndex), DlgPorts_Page_Lan::kIdUseLan); break;
      case kOk: Click(sheet, kIdOk); break;
    }
  }
}

// Finds which port type is stored when one, none or both of the use boxes are checked. Loaded as
// serial, clearing that box and checking LAN gives 3; clearing it alone leaves the loaded 1. With
// both checked, the serial or LAN tab that is active at OK decides, and on the slave tab the LAN
// choice made just before stands.
TEST_F(DialogsTest, ThePortTypeFollowsTheTabsAndTheActiveOneAtOk) {
  const struct {
    const char* name;
    uint8_t loaded;
    std::vector<Action> actions;
    uint8_t stored;
  } cases[] = {
      {"LAN only", 1, {kClickSerial, kLanTab, kClickLan, kOk}, 3},
      {"serial only", 3, {kLanTab, kClickLan, kSerialTab, kClickSerial, kOk}, 1},
      {"neither", 1, {kClickSerial, kOk}, 1},
      {"both, OK on the LAN tab", 1, {kLanTab, kClickLan, kOk}, 3},
      // Back on the serial tab the box shows the copy's type (LAN): checked again, serial wins.
      {"both, OK on the serial tab", 1, {kLanTab, kClickLan, kSerialTab, kClickSerial, kOk}, 1},
      {"both, OK on the slave tab", 1, {kLanTab, kClickLan, kSlaveTab, kOk}, 3},
  };
  for (const auto& c : cases) {
    IDEConfiguration configuration = PortsConfiguration(c.loaded);
    const int result =
        RunScripted<DlgPorts>(kDialogPorts, configuration, [&](DlgPorts& sheet) { Play(sheet, c.actions); });
    EXPECT_EQ(result, kIdOk) << c.name;
    EXPECT_EQ(shown_, std::vector<std::string>{}) << c.name;
    EXPECT_EQ(configuration.comm.portType, c.stored) << c.name;
    // What the sheet does not edit stays as loaded.
    const CommSection& comm = configuration.comm;
    EXPECT_EQ(std::vector<int>({comm.wordLength, comm.parity, comm.stopBits, comm.lanAdapterType}),
              std::vector<int>({7, 2, 1, 9}))
        << c.name;
  }
}

TEST_F(DialogsTest, TheTunnellingBaudRate) {
  // Same baud checked: the serial rate chosen in this run is shown and stored.
  IDEConfiguration configuration = PortsConfiguration(3);
  configuration.comm.tunnelUsesSerialBaudRate = 1;
  std::vector<QString> shown;
  RunScripted<DlgPorts>(kDialogPorts, configuration, [&](DlgPorts& sheet) {
    // The rate is changed on the serial page first; the LAN page must pick up this one and not the
    // 38400 that was loaded.
    Page(sheet, kSerialPageIndex).SetComboSelection(DlgPorts_Page_CommPort::kIdBaud, 7);  // 115200
    Play(sheet, {kLanTab});
    kQC_PropertyPage& lan = Page(sheet, kLanPageIndex);
    auto* list = Control<ide::kQC_ComboBox>(lan, DlgPorts_Page_Lan::kIdTunnelBaud);
    shown.push_back(list->currentText() + (list->isEnabled() ? " enabled" : ""));
    Click(lan, DlgPorts_Page_Lan::kIdSameBaud);  // unchecked: the tunnelling rate as loaded
    shown.push_back(list->currentText() + (list->isEnabled() ? " enabled" : ""));
    list->setCurrentIndex(2);  // 4800, the user's own choice
    Click(lan, DlgPorts_Page_Lan::kIdSameBaud);
    shown.push_back(list->currentText() + (list->isEnabled() ? " enabled" : ""));
    Click(lan, DlgPorts_Page_Lan::kIdSameBaud);  // the own choice survived the checking
    shown.push_back(list->currentText() + (list->isEnabled() ? " enabled" : ""));
    // Checked again before OK, so the stored tunnelling rate is the serial 115200 and not the 4800
    // chosen before.
    Click(lan, DlgPorts_Page_Lan::kIdSameBaud);
    Play(sheet, {kOk});
  });
  EXPECT_EQ(shown, (std::vector<QString>{"115200", "9600 enabled", "115200", "4800 enabled"}));
  EXPECT_EQ(configuration.comm.serialBaudRate, 115200);
  EXPECT_EQ(configuration.comm.tunnelUsesSerialBaudRate, 1);
  EXPECT_EQ(configuration.comm.tunnelBaudRate, 115200);
}

TEST_F(DialogsTest, CancelLeavesTheLentCopyAndOkTakesTheAddress) {
  const struct {
    int button;
    const char* typed;  // into the address edit, or null
    uint32_t stored;
  } cases[] = {{kIdOk, nullptr, 0xC0A80164}, {kIdOk, "10.0.0.7", 0x0A000007}, {kIdCancel, "10.0.0.7", 0xC0A80164}};
  for (const auto& c : cases) {
    IDEConfiguration configuration = PortsConfiguration(1);
    QString shown;
    RunScripted<DlgPorts>(kDialogPorts, configuration, [&](DlgPorts& sheet) {
      Play(sheet, {kClickSerial, kLanTab, kClickLan});
      shown = Control<IpAddressEdit>(Page(sheet, kLanPageIndex), DlgPorts_Page_Lan::kIdAddress)->text();
      if (c.typed != nullptr) Type(Page(sheet, kLanPageIndex), DlgPorts_Page_Lan::kIdAddress, c.typed);
      Click(sheet, c.button);
    });
    EXPECT_EQ(shown, "192.168.1.100");
    EXPECT_EQ(configuration.comm.lanAddress, c.stored) << c.button;
    EXPECT_EQ(configuration.comm.portType, c.button == kIdOk ? 3 : 1) << c.button;
  }
}

// A click at any field of the port pages reaches that field, not a group box made
// over it.
TEST_F(DialogsTest, EveryPortFieldIsWhatAClickAtItReaches) {
  const struct {
    int page;
    std::vector<int> fields;
  } pages[] = {
      {kSerialPageIndex,
       {DlgPorts_Page_CommPort::kIdUseSerial, DlgPorts_Page_CommPort::kIdPort, DlgPorts_Page_CommPort::kIdBaud}},
      {kLanPageIndex,
       {DlgPorts_Page_Lan::kIdUseLan, DlgPorts_Page_Lan::kIdAdapter, DlgPorts_Page_Lan::kIdAddress,
        DlgPorts_Page_Lan::kIdPort, DlgPorts_Page_Lan::kIdSameBaud, DlgPorts_Page_Lan::kIdTunnelBaud}},
      {kSlaveAddressPageIndex, {DlgPorts_Page_SlaveAddress::kIdAddress}},
  };
  IDEConfiguration configuration = PortsConfiguration(1);
  RunScripted<DlgPorts>(kDialogPorts, configuration, [&](DlgPorts& sheet) {
    for (const auto& p : pages) {
      kQC_PropertyPage& page = Page(sheet, p.page);
      for (const int id : p.fields) {
        QWidget* field = page.GetControl(id);
        QWidget* under = page.childAt(field->geometry().center());
        // childAt gives the topmost child at the point, so a group box stacked over the field
        // would fail here. A field such as an editable combo box may have a child of its own
        // there, which counts as reaching the field.
        EXPECT_TRUE(under == field || field->isAncestorOf(under)) << p.page << " " << id;
      }
    }
    Click(sheet, kIdCancel);
  });
}

// The serial port typed as a device path, the controller's UDP port typed beside its
// address; a port that is no number from 1 to 65535 is told and the sheet stays.
TEST_F(DialogsTest, ThePortsAreTypedIntoTheirFields) {
  IDEConfiguration serial = PortsConfiguration(3);
  QStringList listed;
  RunScripted<DlgPorts>(kDialogPorts, serial, [&](DlgPorts& sheet) {
    auto* port = Control<ide::kQC_ComboBox>(Page(sheet, kSerialPageIndex), DlgPorts_Page_CommPort::kIdPort);
    for (int i = 0; i < port->count(); ++i) listed << port->itemText(i);
    EXPECT_EQ(port->currentText(), "COM2");
    Play(sheet, {kClickSerial});
    // The id belongs to the combo box, so Type, which wants a QLineEdit, would not find it; the
    // text goes into the box's inner edit.
    TypeInto(port->lineEdit(), "/dev/pts/9");
    Play(sheet, {kOk});
  });
  // An assertion, which ends the test, because listed[31] below needs 32 entries; the list may go
  // on after them.
  ASSERT_GE(listed.size(), 32);
  EXPECT_EQ(listed.mid(0, 2), (QStringList{"COM1", "COM2"}));
  EXPECT_EQ(listed[31], "COM32");
  EXPECT_EQ(serial.comm.portType, 1);
  EXPECT_STREQ(serial.comm.serialDevice.GetSafeString(), "/dev/pts/9");

  IDEConfiguration lan = PortsConfiguration(1);
  std::vector<int> results;
  RunScripted<DlgPorts>(kDialogPorts, lan, [&](DlgPorts& sheet) {
    Play(sheet, {kClickSerial, kLanTab, kClickLan});
    kQC_PropertyPage& page = Page(sheet, kLanPageIndex);
    EXPECT_EQ(Control<QLineEdit>(page, DlgPorts_Page_Lan::kIdPort)->text(), "1855");
    Type(page, DlgPorts_Page_Lan::kIdAddress, "127.0.0.1");
    Type(page, DlgPorts_Page_Lan::kIdPort, "0");
    Play(sheet, {kOk});
    // A refused OK leaves the sheet open, so 1 is expected here; the script then corrects the port
    // to 40123 and the second OK must go through.
    results.push_back(sheet.isVisible() ? 1 : 0);
    Type(page, DlgPorts_Page_Lan::kIdPort, "40123");
    Play(sheet, {kOk});
  });
  EXPECT_EQ(results, std::vector<int>{1});
  EXPECT_EQ(shown_, std::vector<std::string>{"The controller's UDP port must be a number from 1 to 65535."});
  EXPECT_EQ(lan.comm.portType, 3);
  EXPECT_EQ(lan.comm.lanAddress, 0x7F000001u);
  EXPECT_EQ(lan.comm.lanPort, 40123);
}

// Tries a number beyond 16 bits and a text that is no number. Both leaving the page and OK must be
// refused with a message while the bad text stands, and 65535, the largest 16-bit number, must
// then pass.
TEST_F(DialogsTest, ASlaveAddressThatIsNoNumberUpTo65535IsRefused) {
  for (const char* typed : {"70000", "x"}) {
    IDEConfiguration configuration = PortsConfiguration(1);
    configuration.comm.stationAddress = 17;
    std::vector<int> activeAfter;
    int result = 0;
    RunScripted<DlgPorts>(kDialogPorts, configuration, [&](DlgPorts& sheet) {
      Play(sheet, {kSlaveTab});
      Type(Page(sheet, kSlaveAddressPageIndex), DlgPorts_Page_SlaveAddress::kIdAddress, typed);
      Play(sheet, {kSerialTab});  // leaving is refused
      activeAfter.push_back(sheet.GetActivePageIndex());
      Play(sheet, {kOk});  // so is OK
      activeAfter.push_back(sheet.isVisible() ? 1 : 0);
      Type(Page(sheet, kSlaveAddressPageIndex), DlgPorts_Page_SlaveAddress::kIdAddress, "65535");
      Play(sheet, {kOk});
      result = sheet.result();
    });
    EXPECT_EQ(activeAfter, (std::vector<int>{kSlaveAddressPageIndex, 1})) << typed;
    EXPECT_EQ(shown_.size(), 2u) << typed;
    EXPECT_EQ(result, kIdOk);
    EXPECT_EQ(configuration.comm.stationAddress, 65535);
    // The fixture lives through both rounds, so the two messages of this one must not be counted
    // in the next.
    shown_.clear();
  }
}

TEST_F(DialogsTest, APortOutsideTheListSelectsNothing) {
  IDEConfiguration configuration = PortsConfiguration(1);
  // The list starts with COM1 to COM32, so 33 is the first number past those names. Qt reports no
  // selection as -1, and the loaded 33 must still be there after Cancel.
  configuration.comm.serialPort = 33;
  RunScripted<DlgPorts>(kDialogPorts, configuration, [&](DlgPorts& sheet) {
    EXPECT_EQ(
        Control<ide::kQC_ComboBox>(Page(sheet, kSerialPageIndex), DlgPorts_Page_CommPort::kIdPort)->currentIndex(), -1);
    EXPECT_EQ(Control<ide::kQC_ComboBox>(Page(sheet, kSerialPageIndex), DlgPorts_Page_CommPort::kIdBaud)->currentText(),
              "38400");
    Click(sheet, kIdCancel);
  });
  EXPECT_EQ(configuration.comm.serialPort, 33);
}

// ------------------------------------------------------------------ compiling

tagCOMPILINGPROGRESSION Record(uint32_t flags, const char* caption, const char* status, const char* button,
                               const char* group, const char* heading) {
  tagCOMPILINGPROGRESSION record{};
  record.flags = flags;
  // The texts are passed as arguments to "%s" because kErrors holds a literal %d, which snprintf
  // would take for a conversion if it were the format. The size limit cuts long texts and keeps
  // the terminator.
  std::snprintf(record.captionText, sizeof record.captionText, "%s", caption);
  std::snprintf(record.statusText, sizeof record.statusText, "%s", status);
  std::snprintf(record.buttonText, sizeof record.buttonText, "%s", button);
  std::snprintf(record.groupText, sizeof record.groupText, "%s", group);
  std::snprintf(record.lineText, sizeof record.lineText, "%s", heading);
  return record;
}

// Gives the window a record with all five texts filled and checks which of them the flags let
// through. With 0 the window keeps its own texts, 0x04 brings in the status text, and 0xE6, which
// is 0x80 + 0x40 + 0x20 + 0x04 + 0x02, replaces all five.
TEST_F(DialogsTest, TheCompilingWindowShowsWhatTheFlagsSelect) {
  const char* const kErrors = "%d errors in compiling, check message window for details";
  const struct {
    uint32_t flags;
    CompilingTexts shown;
  } cases[] = {
      {0x00, {"Compiling ...", "", " Cancel ", " Status ", "Current operation"}},
      {0x04, {"Compiling ...", kErrors, " Cancel ", " Status ", "Current operation"}},
      {0xE6, {"Compiling results...", kErrors, "Close", " Results ", " Intro "}},
  };
  for (const auto& c : cases) {
    ModelessDialog<tagCOMPILINGPROGRESSION> slot;
    ASSERT_EQ(GetDialogTable().Run(kDialogCompiling, nullptr, slot), 1);
    auto* dialog = dynamic_cast<DCompiling*>(slot.window.data());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    const tagCOMPILINGPROGRESSION record =
        Record(c.flags, "Compiling results...", kErrors, "Close", " Results ", " Intro ");
    slot.update(record);
    slot.update(record);  // the same record again on the next tick
    EXPECT_EQ(dialog->Texts(), c.shown) << c.flags;
    // The button asks the frame to close the window; the build is not touched.
    Click(*dialog, DCompiling::kIdButton);
    EXPECT_EQ(frame_.posted, std::vector<uint32_t>{USERMSG_CLOSE_COMPILING_DIALOG});
    frame_.posted.clear();
    delete dialog;
  }
}

// Escape and the title bar's close button ask the frame to close the window, as its
// button does, and leave it shown until the frame destroys it: a window only hidden
// would be the one the next build finds.
TEST_F(DialogsTest, EscapeAndTheCloseButtonAskTheFrameAsTheButtonDoes) {
  const struct {
    const char* name;
    std::function<void(DCompiling&)> close;
  } ways[] = {
      {"the button", [](DCompiling& dialog) { Click(dialog, DCompiling::kIdButton); }},
      {"Escape", [](DCompiling& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
      {"the close button", [](DCompiling& dialog) { dialog.close(); }},
  };
  for (const auto& way : ways) {
    ModelessDialog<tagCOMPILINGPROGRESSION> slot;
    ASSERT_EQ(GetDialogTable().Run(kDialogCompiling, nullptr, slot), 1);
    auto* dialog = dynamic_cast<DCompiling*>(slot.window.data());
    ASSERT_NE(dialog, nullptr);
    way.close(*dialog);
    EXPECT_EQ(frame_.posted, std::vector<uint32_t>{USERMSG_CLOSE_COMPILING_DIALOG}) << way.name;
    EXPECT_TRUE(dialog->isVisible()) << way.name;
    frame_.posted.clear();
    delete dialog;
  }
}

// ------------------------------------------------------------------ window list

// The window list over three windows: the active one chosen first; Activate takes
// one choice only and ends the list; Save saves each chosen window; Close Window
// closes them and the list shows what is left.
TEST_F(DialogsTest, TheWindowListActsOnTheChosenWindows) {
  std::vector<std::string> titles{"main.dfb", "pump.bas", "valve.dfb"};
  std::vector<std::string> saved, activated;
  WindowListRequest request;
  request.titles = [&] { return titles; };
  request.active = [] { return 1; };
  request.activate = [&](int index) { activated.push_back(titles[index]); };
  request.save = [&](int index) { return saved.push_back(titles[index]), true; };
  // Erasing moves later windows down by one. To leave pump.bas, windows 0 and 2 have to be closed
  // as 2 then 0, or as 0 then 1; passing 0 then 2 would reach past the last window.
  request.close = [&](int index) { titles.erase(titles.begin() + index); };
  const auto listed = [](DWindowList& dialog) {
    std::vector<std::string> rows;
    for (int row = 0; row < dialog.List()->count(); ++row)
      rows.push_back(dialog.List()->item(row)->text().toStdString());
    return rows;
  };
  const int result = RunScripted<DWindowList>(kDialogWindowList, request, [&](DWindowList& dialog) {
    QListWidget& list = *dialog.List();
    EXPECT_EQ(list.currentRow(), 1);
    list.item(0)->setSelected(true);
    list.item(2)->setSelected(true);
    // Row 1 was chosen at the start, so it has to be cleared to leave main.dfb and valve.dfb as
    // the two choices that turn Activate off.
    list.item(1)->setSelected(false);
    EXPECT_FALSE(dialog.GetControl(DWindowList::kIdActivate)->isEnabled());
    Click(dialog, DWindowList::kIdSave);
    Click(dialog, DWindowList::kIdCloseWindow);
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"pump.bas"}));
    // Closing has removed the chosen rows and selected no other, so there is nothing to close
    // until row 0 is chosen.
    EXPECT_FALSE(dialog.GetControl(DWindowList::kIdCloseWindow)->isEnabled());
    list.setCurrentRow(0);
    Click(dialog, DWindowList::kIdActivate);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(saved, (std::vector<std::string>{"main.dfb", "valve.dfb"}));
  EXPECT_EQ(activated, (std::vector<std::string>{"pump.bas"}));
}

}  // namespace
