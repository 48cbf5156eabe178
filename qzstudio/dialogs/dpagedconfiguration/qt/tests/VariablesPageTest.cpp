// The variables page on screen (offscreen): its buttons, edits ending in the grid,
// and imports and exports answered by a scripted file chooser, dialogs and boxes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string>
#include <vector>

#include "commons/xml/IdeGlobals.h"
#include "commons/xml/pinproperties.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/Page_Variables.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VariableConfigGridControl.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/plctables/PLCWordTableManager.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The page works on lists owned by the fixture, so a test can change them directly and look at
// both list and grid. Boxes get the reply held in answer, while file choosers and dialogs are
// scripted where needed. Row 0 of the grid is the header, so the variable at index n stands in row
// n + 1.
class VariablesPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUiLanguage(kUiLanguageEnglish);
    GetWorkspaceState().SetTargetName("Kestrel");
    // The call takes no board, so the target name is set before it.
    TargetBoard_DefineWordTables(tables);
    previousHandler = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          // Read when the box comes up, so a test can switch from Cancel to OK between two clicks.
          return answer;
        });
    // The page data points to members of the fixture, so the page must not outlive them.
    data.variables = &working;
    data.imported = &imported;
    data.wordTables = &tables;
    data.pins = &pins;
    // Stands in for writing the configuration and only counts, so a test can see that a save was
    // requested.
    data.saveConfiguration = [this] { ++configurationSaves; };
    page = std::make_unique<Page_Variables>(data);
    page->resize(900, 500);
    page->show();
    page->EnsureInitialised();
  }
  void TearDown() override {
    // The page goes first, while its lists and the message handler still exist.
    page.reset();
    platform::SetMessageHandler(previousHandler);
    GetPLCStatus().runState = 0;
    GetWorkspaceState().SetTargetName("");
    GetIDEConfiguration().ideOptions.folder_impexp = "";
    SetUiLanguage(kUiLanguageNone);
  }
  VariableConfigGridControl& Grid() { return page->Grid(); }
  bool Enabled(int id) { return page->GetControl(id)->isEnabled(); }
  void Click(int id) { QTest::mouseClick(static_cast<QPushButton*>(page->GetControl(id)), Qt::LeftButton); }
  // The edit of a cell ends as the grid ends it: the text stored, the page told.
  void Type(int32_t row, int32_t col, const char* text) {
    Grid().SetItemText(row, col, text);
    // The message packs the cell into one number, column in the upper 16 bits and row in the
    // lower: row 1 and column 3 give 0x00030001. The row must fit 16 bits, or it would change the
    // column.
    platform::PostedMessageEvent ended(platform::PostedMessage{
        USERMSG_GRID_ENDEDIT, 0, static_cast<intptr_t>((static_cast<uint32_t>(col) << 16) | row)});
    // sendEvent delivers at once, so the page has dealt with the edit when Type returns, and the
    // event can live on the stack.
    QCoreApplication::sendEvent(page.get(), &ended);
  }
  // Asks for the button update explicitly, so that changes a test made directly to the list or the
  // run state count as well.
  void Focus(int32_t row) {
    Grid().SetFocusCell(row, 2);
    page->UpdateButtons();
  }

  AliasVariableList working;
  AliasVariableList imported;
  PLCWordTableManager tables;
  PinPropertiesList pins;
  VariablesPageData data;
  std::unique_ptr<Page_Variables> page;
  std::vector<std::string> boxes;
  int answer = platform::kAnswerOk;
  int configurationSaves = 0;
  platform::MessageHandler previousHandler;
};

