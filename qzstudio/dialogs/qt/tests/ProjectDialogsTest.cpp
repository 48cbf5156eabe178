// The project's pick-one and start-up dialogs as their openers run them, with the
// user played by modal scripts: the crash recovery dialog over a backup folder, the
// user tools over a configuration archive, the target and resource choices, and the
// project recover question with its two links.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "commons/archive/ArchivePlus.h"
#include "commons/text/datetime.h"
#include "commons/text/typ1131.h"
#include "commons/vars/AliasVariable.h"
#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/UserTools.h"
#include "qzstudio/dialogs/qt/CDlgTools.h"
#include "qzstudio/dialogs/qt/CNewProjectDlg.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DChangeTarget.h"
#include "qzstudio/dialogs/qt/DProjectCrashRecover.h"
#include "qzstudio/dialogs/qt/DProjectRecover.h"
#include "qzstudio/dialogs/qt/kQC_DResourceBrowse.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/workspace/BackupManager.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace projectdialogs {
namespace {

namespace fs = std::filesystem;
using dialogstest::Click;
using dialogstest::Control;
using dialogstest::Type;

// Runs the dialog modally with `script` playing the user; the dialog's result.
template <class Dialog>
int RunWith(Dialog& dialog, const std::function<void(Dialog&)>& script) {
  // The script is handed a plain QDialog, which is ignored; the captured `dialog` goes in instead,
  // so scripts can use the concrete class without a cast. The guard has to exist before ExecModal
  // starts and stays until it has returned.
  ScopedModalScript modal([&](QDialog&) { script(dialog); });
  return ExecModal(dialog);
}

// A click on the first cell's text of the row, as the user selects it.
void ClickRow(kQC_ListCtrl& list, int row) {
  // Takes the rectangle after layout and clicks 12 pixels in from its left edge at half height, so
  // the click lands in the first column whatever the row's position.
  const QRect cell = list.visualItemRect(list.topLevelItem(row));
  list.SimulateClick(QPoint(cell.left() + 12, cell.center().y()));
}

// Every file of a folder tree with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // Keyed by full path with the content as value, so comparing two snapshots shows an added, a
  // removed and a changed file alike. Folders themselves are not recorded.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = qztest::ReadWholeFile(entry.path().string());
  }
  return files;
}

// Base fixture of the dialog tests: it fixes the interface language, registers the dialogs and
// replaces the message box with a recorder. A message raised by a dialog is answered with OK at
// once instead of waiting for a user, and tests can check that none appeared.
class ProjectDialogsTest : public ::testing::Test {
 protected:
  ProjectDialogsTest() {
    SetUiLanguage(kUiLanguageEnglish);
    RegisterConfigurationDialogs();
    // The handler captures `this`, so it must not outlive the fixture; the one it replaces is kept
    // for the destructor.
    previousMessage_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          messages_.push_back(text);
          return platform::kAnswerOk;
        });
  }
  // The destructor body runs before the members are destroyed, so the handler is gone before
  // `messages_` is.
  ~ProjectDialogsTest() override { platform::SetMessageHandler(previousMessage_); }

  std::vector<std::string> messages_;
  platform::MessageHandler previousMessage_;
};

// --- crash recovery ---------------------------------------------------------------

