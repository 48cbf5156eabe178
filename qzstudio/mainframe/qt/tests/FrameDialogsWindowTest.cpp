// Every dialog of the dialog table, and every dialog a dialog makes itself, in a real
// window over the main frame named as the program names itself: the window system is
// given one window for it, put on the screen once at the size it shows; the title the X server holds for it
// is its own caption, nothing more; each of its controls is the
// widget under the centre of the control and takes the focus from a press of the
// mouse there, on every page; every tab shows its whole title, no text or control
// is cut off by the dialog's edges and none shows its '&' wrongly; the dialogs whose
// controls lay under their frames are pictured as the screen shows them. The clock
// sheet is looked at with the controller online, its pages settled as they are shown
// and held still while pictured. The name and property dialogs take what is
// typed into them in their first field.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "commons/os/dispatcher.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/MnemonicsShownWrongly.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "platform/qt/tests/TextsThatDoNotFit.h"
#include "platform/qt/tests/WindowManagerWindow.h"
#include "platform/qt/tests/WindowsMade.h"
#include "plclink/LinkSettings.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/PLCStatus.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/EnvironmentCopies.h"
#include "qzstudio/dialogs/FbdImportPaths.h"
#include "qzstudio/dialogs/FindRequest.h"
#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/dialogs/SheetSizeRecord.h"
#include "qzstudio/dialogs/SummaryFields.h"
#include "qzstudio/dialogs/TextProperties.h"
#include "qzstudio/dialogs/domotic/qt/DlgDomoticFunctions.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DAlterTagName.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/DVarImpOptions.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/ProjectConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/CDlgTools.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DChangeTarget.h"
#include "qzstudio/dialogs/qt/DProjectRecover.h"
#include "qzstudio/dialogs/qt/DRegCtrl.h"
#include "qzstudio/dialogs/qt/DWriteRegisters.h"
#include "qzstudio/dialogs/qt/kQC_DResourceBrowse.h"
#include "qzstudio/docview/BlockDialogRequests.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/variables/VariablePropertiesRequest.h"
#include "xchgqueue/CompilingProgression.h"

namespace {

using platform::testing::ControlsCutOff;
using platform::testing::ControlsMissedByTheMouse;
using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::MnemonicsShownWrongly;
using platform::testing::ScreenOf;
using platform::testing::TestDataPath;
using platform::testing::TextsThatDoNotFit;
using platform::testing::WindowTitleShown;

// A picture of a dialog on one of its pages (0 for a dialog without pages).
struct Picture {
  int page;
  const char* golden;
};

// One dialog to look at (the new-project shell, which has no layout and which nothing
// can show, is not one): its name in the failures, how it is opened (shown by the
// table's runner through the modal script, or made and shown by the test), the
// pictures to compare, and what holds still a page that changes on its own timer
// while it is pictured (none: nothing to hold).
struct DialogCase {
  std::string name;
  std::function<void()> open;
  std::vector<Picture> pictures;
  std::function<void(QDialog&)> holdStill;
};

class FrameDialogsWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  FrameDialogsWindowTest() {
    RegisterConfigurationDialogs();
    // No live-control thread is started: the clock sheet's requests wait in its queue.
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
  }
  ~FrameDialogsWindowTest() override { GetDispatcher().Unsubscribe(SUBSCRIBER_LIVECONTROL); }

