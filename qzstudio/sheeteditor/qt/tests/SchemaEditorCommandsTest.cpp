// The sheet view's commands on the fixture sheet: Delete (a cut) and Paste, undo
// after a paste, paste at the right button's point by the sheet's edge, a database
// with no room for the cut, Export Block and Import Block with the paste tool's
// drop, and the right-button menus by what is selected and where the press lies.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/PLCStatus.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/schemaeditor/SchemaConstants.h"
#include "qzstudio/sheeteditor/qt/tests/SheetViewFixture.h"
#include "testsupport/TempFile.h"

namespace {

using platform::Point;
using platform::Rect;

class SheetCommands : public viewtest::SheetViewFixture {
 protected:
  void SetUp() override {
    SetUiLanguage(kUiLanguageEnglish);
    SheetViewFixture::SetUp();
  }
  void TearDown() override {
    platform::SetMessageHandler({});
    SetUiLanguage(kUiLanguageNone);
    SheetViewFixture::TearDown();
  }
  // The objects alive now.
  int Live() {
    int count = 0;
    uint16_t index = 0;
    for (SchemaItem* item = DocSheet().GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = DocSheet().GetNextItem(index, kMaskInUse, kAtCurrentTime))
      ++count;
    return count;
  }
  // The first live object of the type on the document's sheet.
  uint16_t First(uint8_t type) {
    uint16_t index = 0;
    for (SchemaItem* item = DocSheet().GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = DocSheet().GetNextItem(index, kMaskInUse, kAtCurrentTime))
      if (item->object != nullptr && item->object->GetType() == type) return index;
    return kNoIndex;
  }
  void SelectOnly(uint16_t index) {
    DocSheet().DeselectAll();
    DocSheet().SelectItem(index, true);
    view.RefreshSelectionFrame();
    view.InvalidateDrawing();
    Settle();
  }
  void SelectEverything() {
    SelectionRecord all;
    all.kind = SelectionRecord::SELECTION_ALL;
    DocSheet().SelectByRecord(all);
    view.RefreshSelectionFrame();
    Settle();
  }
  Rect SelectionExtent() {
    Rect r;
    DocSheet().GetSelectionListExtent(r);
    return r;
  }
  // The pick extent of the first selected component (its label is measured apart).
  Rect SelectedComponent() {
    for (int p = 0; p < DocSheet().GetSelectionCount(); ++p) {
      const SchemaObject* object = DocSheet().GetObject(DocSheet().GetSelectionObjectIndex(p));
      if (object == nullptr || object->GetType() != kSchemaComponent) continue;
      Rect r;
      object->GetPicksExtent(r, nullptr);
      return r;
    }
    return Rect{};
  }
  // The point inside an object that hits it (its picks' centre).
  Point Inside(uint16_t index) { return DocSheet().GetObject(index)->GetCenter(); }
  // Right press and release at the sheet point; the menu's item texts (empty when no
  // menu opened), choosing the item of `choose` when given.
  std::vector<std::string> RightClick(Point p, int choose = 0) {
    std::vector<std::string> texts;
    view.SetContextMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
      QAction* chosen = nullptr;
      for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        texts.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (grey)"));
        if (action->data().toInt() == choose) chosen = action;
      }
      return chosen;
    });
    RightPress(p);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, At(p));
    Settle();
    return texts;
  }
};

TEST_F(SheetCommands, DeleteThenPasteBringsTheObjectsBackCentredAndSnapped) {
  SelectEverything();
  const int objects = Live();
  ASSERT_GT(objects, 10);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Live(), 0);
  ASSERT_TRUE(view.QueryCommand(kCmdPaste).enabled);
  ASSERT_TRUE(view.OnCommand(kCmdPaste));
  EXPECT_EQ(Live(), objects);
  EXPECT_EQ(DocSheet().GetSelectionCount() > 0, true);
  const Rect pasted = SelectionExtent();
  EXPECT_EQ(pasted.left % 8, 0);
  EXPECT_EQ(pasted.top % 8, 0);
  const Rect visible = view.Geometry().GetVisibleSheetRect(true);
  EXPECT_LE(std::abs((pasted.left + pasted.right) / 2 - (visible.left + visible.right) / 2), 8);
  EXPECT_LE(std::abs((pasted.top + pasted.bottom) / 2 - (visible.top + visible.bottom) / 2), 8);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(SheetCommands, UndoAfterAPasteRemovesThePastedObjectsAndLeavesTheDocumentModified) {
  const int objects = Live();
  SelectOnly(First(kSchemaComponent));
  const int copied = DocSheet().GetSelectionCount();
  ASSERT_TRUE(view.OnCommand(kCmdCopy));
  ASSERT_TRUE(view.OnCommand(kCmdPaste));
  ASSERT_EQ(Live(), objects + copied);
  doc.SetModifiedFlag(false);  // as after a save
  ASSERT_TRUE(view.QueryCommand(kCmdUndo).enabled);
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Live(), objects);
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(view.OnCommand(kCmdRedo));
  EXPECT_EQ(Live(), objects + copied);
}