class CrashRecoverTest : public ProjectDialogsTest {
 protected:
  // Writes three small project files and registers each with the backup under a "./" name. The
  // archive itself is not written here; a test does that when it needs one. Paths are joined by
  // plain concatenation, so the temporary folder's path has to end in a separator.
  CrashRecoverTest() {
    fs::create_directory(project_.path() + "bck");
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"plant.qzw", "workspace"}, {"plant.pcf", "configuration"}, {"s1.dfb", std::string(3000, 's')}}) {
      qztest::WriteWholeFile(project_.path() + name, bytes);
      backup_.AddFile(project_.path() + name, "./" + name);
    }
  }
  std::string Archive() const { return project_.path() + "bck/Backup_20261214_101500.bak"; }

  // The rows of "Files in archive" and whether ">" and ">>" were enabled, as shown.
  struct Shown {
    std::vector<std::string> names;
    std::vector<std::string> dates;
    // Starts true so that a script that never ran fails the tests' EXPECT_FALSE instead of passing
    // on a default.
    bool transfer = true;
  };
  // Opens the dialog by its id on the "bck" folder and records its first state. The rows and
  // buttons are read before `more` runs, so whatever `more` selects or clicks does not alter the
  // returned values.
  Shown Show(const std::function<void(DProjectCrashRecover&)>& more = {}) {
    Shown shown;
    CrashRecoverRequest request{project_.path() + "bck/"};
    dialogstest::RunScripted<DProjectCrashRecover>(kDialogCrashRecover, request, [&](DProjectCrashRecover& dialog) {
      auto* list = Control<kQC_ListCtrl>(dialog, DProjectCrashRecover::kIdArchiveFiles);
      for (int row = 0; row < list->GetRowCount(); ++row) {
        shown.names.push_back(list->GetCellText(row, 0));
        shown.dates.push_back(list->GetCellText(row, 1));
      }
      // The two buttons are joined with "or", so false means that both were disabled.
      shown.transfer = dialog.GetControl(DProjectCrashRecover::kIdMoveOne)->isEnabled() ||
                       dialog.GetControl(DProjectCrashRecover::kIdMoveAll)->isEnabled();
      if (more) more(dialog);
    });
    return shown;
  }

  qztest::TempFolder project_;
  BackupManager backup_;
};

// Runs the dialog once for each button, selects a row, clicks, and then compares the whole project
// folder with its state before. A button may close the dialog or do nothing, but no file may
// change.
TEST_F(CrashRecoverTest, TheArchiveFilesShowWithTheirDatesAndNoButtonTouchesAFile) {
  ASSERT_EQ(backup_.WriteArchive(Archive(), project_.path() + "plant.qzw", 0), 1);
  BackupManager::Header header;
  // A second manager reads the directory back from disk, so the expected date comes from the
  // archive and not from what `backup_` holds in memory.
  BackupManager read;
  ASSERT_EQ(read.ReadArchiveDirectory(header, Archive()), 1);
  char date[kDateTimeTextSize];
  FormatDateTime(date, read.Get(0)->stamp);
  // Taken after the archive was written, so the archive is among the files that must stay
  // unchanged.
  const std::map<std::string, std::string> before = Snapshot(project_.path());

  // The int{} wrappers give the list a single element type, which a loop over a braced list needs
  // when named ids stand beside plain numbers.
  for (const int button : {int{DProjectCrashRecover::kIdMoveOne}, int{DProjectCrashRecover::kIdMoveAll},
                           int{DProjectCrashRecover::kIdTakeBackOne}, int{DProjectCrashRecover::kIdTakeBackAll},
                           int{DProjectCrashRecover::kIdBrowse}, int{DProjectCrashRecover::kIdRecover}, 1, 2}) {
    SCOPED_TRACE(button);
    bool enabledBySelection = false;
    const Shown shown = Show([&](DProjectCrashRecover& dialog) {
      EXPECT_EQ(GetWidgetText(&dialog), "Crash Project File Recover");
      EXPECT_EQ(GetWidgetText(dialog.GetControl(1290)), "Files in archive");
      auto* list = Control<kQC_ListCtrl>(dialog, DProjectCrashRecover::kIdArchiveFiles);
      // Nothing is selected when the dialog opens and both transfer buttons are disabled, as
      // `shown.transfer` records; selecting a row is what enables them.
      ClickRow(*list, 1);
      EXPECT_EQ(list->GetSelectedRow(), 1);
      enabledBySelection = dialog.GetControl(DProjectCrashRecover::kIdMoveOne)->isEnabled() &&
                           dialog.GetControl(DProjectCrashRecover::kIdMoveAll)->isEnabled();
      Click(dialog, button);
      // Even after ">" or ">>" with a row selected, the recover list stays empty, and so does the
      // list of archives.
      EXPECT_EQ(Control<kQC_ListCtrl>(dialog, DProjectCrashRecover::kIdRecoverFiles)->GetRowCount(), 0);
      EXPECT_EQ(Control<kQC_ListCtrl>(dialog, DProjectCrashRecover::kIdArchives)->GetRowCount(), 0);
    });
    EXPECT_EQ(shown.names, (std::vector<std::string>{"./plant.qzw", "./plant.pcf", "./s1.dfb"}));
    EXPECT_EQ(shown.dates, std::vector<std::string>(3, date));
    EXPECT_FALSE(shown.transfer);
    EXPECT_TRUE(enabledBySelection);
    EXPECT_EQ(Snapshot(project_.path()), before);
  }
  EXPECT_TRUE(messages_.empty());
}

