// A component's properties from the sheet in the frame: a double click on the
// counter sample's literal opens the property dialog runtime's window; what is typed
// there and confirmed rewrites the literal, its reference texts and the document's
// modified state, and a dialog left without a change leaves all of them as they were.
// The dialog offers the project's variables, and watches follow a changed reference.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "propdialogs/PropertyDialogWindow.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/watches/qt/WatchWindow.h"
#include "symengine/compnent/BrowsingString.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

using qztest::PumpUntil;

// The property dialog's window while it is shown, or null.
PropertyDialogWindow* ShownDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<PropertyDialogWindow*>(w);
    if (dialog != nullptr && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

class FrameSheetPropertiesTest : public ::testing::Test, protected qztest::FrameFixture {
 protected:
  FrameSheetPropertiesTest() {
    EXPECT_TRUE(initialised_);
    EXPECT_FALSE(OpenSample("counter").empty());
    WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    doc_ = item != nullptr ? dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item->documentId)) : nullptr;
  }
  SchemaEditorView& View() { return ViewOf(doc_); }
  // The literal's component, selected and shown.
  SchemaComponent* SelectLiteral() {
    SchemaEditor& sheet = *doc_->GetSheet();
    uint16_t index = 0;
    for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
      auto* component = dynamic_cast<SchemaComponent*>(item->object);
      if (component == nullptr || component->symbolName != "IDENT") continue;
      sheet.DeselectAll();
      sheet.SelectItem(index, true);
      View().RefreshSelectionFrame();
      View().InvalidateDrawing();
      View().viewport()->repaint();
      return component;
    }
    return nullptr;
  }
  // Double-clicks the component with the dialog answered by typing `text` into the
  // reference and pressing `key` (`shownDialog` runs first); true when the dialog was
  // shown.
  bool EditProperties(const SchemaComponent& component, const char* text, Qt::Key key,
                      const std::function<void()>& shownDialog = {}) {
    bool shown = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      PropertyDialogWindow* dialog = ShownDialog();
      if (dialog == nullptr || shown) return;
      shown = true;
      if (shownDialog) shownDialog();
      kQC_PropertyDialogEngine* engine = dialog->Engine();
      auto* edit = qobject_cast<QLineEdit*>(engine->GetEntry(engine->LocateControl("REFERENCE"))->window.data());
      if (edit == nullptr) return QTest::keyClick(dialog, Qt::Key_Escape);
      edit->selectAll();
      QTest::keyClicks(edit, text);
      QTest::keyClick(edit, key);
    });
    answer.start();
    const platform::Point centre = View().Geometry().SheetToDevice(component.GetCenter());
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
    return shown;
  }

  SchemaEditorDoc* doc_ = nullptr;
};

TEST_F(FrameSheetPropertiesTest, TheLiteralsDialogRewritesItOnlyWhenItChanged) {
  struct Case {
    const char* typed;
    Qt::Key key;
    const char* reference;  // after the dialog
    const char* address;
    bool modified;
  };
  const Case cases[] = {
      {"2", Qt::Key_Return, "2", "", true},
      {"9", Qt::Key_Escape, "2", "", false},
      {"%MW10", Qt::Key_Return, "%MW10", "%MW10", true},
  };
  ASSERT_NE(doc_, nullptr);
  for (const Case& c : cases) {
    SchemaComponent* before = SelectLiteral();
    ASSERT_NE(before, nullptr);
    doc_->SetModifiedFlag(false);
    EXPECT_TRUE(EditProperties(*before, c.typed, c.key)) << c.typed;
    EXPECT_EQ(doc_->IsModified(), c.modified) << c.typed;
    // The literal the sheet shows now: a change made a new version of it.
    const SchemaComponent* literal = SelectLiteral();
    ASSERT_NE(literal, nullptr);
    EXPECT_STREQ(literal->reference.GetSafeString(), c.reference) << c.typed;
    EXPECT_STREQ(literal->GetData()->GetOwnDataReference(), c.reference) << c.typed;
    EXPECT_STREQ(literal->GetData()->GetPrivateReference(), c.reference) << c.typed;
    EXPECT_STREQ(literal->address.GetSafeString(), c.address) << c.typed;
  }
}