// The view's keys are their commands' in the command table: "+" and "-" with or
// without Shift, the others with exactly their modifiers.
TEST(SheetCommandKeys, EachKeyRunsItsCommand) {
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    uint16_t command;
  } cases[] = {
      {Qt::Key_Z, ctrl, kCmdUndo},
      {Qt::Key_Y, ctrl, kCmdRedo},
      {Qt::Key_X, ctrl, kCmdCut},
      {Qt::Key_C, ctrl, kCmdCopy},
      {Qt::Key_V, ctrl, kCmdPaste},
      {Qt::Key_F, ctrl, kCmdZoomFit},
      {Qt::Key_1, ctrl, kCmdZoomOneToOne},
      {Qt::Key_Plus, Qt::NoModifier, kCmdZoomInCentre},
      {Qt::Key_Plus, Qt::ShiftModifier, kCmdZoomInCentre},
      {Qt::Key_Minus, Qt::NoModifier, kCmdZoomOutCentre},
      {Qt::Key_G, ctrlShift, kCmdShortcutGnd},
      {Qt::Key_T, ctrlShift, kCmdShortcutIdent},
      {Qt::Key_K, ctrlShift, kCmdShortcutConst},
      {Qt::Key_I, ctrlShift, kCmdShortcutInput},
      {Qt::Key_N, ctrlShift, kCmdShortcutNcInput},
      {Qt::Key_R, ctrlShift, kCmdShortcutRelay},
      {Qt::Key_O, ctrlShift, kCmdShortcutOutput},
      {Qt::Key_Z, ctrlShift, 0},
      {Qt::Key_F, Qt::NoModifier, 0},
      {Qt::Key_G, ctrl, 0},
      {Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, 0},
      {Qt::Key_S, ctrl, 0},  // Save All is the frame's
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SchemaEditorView::CommandOfKey(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers;
  }
}

TEST_F(SheetCommands, PasteAtTheCursorByTheSheetsEdgeLandsShiftedInside) {
  view.FitToWindow();
  Settle();
  SelectOnly(First(kSchemaComponent));
  const Rect copied = SelectedComponent();
  ASSERT_TRUE(view.OnCommand(kCmdCopy));
  const platform::Size usable = view.Geometry().GetUsableSheetSize();
  const Point corner{usable.cx - 4, usable.cy - 4};
  const std::vector<std::string> texts = RightClick(corner, kCmdContextPasteAtCursor);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Paste (Cursor Point)");
  const Rect pasted = SelectedComponent();
  EXPECT_EQ(pasted.Width(), copied.Width());
  EXPECT_LE(pasted.right, usable.cx);
  EXPECT_LE(pasted.bottom, usable.cy);
  EXPECT_GT(pasted.right, usable.cx - 16);  // moved in only as far as needed
  EXPECT_GT(pasted.bottom, usable.cy - 16);
}

TEST_F(SheetCommands, ASheetWithoutRoomForTheCutSaysCantUndoAndKeepsTheObjects) {
  ASSERT_TRUE(DocSheet().Init(4));
  for (int32_t y : {16, 32, 48}) ASSERT_EQ(DocSheet().AddWire({16, y}, {64, y}, 2, false, nullptr), 1);
  SelectEverything();
  ASSERT_GT(DocSheet().GetSelectionCount(), DocSheet().GetFreeCount());
  std::vector<std::string> messages;
  platform::SetMessageHandler(
      [&](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        messages.push_back(text);
        return platform::kAnswerOk;
      });
  Key(Qt::Key_Delete);
  EXPECT_EQ(messages, std::vector<std::string>{"Can't undo"});
  EXPECT_EQ(Live(), 3);
}