// An unreadable or absent archive is treated like an empty one: no rows, disabled transfer buttons
// and no message.
TEST_F(CrashRecoverTest, WithoutAWholeArchiveTheListStaysEmptyWithoutAMessage) {
  ASSERT_EQ(backup_.WriteArchive(Archive(), project_.path() + "plant.qzw", 0), 1);
  // The full bytes are kept in memory because the cases overwrite the archive; both cut versions
  // are made from this copy and not from each other's result.
  const std::string bytes = qztest::ReadWholeFile(Archive());
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  // The cases share one folder and depend on their order. The first two rewrite the archive, the
  // third deletes the file the second left, and the last removes the folder, after which no
  // archive could be written there.
  const Case cases[] = {
      {"truncated archive", [&] { qztest::WriteWholeFile(Archive(), bytes.substr(0, bytes.size() / 2)); }},
      {"short header", [&] { qztest::WriteWholeFile(Archive(), bytes.substr(0, 100)); }},
      {"empty bck folder", [&] { fs::remove(Archive()); }},
      {"no bck folder", [&] { fs::remove_all(project_.path() + "bck"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const Shown shown = Show();
    EXPECT_TRUE(shown.names.empty());
    EXPECT_FALSE(shown.transfer);
  }
  EXPECT_TRUE(messages_.empty());
}

// --- user tools -----------------------------------------------------------------

class UserToolsDialogTest : public ProjectDialogsTest {
 protected:
  // Puts one value unrelated to the tools into the archive, so each test starts from a filled
  // archive that has no tool paths yet. EXPECT is used because the ASSERT macros return from the
  // function, which a constructor does not allow.
  UserToolsDialogTest() {
    EXPECT_EQ(archive_.Initialize(), ArchivePlus::kOk);
    EXPECT_TRUE(archive_.UpdateSectionValue("\\quenby4\\pwmparms", "pwm1freq", 1000));
  }
  // Reads one value of a tool straight from the archive, past the dialog. The key is looked up as
  // a path first, so a key that was never written gives "<missing>" and can be told from one
  // stored as an empty text.
  std::string Stored(int index, const char* key) {
    if (archive_.SelectPath((UserTools::ToolPath(index) + "\\" + key).c_str(), true) != 0) return "<missing>";
    char buffer[1100] = {};
    archive_.GetSectionString(UserTools::ToolPath(index).c_str(), key, buffer, sizeof buffer, nullptr);
    return buffer;
  }
  // Builds a new dialog on the same archive for each call, so what a later run shows can only have
  // come through the archive.
  int Run(const std::function<void(CDlgTools&)>& script) {
    CDlgTools dialog(nullptr);
    dialog.SetArchive(&archive_);
    return RunWith<CDlgTools>(dialog, script);
  }
  // QComboBox signals a change only when the index differs, so choosing the tool already shown
  // does not make the dialog leave or reload it.
  static void ChooseTool(CDlgTools& dialog, int index) {
    Control<QComboBox>(dialog, CDlgTools::kIdTool)->setCurrentIndex(index);
  }

  ArchivePlus archive_;
};

TEST_F(UserToolsDialogTest, AnArchiveWithoutToolsShowsFiveDefaultToolsAndKeepsTheirPaths) {
  Run([](CDlgTools& dialog) {
    EXPECT_EQ(GetWidgetText(&dialog), "Tools");
    for (int tool = 0; tool < UserTools::kCount; ++tool) {
      SCOPED_TRACE(tool);
      ChooseTool(dialog, tool);
      EXPECT_EQ(dialog.GetCurrent(), tool);
      for (const int id :
           {CDlgTools::kIdWorkingFolder, CDlgTools::kIdCommand, CDlgTools::kIdArguments, CDlgTools::kIdEnvironment})
        EXPECT_EQ(GetWidgetText(dialog.GetControl(id)), "") << id;
      EXPECT_EQ(dialog.GetCheck(CDlgTools::kIdDefaultConsole), 1);
      EXPECT_EQ(dialog.GetCheck(CDlgTools::kIdVirtualConsole), 0);
      EXPECT_EQ(dialog.GetCheck(CDlgTools::kIdLaunchAndForget), 1);
      EXPECT_EQ(dialog.GetCheck(CDlgTools::kIdWait), 0);
      // The timeout shows its default of 20 but is disabled, because launch-and-forget is chosen
      // and there is nothing to wait for.
      EXPECT_EQ(GetWidgetText(dialog.GetControl(CDlgTools::kIdTimeout)), "20");
      EXPECT_FALSE(dialog.GetControl(CDlgTools::kIdTimeout)->isEnabled());
      EXPECT_FALSE(dialog.GetControl(CDlgTools::kIdTimeoutSpin)->isEnabled());
    }
    dialog.reject();
  });
  // The dialog was rejected, yet every tool's path now exists: opening creates the paths. Values
  // are another matter, as the missing CMD below shows.
  for (int tool = 0; tool < UserTools::kCount; ++tool)
    EXPECT_EQ(archive_.SelectPath(UserTools::ToolPath(tool).c_str(), true), 0) << tool;
  EXPECT_EQ(Stored(0, "CMD"), "<missing>");
}

// The accepted timeout range is 20 to 300. Typing 1000 gives 300, while 7 and an empty field give
// 20, and 125 stays as it is. The clamped value is both shown and stored.
TEST_F(UserToolsDialogTest, TimeoutsAreClampedWhenShownAndWhenTheToolIsLeft) {
  // RUN "1" is the wait choice; without it the timeout field would be disabled and could not be
  // edited.
  ASSERT_TRUE(archive_.UpdateSectionString(UserTools::ToolPath(0).c_str(), "RUN", "1"));
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"1000", "300"}, Case{"7", "20"}, Case{"", "20"}, Case{"125", "125"}}) {
    SCOPED_TRACE(c.typed);
    // Set again in each round because OK stored the previous round's result. The 5 is below the
    // range, so the field opens with 20.
    ASSERT_TRUE(archive_.UpdateSectionString(UserTools::ToolPath(0).c_str(), "TOUT", "5"));
    Run([&](CDlgTools& dialog) {
      EXPECT_EQ(GetWidgetText(dialog.GetControl(CDlgTools::kIdTimeout)), "20");
      EXPECT_TRUE(dialog.GetControl(CDlgTools::kIdTimeout)->isEnabled());
      Type(dialog, CDlgTools::kIdTimeout, c.typed);
      // Leaving the tool is what clamps the typed text; coming back to tool 0 shows the value that
      // was kept.
      ChooseTool(dialog, 3);
      ChooseTool(dialog, 0);
      EXPECT_EQ(GetWidgetText(dialog.GetControl(CDlgTools::kIdTimeout)), c.shown);
      Click(dialog, 1);
    });
    EXPECT_EQ(Stored(0, "TOUT"), c.shown);
  }
}