// The single row counted is the header, so an empty list still gives one row.
TEST_F(VariablesPageTest, AnEmptyTableEnablesOnlyAdd) {
  EXPECT_EQ(page->windowTitle(), "Variables");
  EXPECT_TRUE(Enabled(kIdVarAdd));
  for (int id : {kIdVarRemove, kIdVarMoveUp, kIdVarMoveDown}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(Grid().GetRowCount(), 1);
  EXPECT_EQ(Grid().GetItemText(0, kVarColAttributes), "Attributes");
}

TEST_F(VariablesPageTest, AddRemoveAndMoveThroughTheButtons) {
  Click(kIdVarAdd);
  Click(kIdVarAdd);
  Click(kIdVarAdd);
  ASSERT_EQ(working.GetCount(), 3);
  // Names count from 0 and rows from 1, so the third variable is Variable_2.
  EXPECT_EQ(Grid().GetItemText(3, kVarColName), "Variable_2");
  EXPECT_EQ(Grid().GetFocusCell().row, 3) << "the new row is selected";
  EXPECT_TRUE(Enabled(kIdVarMoveUp));
  EXPECT_FALSE(Enabled(kIdVarMoveDown));
  // Swaps rows 3 and 2 in the grid and the list alike. The focus moves with the variable, so
  // Remove below takes out Variable_2 and not its neighbour.
  Click(kIdVarMoveUp);
  EXPECT_EQ(Grid().GetItemText(2, kVarColName), "Variable_2");
  EXPECT_STREQ(working.Get(1)->tagName.GetSafeString(), "Variable_2");
  EXPECT_EQ(Grid().GetFocusCell().row, 2);
  Click(kIdVarRemove);
  EXPECT_EQ(working.GetCount(), 2);
  EXPECT_EQ(Grid().GetItemText(2, kVarColName), "Variable_1");
  // Variable_1 went from row 2 to 3 with the move; after the removal it is back in row 2 and
  // numbered anew.
  EXPECT_EQ(Grid().GetItemText(2, kVarColNumber), "2");

  working.Get(0)->lockMask = 1;
  Focus(1);
  EXPECT_FALSE(Enabled(kIdVarRemove)) << "a locked variable stays";
  Focus(2);
  EXPECT_FALSE(Enabled(kIdVarMoveUp)) << "nor does a neighbour cross it";

  // With this run state the four buttons are off, whatever row has the focus.
  GetPLCStatus().runState = 'R';
  Focus(2);
  for (int id : {kIdVarAdd, kIdVarRemove, kIdVarMoveUp, kIdVarMoveDown}) EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(VariablesPageTest, EditsEndInTheWorkingList) {
  Click(kIdVarAdd);
  Click(kIdVarAdd);
  // The address is stored in capitals and also decides the type, whose cell is then locked.
  Type(1, kVarColAddress, "%mw1000");
  EXPECT_EQ(Grid().GetItemText(1, kVarColAddress), "%MW1000");
  EXPECT_EQ(Grid().GetItemText(1, kVarColType), "WORD (16 Bits)");
  EXPECT_TRUE(Grid().IsCellReadOnly(1, kVarColType));
  EXPECT_STREQ(working.Get(0)->address.GetSafeString(), "%MW1000");
  // A duplicate name is reported but still stored, in contrast to an input that is refused.
  Type(2, kVarColName, "Variable_0");
  EXPECT_EQ(boxes, std::vector<std::string>{"Duplicated variable name"});
  EXPECT_STREQ(working.Get(1)->tagName.GetSafeString(), "Variable_0");
  Type(2, kVarColComment, "pump");
  EXPECT_STREQ(working.Get(1)->description.GetSafeString(), "pump");
}

TEST_F(VariablesPageTest, DefaultAndDefaultPinsAskFirst) {
  Click(kIdVarAdd);
  // Cancel has to leave the one variable alone. OK then replaces it with the board's 27, which
  // gives 28 rows with the header.
  answer = platform::kAnswerCancel;
  Click(kIdVarDefault);
  EXPECT_EQ(working.GetCount(), 1);
  answer = platform::kAnswerOk;
  Click(kIdVarDefault);
  EXPECT_EQ(working.GetCount(), 27);
  EXPECT_EQ(Grid().GetRowCount(), 28);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(VariablesPageTest, TheBoardsVariablesAfterTheirQuestion) {
  // The counts tell the three apart, each starting with one variable. Default replaces it and
  // leaves 27. The other two keep it and reach 1 + 27 = 28: Default Pins adds after it, so it
  // stays in row 1, while the pin resources go before it and push it to row 28.
  const struct {
    const char* what;
    std::function<void()> run;
    const char* question;
    int count;  // variables after OK, with one added before
    int kept;   // the row of the one added, 0 when it is gone
  } cases[] = {
      {"Default", [&] { Click(kIdVarDefault); }, "Are you sure to delete all the variables", 27, 0},
      {"Default Pins", [&] { Click(kIdVarDefaultPins); }, "This function will REPLACE/INSERT", 28, 1},
      {"pin resources", [&] { page->InsertPinResources(); }, "Are you sure you want to insert the PIN RESOURCES", 28,
       28},
  };
  for (const auto& c : cases) {
    working.RemoveAllItems();
    // The list was emptied behind the grid's back, so the grid is refreshed before Add, which then
    // names its variable Variable_0 again.
    page->RefreshGrid();
    Click(kIdVarAdd);
    boxes.clear();
    answer = platform::kAnswerCancel;
    c.run();
    EXPECT_EQ(working.GetCount(), 1) << c.what << ": Cancel changes nothing";
    answer = platform::kAnswerOk;
    c.run();
    // One box for the cancelled run and one for the confirmed run: the question comes each time,
    // and nothing more is reported.
    ASSERT_EQ(boxes.size(), 2u) << c.what;
    EXPECT_EQ(boxes[0].rfind(c.question, 0), 0u) << c.what << ": " << boxes[0];
    ASSERT_EQ(working.GetCount(), c.count) << c.what;
    EXPECT_EQ(Grid().GetRowCount(), c.count + 1) << c.what;
    if (c.kept != 0) {
      EXPECT_EQ(Grid().GetItemText(c.kept, kVarColName), "Variable_0") << c.what;
    }
  }
  EXPECT_GT(pins.GetCount(), 0) << "Default Pins rebuilt the pins";
}

TEST_F(VariablesPageTest, AutoMapDoesNothingAndGoesGreyWithASelection) {
  EXPECT_TRUE(Enabled(kIdVarAutoMap));
  Click(kIdVarAutoMap);
  EXPECT_EQ(working.GetCount(), 0);
  EXPECT_TRUE(boxes.empty());
  Click(kIdVarAdd);
  // Add selects the new row, and that selection is what disables the button.
  EXPECT_FALSE(Enabled(kIdVarAutoMap));
}

TEST_F(VariablesPageTest, ImportAsksAndMergesWithSuffixes) {
  qztest::TempFile file("vars.txt");
  // Pump is free, while Variable_0 collides with the variable added below. The last line has no
  // line end and must be read all the same.
  qztest::WriteWholeFile(file.path(), "1,Pump,WORD,%MW1000,Global,main\r\n2,Variable_0,BOOL,%MX1.0,,x");
  Click(kIdVarAdd);
  std::vector<std::string> dialogs;
  // Returning a path counts as the user's choice; request.save tells an open dialog from a save
  // dialog.
  ScopedFileChooserScript chooser([&](const FileChooserRequest& request) -> std::optional<std::string> {
    EXPECT_FALSE(request.save);
    return file.path();
  });
  // Runs for each dialog the import opens, so dialogs also records their order. The second one
  // appears because a name collides.
  ScopedModalScript script([&](QDialog& dialog) {
    dialogs.push_back(dialog.windowTitle().toStdString());
    dialog.accept();  // the options as they open: add, then numbered suffixes
  });
  Click(kIdVarImport);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Variable Import Options", "Duplicated variables handling"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "2 variables was imported from file " + file.path());
  // One variable from before and two imported; the grid has one row more for its header.
  ASSERT_EQ(working.GetCount(), 3);
  EXPECT_STREQ(working.Get(1)->tagName.GetSafeString(), "Pump");
  // The imported name gets the suffix and the existing Variable_0 keeps its own.
  EXPECT_STREQ(working.Get(2)->tagName.GetSafeString(), "Variable_0_1");
  EXPECT_EQ(Grid().GetRowCount(), 4);
  // The import remembers the folder of the chosen file and asks for one save of the configuration.
  EXPECT_STREQ(GetIDEConfiguration().ideOptions.folder_impexp.GetSafeString(), file.folder().c_str());
  EXPECT_EQ(configurationSaves, 1);
}

TEST_F(VariablesPageTest, ExportWritesTheWorkingList) {
  Click(kIdVarAdd);
  Type(1, kVarColAddress, "%MW4");
  qztest::TempFile file("out.txt");
  ScopedFileChooserScript chooser([&](const FileChooserRequest& request) -> std::optional<std::string> {
    EXPECT_TRUE(request.save);
    return file.path();
  });
  Click(kIdVarExport);
  // WORD comes from the address typed above. The empty comment still leaves its comma, and the
  // line ends in CR LF.
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "1,Variable_0,WORD,%MW4,Global,\r\n");
  EXPECT_EQ(boxes, std::vector<std::string>{"1 variables was exported to file " + file.path()});

  boxes.clear();
  const std::string unwritable = file.path() + "/out.txt";  // under a file: not even root writes it
  // The first script is still in scope, so this newer one has to be the one that answers the
  // second export.
  ScopedFileChooserScript failing([&](const FileChooserRequest&) -> std::optional<std::string> { return unwritable; });
  Click(kIdVarExport);
  EXPECT_EQ(boxes, std::vector<std::string>{"The file " + unwritable + " could not be written"});
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "1,Variable_0,WORD,%MW4,Global,\r\n") << "the old file kept";
}

}  // namespace