  // The dialog shown: pictured on the pages asked for, then every control probed.
  void Look(QDialog& dialog, const DialogCase& c) {
    dialog.move(frame_->geometry().topLeft() + QPoint(60, 60));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << c.name;
    dialog.activateWindow();  // the pictures show the focus as the active window does
    EXPECT_TRUE(qztest::PumpUntilActive(dialog)) << c.name;
    auto* sheet = dynamic_cast<kQC_PropertySheet*>(&dialog);
    EXPECT_EQ(made_.TimesMade(dialog), 1) << c.name;
    EXPECT_EQ(made_.SizesShown(dialog), std::vector<QSize>{dialog.size()}) << c.name;
    EXPECT_FALSE(dialog.windowTitle().isEmpty()) << c.name;
    EXPECT_TRUE(qztest::PumpUntil([&] { return !WindowTitleShown(dialog).empty(); })) << c.name;
    EXPECT_EQ(WindowTitleShown(dialog), dialog.windowTitle().toStdString()) << c.name;
    for (const Picture& picture : c.pictures) {
      if (sheet != nullptr) sheet->SetActivePage(picture.page);
      if (c.holdStill) c.holdStill(dialog);
      QApplication::processEvents();
      EXPECT_TRUE(MatchesGolden(ScreenOf(dialog), TestDataPath(picture.golden), ImageTolerance{24, 40})) << c.name;
    }
    for (int page = 0; page < (sheet != nullptr ? sheet->GetPageCount() : 1); ++page) {
      if (sheet != nullptr) sheet->SetActivePage(page);
      QApplication::processEvents();
      for (const std::string& fault : TextsThatDoNotFit(dialog)) ADD_FAILURE() << c.name << ": " << fault;
      for (const std::string& fault : ControlsCutOff(dialog)) ADD_FAILURE() << c.name << ": " << fault;
      for (const std::string& fault : MnemonicsShownWrongly(dialog)) ADD_FAILURE() << c.name << ": " << fault;
    }
    if (sheet != nullptr) sheet->SetActivePage(0);
    for (const std::string& fault : ControlsMissedByTheMouse(dialog)) ADD_FAILURE() << c.name << ": " << fault;
    for (const QTabBar* tabs : dialog.findChildren<QTabBar*>()) {
      for (int index = 0; index < tabs->count(); ++index) {
        const QRect tab = tabs->tabRect(index);
        EXPECT_TRUE(tabs->rect().contains(tab)) << c.name << ": tab " << index;
        EXPECT_GE(tab.width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(index)))
            << c.name << ": " << tabs->tabText(index).toStdString();
      }
    }
    ++looked_;
  }

  // The table's dialog of `id` run on `data`: the first dialog it shows is looked at,
  // any other it opens meanwhile is cancelled.
  template <class Data>
  DialogCase Table(int id, const std::string& name, std::shared_ptr<Data> data, std::vector<Picture> pictures = {},
                   std::function<void(QDialog&)> holdStill = {}) {
    DialogCase c{name, {}, std::move(pictures), std::move(holdStill)};
    c.open = [this, id, data, c] {
      bool shown = false;
      ScopedModalScript script([&](QDialog& dialog) {
        if (shown) return dialog.reject();
        shown = true;
        Look(dialog, c);
        dialog.reject();
      });
      EXPECT_NE(GetDialogTable().Run(id, frame_, *data), kDialogNotRegistered) << c.name;
      EXPECT_TRUE(shown) << c.name;
      opened_.push_back(id);
    };
    return c;
  }

  // A dialog its opener makes itself, made here the same way.
  template <class Dialog, class... Arguments>
  DialogCase Made(const std::string& name, Arguments... arguments) {
    return {name,
            [this, name, arguments...] {
              Dialog dialog(frame_, arguments...);
              dialog.show();
              Look(dialog, {name, {}, {}, {}});
            },
            {},
            {}};
  }

  // The case opened with the controller online, as the program opens the dialogs
  // that talk to it: their controller buttons enabled, and so probed.
  static DialogCase Online(DialogCase c) {
    c.open = [open = c.open] {
      GetPLCStatus().online = 1;
      open();
      GetPLCStatus().online = 0;
    };
    return c;
  }
  // The clock sheet's pages poll the controller while they are shown (their queue
  // counters move): they stop, as the sheet's closing stops them.
  static void StopPolling(QDialog& dialog) {
    auto& sheet = dynamic_cast<DlgDomoticFunctions&>(dialog);
    for (Page_DomoticFunctions_Base* page : std::initializer_list<Page_DomoticFunctions_Base*>{
             &sheet.ClockTab(), &sheet.TimerTab(), &sheet.FestivityTab()})
      page->ClosePageData();
  }

  platform::testing::WindowsMade made_;
  int looked_ = 0;
  std::vector<int> opened_;
};

template <class Data>
std::shared_ptr<Data> Make() {
  return std::make_shared<Data>();
}