TEST_F(UserToolsDialogTest, OkWritesTheEditsOfEveryToolShownAndCancelWritesNothing) {
  std::string loaded;
  const int cancelled = Run([&](CDlgTools& dialog) {
    // Dumped from inside the script because opening the dialog already adds the tool paths; a dump
    // taken before Run would differ even though cancelling writes nothing.
    loaded = archive_.DumpText();
    ChooseTool(dialog, 1);
    Type(dialog, CDlgTools::kIdCommand, "make");
    Click(dialog, 2);
  });
  EXPECT_EQ(cancelled, QDialog::Rejected);
  EXPECT_EQ(archive_.DumpText(), loaded);
  EXPECT_EQ(Stored(1, "CMD"), "<missing>");

  // Answers folder requests and file requests differently, so a mix-up of the two browse buttons
  // would show up in WRK and CMD.
  ScopedFileChooserScript chooser([](const FileChooserRequest& request) -> std::optional<std::string> {
    if (request.chooseFolder) return "/srv/plc/work";
    return "/usr/local/bin/flash.sh";
  });
  const int accepted = Run([](CDlgTools& dialog) {
    ChooseTool(dialog, 1);
    Click(dialog, CDlgTools::kIdBrowseFolder);
    Click(dialog, CDlgTools::kIdBrowseCommand);
    // Blanks at both ends are dropped on storing: this becomes "--port 3". The environment text
    // below loses its outer blank and last line break but keeps the break between its two lines.
    Type(dialog, CDlgTools::kIdArguments, "  --port 3  ");
    dialog.SetControlText(CDlgTools::kIdEnvironment, " PLC=1\nMODE=fast \n");
    Click(dialog, CDlgTools::kIdVirtualConsole);
    // Has to come before the timeout is typed, since that field is enabled only while waiting is
    // chosen.
    Click(dialog, CDlgTools::kIdWait);
    Type(dialog, CDlgTools::kIdTimeout, "60");
    // Moves on without OK; the edits of tool 1 must be kept by the dialog until the single OK
    // below writes them together with those of tool 3.
    ChooseTool(dialog, 3);
    // The escape ends after E9 because "t" is not a hexadecimal digit. That byte alone is not
    // valid UTF-8, so the check below shows that text is stored in a single-byte encoding and
    // comes back unchanged, without the trailing blank.
    dialog.SetControlText(CDlgTools::kIdCommand, "\xE9tat.sh ");
    Click(dialog, 1);
  });
  EXPECT_EQ(accepted, QDialog::Accepted);
  const std::pair<const char*, const char*> tool2[] = {{"WRK", "/srv/plc/work"},
                                                       {"CMD", "/usr/local/bin/flash.sh"},
                                                       {"ARG", "--port 3"},
                                                       {"ENV", "PLC=1\nMODE=fast"},
                                                       {"CON", "1"},
                                                       {"RUN", "1"},
                                                       {"TOUT", "60"}};
  for (const auto& [key, text] : tool2) EXPECT_EQ(Stored(1, key), text) << key;
  EXPECT_EQ(Stored(3, "CMD"), "\xE9tat.sh");
  // Values that were never edited are written too: tool 3 gets the default timeout, and tool 0,
  // shown only on opening, gets its console choice.
  EXPECT_EQ(Stored(3, "TOUT"), "20");
  EXPECT_EQ(Stored(0, "CON"), "0");

  // The next run shows what was written.
  Run([](CDlgTools& dialog) {
    ChooseTool(dialog, 1);
    EXPECT_EQ(GetWidgetText(dialog.GetControl(CDlgTools::kIdCommand)), "/usr/local/bin/flash.sh");
    EXPECT_EQ(dialog.GetCheck(CDlgTools::kIdVirtualConsole), 1);
    EXPECT_EQ(dialog.GetCheck(CDlgTools::kIdWait), 1);
    EXPECT_EQ(GetWidgetText(dialog.GetControl(CDlgTools::kIdTimeout)), "60");
    dialog.reject();
  });
}

