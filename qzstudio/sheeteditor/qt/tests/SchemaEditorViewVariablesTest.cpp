// A new project variable for a memory-access block whose operand names none: the
// variable dialog preset with the operand and the block's type, the variable added
// on OK, nothing for a direct address, a known variable or an operand that is no name.
#include <gtest/gtest.h>

#include <QDialog>
#include <optional>

#include "commons/text/typ1131.h"
#include "commons/vars/variablesmanager.h"
#include "platform/MessageBox.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/tests/SheetViewFixture.h"
#include "qzstudio/variables/VariablePropertiesRequest.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

// Places a block on the document's sheet, hands it to the view's new-variable command and checks
// the answer, the dialog request and the project's variable list. The dialog never opens: a scoped
// runner stands in for it, records or edits the request and returns the button. The variable list,
// the workspace's modified flag and the message handler are global, so they are reset after each
// test.
class NewVariableForBlock : public viewtest::SheetViewFixture {
 protected:
  // The OK test's message handler writes to a string local to that test, so it must not stay
  // installed once the test is over.
  void TearDown() override {
    GetProjectVariables().RemoveAllItems();
    GetWorkspaceManager().SetModified(0);
    platform::SetMessageHandler(nullptr);
    SheetViewFixture::TearDown();
  }
  // Puts a block with the given symbol and operand on the sheet and returns the object stored
  // there, not a copy. Repeated calls use the same rectangle, since only symbol and operand matter
  // to these tests.
  SchemaComponent& Block(const char* symbol, const char* operand) {
    ComponentPlacement placement;
    placement.symbolName = symbol;
    placement.reference = operand;
    placement.rect = platform::Rect{600, 400, 616, 416};
    uint16_t index = kNoIndex;
    EXPECT_EQ(DocSheet().PlaceComponent(placement, nullptr, &index), 1);
    return *static_cast<SchemaComponent*>(DocSheet().GetObject(index));
  }
};

TEST_F(NewVariableForBlock, OpensThePresetDialogOnlyForANewName) {
  AliasVariable known;
  known.tagName = "Level";
  GetProjectVariables().AddItem(&known, 1);
  struct Case {
    const char* symbol;
    const char* operand;
    int result;
    bool asked;
  };
  // A result of 1 does not mean that a variable was added: an address, a known name and another
  // kind of block also give 1, without a dialog. Only "7up", which starts with a digit and so is
  // no name, gives 0.
  const Case cases[] = {
      {"ASSIGN", "Pump", 1, true},   {"ASSIGN", "%MW10", 1, false}, {"ASSIGN", "7up", 0, false},
      {"ASSIGN", "Level", 1, false}, {"OUTPUT", "Pump", 1, false},  // no memory-access block
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case starts with nothing recorded. An empty value
    // afterwards means that the dialog was not requested.
    std::optional<VariablePropertiesRequest> asked;
    ScopedDialog dialog(SchemaEditorView::kNewVariableDialog,
                        DialogTable::Runner<VariablePropertiesRequest>([&](QWidget*, VariablePropertiesRequest& r) {
                          asked.emplace();
                          asked->variable = r.variable;
                          // Cancelling keeps "Pump" out of the list, so the last row, which uses
                          // that name again, is decided by its symbol and not by a variable that
                          // is already known.
                          return static_cast<int>(QDialog::Rejected);
                        }));
    EXPECT_EQ(view.NewVariableForBlock(Block(c.symbol, c.operand)), c.result) << c.operand;
    EXPECT_EQ(asked.has_value(), c.asked) << c.symbol << " " << c.operand;
    if (asked) {
      EXPECT_STREQ(asked->variable.tagName.GetSafeString(), c.operand);
      EXPECT_EQ(asked->variable.dataType, kIecWord);
      EXPECT_EQ(asked->variable.flags, SchemaEditorView::kNewVariableFlags);
    }
  }
  EXPECT_EQ(GetProjectVariables().GetCount(), 1);  // cancelled: nothing added
}

TEST_F(NewVariableForBlock, OkAddsTheVariableAndMarksTheWorkspace) {
  std::string told;
  platform::SetMessageHandler(
      [&](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        told = text;
        return 1;
      });
  ScopedDialog dialog(SchemaEditorView::kNewVariableDialog,
                      DialogTable::Runner<VariablePropertiesRequest>([](QWidget*, VariablePropertiesRequest& r) {
                        // Only the description is filled in here. The name has to come from the
                        // preset, which the search for "Pump" below confirms.
                        r.variable.description = "Feed pump";
                        return static_cast<int>(QDialog::Accepted);
                      }));
  EXPECT_EQ(view.NewVariableForBlock(Block("ASSIGN", "Pump")), 1);
  // The list starts empty, so a count of one shows that accepting added the variable exactly once.
  ASSERT_EQ(GetProjectVariables().GetCount(), 1);
  const AliasVariable* added = VariablesManager::FindByName(GetProjectVariables(), "Pump");
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->description.GetSafeString(), "Feed pump");
  EXPECT_EQ(GetWorkspaceManager().IsModified(), 1);
  EXPECT_EQ(told, "New variable added to table");
}

}  // namespace