TEST_F(SheetCommands, ExportThenImportAndADropGiveTheSameObjectsAtTheSnappedOffset) {
  qztest::TempFolder folder;
  kQC_String& impexp = GetIDEConfiguration().ideOptions.folder_impexp;
  const kQC_String kept = impexp;
  impexp = folder.path().c_str();
  const std::string file = folder.path() + "pump.ieb";
  std::vector<FileChooserRequest> asked;
  ScopedFileChooserScript script([&](const FileChooserRequest& request) -> std::optional<std::string> {
    asked.push_back(request);
    return file;
  });
  const uint16_t timer = First(kSchemaComponent);
  SelectOnly(timer);
  const Rect original = SelectedComponent();
  Rect block;  // every selected object's picks
  DocSheet().GetSelectedObjectsExtent(block, true);
  const int copied = DocSheet().GetSelectionCount();
  ASSERT_EQ(view.ExportBlock(), 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[0].folder, folder.path());
  EXPECT_EQ(asked[0].fileName, "*.ieb");
  EXPECT_EQ(asked[0].defaultExtension, "ieb");
  ASSERT_TRUE(std::filesystem::exists(file));

  ASSERT_EQ(view.ImportBlock(), 1);
  EXPECT_FALSE(asked[1].save);
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPaste);
  const int32_t left = block.left / 8 * 8, top = block.top / 8 * 8;  // the block's snapped corner
  const int before = Live();
  const Point drop{400, 320};
  Move(drop);
  Press(drop);
  Release(drop);
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPointer);
  EXPECT_EQ(Live(), before + copied);
  const Rect landed = SelectedComponent();
  EXPECT_EQ(landed.left, original.left - left + drop.x);
  EXPECT_EQ(landed.top, original.top - top + drop.y);
  EXPECT_EQ(landed.Width(), original.Width());
  impexp = kept;
}

TEST_F(SheetCommands, ExportWithNothingSelectedAsksForNoFile) {
  int asked = 0;
  ScopedFileChooserScript script([&](const FileChooserRequest&) -> std::optional<std::string> {
    ++asked;
    return std::nullopt;
  });
  DocSheet().DeselectAll();
  EXPECT_FALSE(view.QueryCommand(kCmdExportBlock).enabled);
  EXPECT_FALSE(view.OnCommand(kCmdExportBlock));
  EXPECT_EQ(view.ExportBlock(), 0);
  EXPECT_EQ(asked, 0);
}

// The menu a right press brings for what is selected and where the press lies.
TEST_F(SheetCommands, TheRightButtonsMenuFollowsTheSelectionAndThePress) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* what;
    uint8_t selectType;  // 0: nothing selected
    bool onObject;
    Texts expected;
  };
  const Case cases[] = {
      {"a wire", kSchemaWire, true, {"Copy", "Delete wire"}},
      {"a text", kSchemaText, true, {"Copy", "Properties", "Delete"}},
      {"a bitmap", kSchemaBitmap, true, {"Copy", "Delete"}},
      {"a bookmark square", kSchemaBookmarkSquare, true, {}},
      {"one object, the press elsewhere",
       kSchemaWire,
       false,
       {"Paste (Cursor Point)", "Paste", "Reset to pointer", "Deselect All"}},
      {"nothing, with sheet objects on the clipboard",
       0,
       false,
       {"Copy (grey)", "Delete (grey)", "Paste", "Paste (Cursor Point)", "Reset to pointer", "Deselect All"}},
  };
  SelectOnly(First(kSchemaWire));
  ASSERT_TRUE(view.OnCommand(kCmdCopy));
  for (const Case& c : cases) {
    uint16_t object = kNoIndex;
    if (c.selectType == 0) {
      DocSheet().DeselectAll();
      view.RefreshSelectionFrame();
      Settle();
    } else {
      object = First(c.selectType);
      ASSERT_NE(object, kNoIndex) << c.what;
      SelectOnly(object);
    }
    const Point at = c.onObject ? Inside(object) : Point{1200, 900};
    EXPECT_EQ(RightClick(at), c.expected) << c.what;
  }
  // A component's menu; inside a selection of many, the selection's menu.
  const uint16_t contact = First(kSchemaComponent);
  SelectOnly(contact);
  const Texts shown = RightClick(Inside(contact));
  ASSERT_EQ(shown.size(), 8u);
  // A host without a watch window has nothing to watch with.
  EXPECT_EQ(Texts(shown.begin(), shown.begin() + 5),
            (Texts{"Copy", "Delete", "Properties", "Add Watch (grey)", "Remove Watch"}));
  EXPECT_EQ(shown[6], "Change I/O Status (grey)");  // only while the controller runs
  EXPECT_EQ(shown[7], "Change Value (grey)");
  SelectEverything();
  EXPECT_EQ(RightClick(Inside(contact)),
            (Texts{"Copy", "Delete", "Paste", "Paste (Cursor Point)", "Reset to pointer", "Deselect All"}));
}