TEST_F(UserToolsDialogTest, TheBrowsersStartAtTheStoredValuesAndOfferShellScripts) {
  ASSERT_TRUE(archive_.UpdateSectionString(UserTools::ToolPath(0).c_str(), "WRK", "/opt/tools"));
  ASSERT_TRUE(archive_.UpdateSectionString(UserTools::ToolPath(0).c_str(), "CMD", "/opt/tools/run.sh"));
  std::vector<FileChooserRequest> requests;
  // Returning no value plays a user who cancels the chooser, so both fields must keep their stored
  // texts; the requests are kept for the checks after the run.
  ScopedFileChooserScript chooser([&](const FileChooserRequest& request) -> std::optional<std::string> {
    requests.push_back(request);
    return std::nullopt;
  });
  Run([](CDlgTools& dialog) {
    Click(dialog, CDlgTools::kIdBrowseFolder);
    Click(dialog, CDlgTools::kIdBrowseCommand);
    EXPECT_EQ(GetWidgetText(dialog.GetControl(CDlgTools::kIdWorkingFolder)), "/opt/tools");
    EXPECT_EQ(GetWidgetText(dialog.GetControl(CDlgTools::kIdCommand)), "/opt/tools/run.sh");
  });
  // Stops the test here if a request is missing, since the lines below index both entries.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].chooseFolder);
  EXPECT_EQ(requests[0].folder, "/opt/tools");
  EXPECT_FALSE(requests[1].chooseFolder);
  EXPECT_FALSE(requests[1].save);
  EXPECT_EQ(requests[1].fileName, "/opt/tools/run.sh");
  EXPECT_EQ(requests[1].filters, (std::vector<std::string>{"All Files (*)", "Shell Scripts (*.sh)"}));
}