TEST_F(FrameDialogsWindowTest, EveryControlOfEveryDialogAnswersTheMouse) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("counter").empty());

  auto environment = Make<EnvironmentCopies>();
  environment->TakeFrom(GetIDEConfiguration().ideOptions);
  auto ports = Make<IDEConfiguration>();
  ports->CopyFrom(GetIDEConfiguration());
  ports->comm.portType = plclink::kPortUdp;  // the LAN in use: its address field enabled
  auto project = Make<ProjectConfigurationRequest>();
  project->target = GetWorkspaceState().GetTargetName().GetSafeString();
  auto caption = std::make_shared<kQC_String>("About ...");
  auto newWorkspace = Make<NameEntry>();
  newWorkspace->folder = "/Projects";
  auto rename = Make<NameEntry>();
  rename->title = "Rename";
  rename->name = "Main";
  auto value = Make<OnlineValueRequest>();
  value->reference = "%MW10";
  value->address = "%MW10";
  auto bitmap = Make<FileChoice>();
  bitmap->request = FileChooserRequest::Make(false, "Place Bitmap", "Bitmap Files (*.bmp)|*.bmp||", "bmp");
  bitmap->request.folder = folder_.path();
  auto crashRecover = Make<CrashRecoverRequest>();
  crashRecover->backupFolder = "/Projects/bck/";
  auto windows = Make<WindowListRequest>();
  windows->titles = [] { return std::vector<std::string>{"counter.dfb", "Script"}; };
  windows->active = [] { return 0; };

  const std::vector<DialogCase> cases = {
      Table(kDialogEnvironment, "Environment", environment, {{0, "dialog_environment_colors.png"}}),
      Table(kDialogPorts, "Port", ports, {{1, "dialog_port_lan.png"}}),
      Table(kDialogProjectConfiguration, "Configuration", project),
      Table(kDialogVariableProperties, "New Variable", Make<VariablePropertiesRequest>()),
      Table(kDialogFind, "Find", Make<FindRequest>(), {{0, "dialog_find.png"}}),
      Table(kDialogPageProperties, "Page Properties", Make<SheetSizeRecord>()),
      Table(kDialogSummary, "Summary", Make<SummaryInfo>()),
      Table(kDialogTextProperties, "Text Properties", Make<TextProperties>(), {{0, "dialog_text_properties.png"}}),
      Table(kDialogFbdImport, "FBD Import", Make<FbdImportPaths>()),
      Table(kDialogAbout, "About", caption, {{0, "dialog_about.png"}}),
      Table(kDialogWatchSections, "Watch Sections", Make<WatchSectionList>(), {{0, "dialog_watch_sections.png"}}),
      Table(kDialogWatchProperties, "Watch Properties", Make<WatchEntry>()),
      Table(kDialogChangeValue, "Change Value", value),
      Table(kDialogChangeIOStatus, "Change I/O Status", Make<IOStatusRequest>()),
      Table(kDialogChangeIOType, "Change I/O Type", Make<IOTypeRequest>()),
      Online(Table(kDialogClockTimers, "RTC & Week-Timer", Make<ClockTimerSheetRequest>(),
                   {{1, "dialog_week_timer.png"}, {2, "dialog_festivities.png"}}, StopPolling)),
      Table(kDialogNewSheet, "New FBD", Make<NameEntry>()),
      Table(kDialogNewFolder, "New Folder", rename),
      Table(kDialogRename, "Rename", rename),
      Table(kDialogNewWorkspace, "New Workspace", newWorkspace, {{0, "dialog_new_workspace.png"}}),
      Table(kDialogNewScript, "New Script", Make<NameEntry>()),
      Table(kDialogCrashRecover, "Crash Recover", crashRecover, {{0, "dialog_crash_recover.png"}}),
      Table(kDialogBitmapFile, "Bitmap File", bitmap),
      Table(kDialogWindowList, "Windows", windows),
      Made<DVarImpOptions>("Import Options"),
      Made<DVarImpDup>("Import Duplicates"),
      Made<DAlterTagName>("Alter Tag Name"),
      Made<DRegCtrl>("Registers", 0),
      Made<DWriteRegisters>("Write Registers"),
      Made<CDlgTools>("Tools"),
      Made<DChangeTarget>("Change Target"),
      Made<kQC_DResourceBrowse>("Resources"),
      Made<DProjectRecover>("Project Recover"),
  };
  for (const DialogCase& c : cases) c.open();

  // The compiling window is modeless: the table's runner shows it and hands it over.
  ModelessDialog<tagCOMPILINGPROGRESSION> compiling;
  ASSERT_EQ(GetDialogTable().Run(kDialogCompiling, frame_, compiling), 1);
  opened_.push_back(kDialogCompiling);
  Look(*static_cast<QDialog*>(compiling.window.data()), {"Compiling", {}, {}, {}});
  delete compiling.window.data();

  std::sort(opened_.begin(), opened_.end());
  EXPECT_EQ(opened_, GetDialogTable().Ids());  // none of the table is left out
  EXPECT_EQ(looked_, static_cast<int>(cases.size()) + 1);
}

// A name or property dialog opened: what is typed into its window goes into its first
// field, without a click.
TEST_F(FrameDialogsWindowTest, TheNameAndPropertyDialogsTakeTypingInTheirFirstField) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  const auto typed = [this](int id, auto data, int field) {
    std::string text;
    ScopedModalScript script([&](QDialog& dialog) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      dialog.activateWindow();
      EXPECT_TRUE(qztest::PumpUntilActive(dialog));
      for (const char key : std::string("Pump")) QTest::keyClick(dialog.windowHandle(), key);
      QWidget* control = dynamic_cast<DialogControls&>(dialog).GetControl(field);
      if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text().toStdString();
      if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) text = edit->toPlainText().toStdString();
      if (auto* combo = qobject_cast<QComboBox*>(control)) text = combo->currentText().toStdString();
      dialog.reject();
    });
    GetDialogTable().Run(id, frame_, *data);
    return text;
  };
  auto rename = Make<NameEntry>();
  rename->name = "Main";
  EXPECT_EQ(typed(kDialogNewSheet, Make<NameEntry>(), 659), "Pump");
  EXPECT_EQ(typed(kDialogNewScript, Make<NameEntry>(), 948), "Pump");
  EXPECT_EQ(typed(kDialogNewWorkspace, Make<NameEntry>(), 907), "Pump");
  EXPECT_EQ(typed(kDialogRename, rename, 906), "MainPump");
  EXPECT_EQ(typed(kDialogNewFolder, Make<NameEntry>(), 680), "Pump");
  EXPECT_EQ(typed(kDialogTextProperties, Make<TextProperties>(), 266), "Pump");
  EXPECT_EQ(typed(kDialogWatchProperties, Make<WatchEntry>(), 829), "Pump");
  EXPECT_EQ(typed(kDialogSummary, Make<SummaryInfo>(), SummaryTextFields()[0].id), "Pump");
  EXPECT_EQ(typed(kDialogFind, Make<FindRequest>(), 584), "Pump");
}

}  // namespace