// The on-line items of a block's menu follow the controller: while it runs, an input
// offers Change I/O Status and a variable reader (16 or 32 bits) Change Value, in the
// debug diagram as on the sheet; a coil and a timer offer neither; Change I/O Type is
// offered only on an I/O block of a sheet, while the controller stands.
TEST_F(SheetCommands, TheOnLineItemsFollowTheBlockAndTheControllersRunState) {
  const uint16_t reader = PlaceOnDocument("READVAR", {104, 720}, "%MW10");
  const uint16_t wideReader = PlaceOnDocument("RDVAR32", {304, 720}, "%MD10");
  using Texts = std::vector<std::string>;
  const uint16_t input = First(kSchemaComponent);  // the contact
  Settle();
  const struct {
    const char* what;
    char mode, runState;
    std::vector<uint16_t> blocks;
    Texts expected;  // Change I/O Type, Change I/O Status, Change Value
  } cases[] = {
      {"an input, running", 'D', 'R', {input}, {"Change I/O Type (grey)", "Change I/O Status", "Change Value (grey)"}},
      {"an input, running, on the sheet",
       'N',
       'R',
       {input},
       {"Change I/O Type (grey)", "Change I/O Status", "Change Value (grey)"}},
      {"an input, stopped", 'N', 'S', {input}, {"Change I/O Type", "Change I/O Status (grey)", "Change Value (grey)"}},
      {"a variable reader, running",
       'D',
       'R',
       {reader, wideReader},
       {"Change I/O Type (grey)", "Change I/O Status (grey)", "Change Value"}},
      {"a coil and a timer, running",
       'D',
       'R',
       {coil, timer},
       {"Change I/O Type (grey)", "Change I/O Status (grey)", "Change Value (grey)"}},
      {"a variable reader, stopped",
       'D',
       'S',
       {reader, wideReader},
       {"Change I/O Type (grey)", "Change I/O Status (grey)", "Change Value (grey)"}},
  };
  const char runState = GetPLCStatus().GetRunState();
  for (const auto& c : cases) {
    doc.SetMode(c.mode);
    GetPLCStatus().runState = c.runState;
    for (const uint16_t block : c.blocks) {
      ASSERT_NE(block, kNoIndex) << c.what;
      SelectOnly(block);
      const Texts shown = RightClick(Inside(block));
      ASSERT_EQ(shown.size(), 8u) << c.what;
      EXPECT_EQ(Texts(shown.begin() + 5, shown.end()), c.expected) << c.what;
    }
  }
  GetPLCStatus().runState = runState;
  doc.SetMode(SchemaEditorDoc::kNormal);
}

// In a debug diagram the empty sheet's menu is the sheet menu, whatever the clipboard holds.
TEST_F(SheetCommands, ADebugDiagramOffersTheSheetMenu) {
  SelectOnly(First(kSchemaWire));
  ASSERT_TRUE(view.OnCommand(kCmdCopy));
  doc.SetMode(SchemaEditorDoc::kDebug);
  EXPECT_EQ(RightClick(Point{1200, 900}),
            (std::vector<std::string>{"Sheet properties", "Reset to pointer", "Deselect All"}));
  doc.SetMode(SchemaEditorDoc::kNormal);
}

}  // namespace