// --- target selection -------------------------------------------------------------

class TargetDialogTest : public ProjectDialogsTest {
 protected:
  // The two folders are the targets. The folder with a leading dot and the plain file are there to
  // be left out of the list.
  TargetDialogTest() {
    for (const char* folder : {"alpha", "BETA", ".git"}) fs::create_directory(targets_.path() + folder);
    qztest::WriteWholeFile(targets_.path() + "x.txt", "x");
  }
  // What the list showed, the highlighted text and the name "Select" stored.
  struct Shown {
    std::vector<std::string> items;
    std::string highlighted;
    std::string description;
    std::string selected;
  };
  // Records the list before touching it, then picks row `pick`, or keeps the highlighted row when
  // it is -1, and presses Select. `selection` lives outside the dialog, which writes the chosen
  // name into it, so it is read after the dialog has closed.
  Shown Run(const std::string& folder, const char* stored, int pick = -1) {
    TargetSelection selection{kQC_String(folder.c_str()), kQC_String(stored)};
    DChangeTarget dialog(nullptr);
    dialog.SetSelection(&selection);
    Shown shown;
    const int result = RunWith<DChangeTarget>(dialog, [&](DChangeTarget& d) {
      auto* list = Control<QListWidget>(d, DChangeTarget::kIdTargets);
      for (int i = 0; i < list->count(); ++i) shown.items.push_back(list->item(i)->text().toStdString());
      // An empty list has no current item; `highlighted` then stays empty.
      if (list->currentItem() != nullptr) shown.highlighted = list->currentItem()->text().toStdString();
      shown.description = GetWidgetText(d.GetControl(DChangeTarget::kIdDescription));
      if (pick >= 0) list->setCurrentRow(pick);
      Click(d, DChangeTarget::kIdSelect);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    shown.selected = selection.targetName.GetSafeString();
    return shown;
  }
  qztest::TempFolder targets_;
};

// Matching ignores case and accepts the start of a name: "BE" finds BETA. An unknown or empty name
// falls back to the first row, so "gamma" highlights ALPHA. The stored result has the folder's own
// spelling, "alpha", and not the upper case shown.
TEST_F(TargetDialogTest, TheTargetsShowUpperCaseAndTheStoredOneIsHighlighted) {
  struct Case {
    const char* stored;
    const char* highlighted;
    const char* selected;
  };
  for (const Case& c : {Case{"Beta", "BETA", "BETA"}, Case{"al", "ALPHA", "alpha"}, Case{"BE", "BETA", "BETA"},
                        Case{"gamma", "ALPHA", "alpha"}, Case{"", "ALPHA", "alpha"}}) {
    SCOPED_TRACE(c.stored);
    const Shown shown = Run(targets_.path(), c.stored);
    EXPECT_EQ(shown.items, (std::vector<std::string>{"ALPHA", "BETA"}));
    EXPECT_EQ(shown.highlighted, c.highlighted);
    EXPECT_EQ(shown.description, "");
    EXPECT_EQ(shown.selected, c.selected);
  }
  // A row picked by the user wins over the stored name.
  EXPECT_EQ(Run(targets_.path(), "Beta", 0).selected, "alpha");
}

// Select still accepts when there is nothing to choose, and the earlier "Beta" is replaced by an
// empty name and not kept.
TEST_F(TargetDialogTest, AnEmptyTargetsFolderStoresAnEmptyName) {
  qztest::TempFolder empty;
  const Shown shown = Run(empty.path(), "Beta");
  EXPECT_TRUE(shown.items.empty());
  EXPECT_EQ(shown.selected, "");
}

// --- resource browse --------------------------------------------------------------

class ResourceBrowseTest : public ProjectDialogsTest {
 protected:
  // Three variables in a fixed order that the tests use as row numbers: 0 is "Start", 1 is "Speed"
  // and 2 is a tag of forty characters, longer than the reference buffers of the tests.
  ResourceBrowseTest() {
    const std::string forty = std::string(40, 'L');
    for (const auto& [tag, address, type] : std::vector<std::tuple<std::string, const char*, uint16_t>>{
             {"Start", "%IX0.0", kIecBool}, {"Speed", "%MW10", kIecInt}, {forty, "%MD4", kIecDint}}) {
      AliasVariable v;
      v.tagName = tag.c_str();
      v.address = address;
      v.dataType = type;
      v.description = "comment";
      v.resourceName = "IN1";
      variables_.AddItem(&v, 1);
    }
  }
  // Runs the dialog with the reference; `script` picks a row (or none) before Select.
  int Run(char* reference, const std::function<void(kQC_DResourceBrowse&, kQC_ListCtrl&)>& script) {
    // `reference` is both input and output: it tells the dialog which row to select at the start,
    // and Select writes the chosen tag back into the same buffer. The tests pass buffers of 32
    // characters.
    kQC_DResourceBrowse dialog(nullptr);
    dialog.SetVariables(&variables_);
    dialog.SetReference(reference);
    return RunWith<kQC_DResourceBrowse>(
        dialog, [&](kQC_DResourceBrowse& d) { script(d, *Control<kQC_ListCtrl>(d, kQC_DResourceBrowse::kIdList)); });
  }
  AliasVariableList variables_;
};

TEST_F(ResourceBrowseTest, TheVariablesShowInTwelveColumnsWithTheReferenceSelected) {
  char reference[32] = "Speed";
  const int result = Run(reference, [](kQC_DResourceBrowse& dialog, kQC_ListCtrl& list) {
    EXPECT_EQ(GetWidgetText(&dialog), "Resource browse");
    QStringList titles;
    for (int i = 0; i < list.columnCount(); ++i) titles << list.headerItem()->text(i);
    EXPECT_EQ(titles, (QStringList{"Reference", "Address", "Type", "Comment", "I/O Name", "Def.Ref.", "Module", "Slot",
                                   "Dir", "Polarity", "Enable", "Value"}));
    EXPECT_EQ(list.header()->sectionSize(3), 240);
    ASSERT_EQ(list.GetRowCount(), 3);
    EXPECT_EQ(list.GetCellText(1, 1), "%MW10");
    EXPECT_EQ(list.GetCellText(1, 2), "INT");
    EXPECT_EQ(list.GetCellText(1, 4), "IN1");
    // The fixture sets neither of these two columns: Slot shows "1" and Def.Ref. stays empty.
    EXPECT_EQ(list.GetCellText(0, 7), "1");
    EXPECT_EQ(list.GetCellText(0, 5), "");
    EXPECT_EQ(list.GetSelectedRow(), 1);
    // A widget has the focus only while its window is active, which the window system may not
    // grant, so the focus is required only of an active dialog.
    EXPECT_TRUE(list.hasFocus() || !dialog.isActiveWindow());
    Click(dialog, kQC_DResourceBrowse::kIdSelect);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_STREQ(reference, "Speed");
}

TEST_F(ResourceBrowseTest, SelectGivesBackTheChosenRowOrLeavesTheReference) {
  struct Case {
    const char* name;
    const char* reference;
    int pick;  // -1: no row selected
    int button;
    int result;
    std::string expected;
  };
  // The forty-character tag is cut to 31 characters, leaving the last of the 32 places for the
  // terminator. With no row selected, Select accepts but leaves the reference alone; Cancel leaves
  // it even though another row was clicked.
  const Case cases[] = {
      {"forty-character tag", "Start", 2, kQC_DResourceBrowse::kIdSelect, QDialog::Accepted, std::string(31, 'L')},
      {"another row", "Start", 1, kQC_DResourceBrowse::kIdSelect, QDialog::Accepted, "Speed"},
      {"no row", "Missing", -1, kQC_DResourceBrowse::kIdSelect, QDialog::Accepted, "Missing"},
      {"cancel", "Start", 1, 2, QDialog::Rejected, "Start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char reference[32] = {};
    std::strcpy(reference, c.reference);
    const int result = Run(reference, [&](kQC_DResourceBrowse& dialog, kQC_ListCtrl& list) {
      if (c.pick >= 0) {
        ClickRow(list, c.pick);
      } else {
        // A reference that matches no variable must leave the list without a selection and not
        // fall back to the first row.
        EXPECT_EQ(list.GetSelectedRow(), -1);
      }
      Click(dialog, c.button);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(reference), c.expected);
  }
}

// --- project recover --------------------------------------------------------------

TEST_F(ProjectDialogsTest, TheRecoverQuestionAnswersThroughItsLinks) {
  struct Case {
    const char* name;
    std::function<void(DProjectRecover&, QLabel&)> act;
    int result;
    int recover;
  };
  // Only the first link accepts the dialog and sets the recover answer to 1; the second link,
  // Escape and Cancel all reject it with 0.
  const Case cases[] = {
      {"first link", [](DProjectRecover&, QLabel& text) { emit text.linkActivated("app:WM_APP_PROJECTRECOVER"); },
       QDialog::Accepted, 1},
      {"second link", [](DProjectRecover&, QLabel& text) { emit text.linkActivated("app:WM_APP_PROJECTDONOTRECOVER"); },
       QDialog::Rejected, 0},
      {"Escape", [](DProjectRecover& dialog, QLabel&) { QTest::keyClick(&dialog, Qt::Key_Escape); }, QDialog::Rejected,
       0},
      {"Cancel", [](DProjectRecover& dialog, QLabel&) { Click(dialog, 2); }, QDialog::Rejected, 0},
  };
  // The caption and group texts have no entry in the text table, so the dialog shows the
  // substitute message for their numbers. The check at the end compares it with a literal, so the
  // test does not rest on the helper alone.
  const std::string caption = MissingUiText(49);
  const std::string group = MissingUiText(543);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DProjectRecover dialog(nullptr);
    bool stillOpen = true;
    const int result = RunWith<DProjectRecover>(dialog, [&](DProjectRecover& d) {
      EXPECT_EQ(GetWidgetText(&d), caption);
      EXPECT_EQ(GetWidgetText(d.GetControl(DProjectRecover::kIdGroup)), group);
      auto* text = Control<QLabel>(d, DProjectRecover::kIdText);
      EXPECT_TRUE(text->text().contains("href=\"app:WM_APP_PROJECTRECOVER\""));
      EXPECT_TRUE(text->text().contains("href=\"app:WM_APP_PROJECTDONOTRECOVER\""));
      // A link the dialog does not know must be ignored. It is sent before the case's own action,
      // because that action closes the dialog and would hide a wrong reaction to this one.
      emit text->linkActivated("https://example.invalid/");
      stillOpen = d.isVisible();
      c.act(d, *text);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.GetRecover(), c.recover);
  }
  EXPECT_EQ(caption, "MSG CODE=49 IS MISSING FOR LANGUAGE=2");
}

// The cast gives null both for an absent control and for one of another class, so each check
// covers presence and type.
TEST(NewProjectDialogTest, IsAShellWithItsTwoEdits) {
  CNewProjectDlg dialog(nullptr);
  EXPECT_NE(qobject_cast<QLineEdit*>(dialog.GetControl(CNewProjectDlg::kIdFirstEdit)), nullptr);
  EXPECT_NE(qobject_cast<QLineEdit*>(dialog.GetControl(CNewProjectDlg::kIdSecondEdit)), nullptr);
  EXPECT_EQ(dialog.GetTemplateId(), 31);
}

}  // namespace
}  // namespace projectdialogs