// The names a property dialog offers for a block's variable: the project's variables
// in their order, as they are when the dialog opens.
TEST_F(FrameSheetPropertiesTest, TheDialogOffersTheProjectsVariablesOfTheMoment) {
  ASSERT_NE(doc_, nullptr);
  const auto offered = [](const SchemaComponent& component) {
    std::vector<std::string> names;
    const ComponentV200& data = *component.GetData();
    const ResourcePlugItem* reference =
        data.GetSymbol()->GetResourcePlugItemList()->SearchResourceItemByName("REFERENCE");
    const BrowsingString* cell = StringCells::InSlot(data.GetDataPointer(), reference->offset);
    if (cell == nullptr || cell->GetBrowsingList() == nullptr) return names;
    for (int i = 0; i < cell->GetBrowsingList()->GetCount(); ++i)
      names.emplace_back(cell->GetBrowsingList()->Get(i)->GetSafeString());
    return names;
  };
  const std::vector<std::vector<std::string>> cases = {{"Start", "Stop", "Level"}, {"Level"}, {}};
  for (const std::vector<std::string>& variables : cases) {
    GetProjectVariables().RemoveAllItems();
    for (const std::string& name : variables) {
      AliasVariable variable;
      variable.tagName = name.c_str();
      GetProjectVariables().AddItem(&variable, 1);
    }
    SchemaComponent* literal = SelectLiteral();
    ASSERT_NE(literal, nullptr);
    std::vector<std::string> shown;
    EXPECT_TRUE(EditProperties(*literal, "2", Qt::Key_Escape, [&] { shown = offered(*literal); }));
    EXPECT_EQ(shown, variables);
  }
}

// A watched block whose reference changes: the Watches pane shows the new reference.
// The document's sheet is known to its watches by the document's id.
TEST_F(FrameSheetPropertiesTest, AWatchedBlockTakesItsNewReferenceIntoTheWatchesPane) {
  ASSERT_NE(doc_, nullptr);
  SchemaEditor& sheet = *doc_->GetSheet();
  SchemaComponent* counter = nullptr;
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr && !counter;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    auto* component = dynamic_cast<SchemaComponent*>(item->object);
    if (component != nullptr && component->symbolName == "CTU") counter = component;
  }
  ASSERT_NE(counter, nullptr);
  SheetEditorHost& host = GetSheetEditorHost();
  ASSERT_EQ(host.AddComponentWatches(doc_->GetDocumentId(), *counter), 1);
  const WatchWindowModel& watches = frame_->GetWatchPane()->Model();
  ASSERT_FALSE(watches.Rows().empty());
  counter->GetData()->SetPrivateReference("C7");
  counter->reference = "C7";
  host.UpdateComponentWatches(doc_->GetDocumentId(), *counter);
  for (const WatchRow& row : watches.Rows()) EXPECT_EQ(row.cells[2], "C7");
  // The sheet's deletion hook names the sheet by the number its watches use, so the
  // components the document frees at its end leave no watch linked to them.
  EXPECT_EQ(sheet.GetSheetNumber(), doc_->GetDocumentId());
}

// The menu and toolbar commands of the sheet go to the current sheet window's view
// first: clipboard and undo follow the sheet's state, the grid switch reaches the view
// and the action shows it.
TEST_F(FrameSheetPropertiesTest, SheetCommandsGoToTheCurrentSheetView) {
  ASSERT_NE(doc_, nullptr);
  SchemaEditor& sheet = *doc_->GetSheet();
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdUndo));  // nothing to undo after the load
  EXPECT_FALSE(frame_->IsCommandEnabled(kCmdCopy));  // nothing selected
  ASSERT_NE(SelectLiteral(), nullptr);
  const int objects = sheet.GetActiveCount();
  EXPECT_EQ(frame_->ExecuteCommand(kCmdCopy), 1);
  EXPECT_EQ(frame_->ExecuteCommand(kCmdPaste), 1);
  EXPECT_GT(sheet.GetActiveCount(), objects);
  EXPECT_TRUE(frame_->IsCommandEnabled(kCmdUndo));
  EXPECT_EQ(frame_->ExecuteCommand(kCmdGrid), 1);
  EXPECT_FALSE(View().Painting().IsGridShown());
  EXPECT_FALSE(frame_->FindAction(kCmdGrid)->isChecked());
  EXPECT_EQ(frame_->ExecuteCommand(kCmdGrid), 1);
  EXPECT_TRUE(View().Painting().IsGridShown());
  EXPECT_TRUE(frame_->FindAction(kCmdGrid)->isChecked());
}

}  // namespace
