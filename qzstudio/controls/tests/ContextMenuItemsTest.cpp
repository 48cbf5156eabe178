/*
 * Checks the context menus that BuildContextMenuItems makes for a kind and a set of state flags.
 * Outline builds a kind's list and flattens it into one string, so that order, separators, greyed
 * and checked items are compared in a single expectation; the later tests read the items' texts
 * and ids directly. The builder also depends on two process-wide settings, the UI language and the
 * running process mask, so the fixture sets the language before each test and resets both
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"

namespace {

// The kind as one text: command names (the panes' own codes as numbers), "-" for separators, "~" before a greyed item,
// "*" before a checked one.
std::string Outline(int kind, uint32_t flags) {
  std::string out;
  for (const ContextMenuItem& item : BuildContextMenuItems(kind, flags)) {
    // The blank goes in before each entry but the first, so an empty list gives "" and a menu that
    // opens with a separator starts with "-", as kind 6 does.
    if (!out.empty()) out += ' ';
    if (item.separator) {
      out += '-';
      continue;
    }
    // The grey mark is written before the check mark, so an item that is both reads "~*5"; the
    // expected strings rely on this order.
    if (!item.enabled) out += '~';
    if (item.checked) out += '*';
    const CommandAction* command = FindCommandAction(static_cast<uint16_t>(item.id));
    out += command ? command->name : std::to_string(item.id);
  }
  return out;
}

class ContextMenuItemsTest : public ::testing::Test {
 protected:
  // The expected texts are English, and under language 3 a command's text can be empty, so each
  // test has to start from a known language.
  void SetUp() override { SetUiLanguage(kUiLanguageEnglish); }
  // Both settings outlive the test object. googletest runs TearDown even after a failed ASSERT, so
  // a mask set by one test cannot grey items in the next.
  void TearDown() override {
    SetUiLanguage(kUiLanguageNone);
    GetRunningProcessMask() = 0;
  }
};

// With flags 0 the items that need a state bit appear greyed rather than missing. Kinds 23 and -1
// have no menu and give an empty list, not an error.
TEST_F(ContextMenuItemsTest, EveryKindInOrder) {
  const struct {
    int kind;
    const char* outline;
  } cases[] = {
      {0, "~kCmdAddProject - ~kCmdWorkspaceProperties - kCmdExpand kCmdCollapse"},
      {1, "~7 ~8 - 1 - 12"},
      {2, "2 - 5 - 6 - 3 - 4"},
      {3,
       "kCmdAddFolder - kCmdNewSheet - kCmdAddExistingSheet - kCmdImportSheet - ~kCmdNewFileGroup - kCmdRename - "
       "kCmdRemoveProject - kCmdOutputFiles - kCmdExpand kCmdCollapse"},
      {4,
       "kCmdAddFolder - kCmdNewSheet - kCmdNewScript - kCmdAddExistingSheet - kCmdImportSheet - ~kCmdNewFileGroup - "
       "kCmdRename - kCmdRemoveSourceFolder - kCmdExpand kCmdCollapse"},
      {5,
       "kCmdAddFolder - kCmdNewSheet - kCmdNewScript - kCmdAddExistingSheet - kCmdImportSheet - kCmdContextDelete - "
       "~kCmdFolderProperties - kCmdRename - kCmdRemoveProject - kCmdExpand kCmdCollapse"},
      {6, "- kCmdOpenDocumentMenu kCmdPageProperties - ~kCmdActivateDebugWindow - kCmdRename - kCmdContextDelete"},
      {7,
       "kCmdContextCopy ~kCmdDeleteComponent - kCmdComponentProperties - ~kCmdAddWatch kCmdRemoveWatch - "
       "~kCmdChangeIoType - ~kCmdChangeIoStatus ~kCmdChangeValue"},
      {8, "kCmdContextCopy - kCmdDeleteWire"},
      {9, "kCmdContextCopy - kCmdTextProperties - kCmdContextDelete"},
      {10, "~kCmdContextPasteAtCursor - ~kCmdContextPaste - kCmdResetPointer - kCmdDeselectAll"},
      {11,
       "~kCmdContextCopy - ~kCmdContextDelete ~kCmdContextPaste ~kCmdContextPasteAtCursor - kCmdResetPointer - "
       "kCmdDeselectAll"},
      {12, "~kCmdContextCopy - kCmdContextDelete"},
      {13, "~10 - 9"},
      {14, "~kCmdContextCopy - ~kCmdContextDelete - kCmdResetPointer - kCmdDeselectAll"},
      {15, "kCmdPageProperties - kCmdResetPointer - kCmdDeselectAll"},
      {16, "kCmdCloseDocument - kCmdSaveDocument"},
      {17, "11 - 12"},
      {18, "11 - 12"},
      {19, "11 - 12"},
      {20, "kCmdAddLibraryUnit"},
      {21, "kCmdEditComponent"},
      {22, "kCmdCompileScript - kCmdContextDelete"},
      {23, ""},
      {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Outline(c.kind, 0), c.outline) << c.kind;
}

// The bits change marks, not the list: entries and order stay as with flags 0. In kind 1, item 7
// needs 0x4, item 8 needs 0x4 and 0x8 together, and 0x2 greys both even with those set. In kind 2,
// 0x1 checks item 5, and 0x10 greys 2, 5 and 6 without removing the check. In kind 13, 0x100
// enables item 10 unless 0x2 is set as well.
TEST_F(ContextMenuItemsTest, StateBitsOfTheKinds) {
  const struct {
    int kind;
    uint32_t flags;
    const char* outline;
  } cases[] = {
      {1, 0x4 | 0x8, "7 8 - 1 - 12"},
      {1, 0x4, "7 ~8 - 1 - 12"},
      {1, 0x8, "~7 ~8 - 1 - 12"},
      {1, 0x2 | 0x4 | 0x8, "~7 ~8 - 1 - 12"},
      {2, 0x1, "2 - *5 - 6 - 3 - 4"},
      {2, 0x1 | 0x10, "~2 - ~*5 - ~6 - 3 - 4"},
      {6, 0x1000,
       "- kCmdOpenDocumentMenu kCmdPageProperties - kCmdActivateDebugWindow - kCmdRename - kCmdContextDelete"},
      {7, 0x20 | 0x200 | 0x400 | 0x800 | 0x2000,
       "kCmdContextCopy kCmdDeleteComponent - kCmdComponentProperties - kCmdAddWatch kCmdRemoveWatch - "
       "kCmdChangeIoType - kCmdChangeIoStatus kCmdChangeValue"},
      {10, 0x80, "kCmdContextPasteAtCursor - kCmdContextPaste - kCmdResetPointer - kCmdDeselectAll"},
      {11, 0x20 | 0x40 | 0x80,
       "kCmdContextCopy - kCmdContextDelete kCmdContextPaste kCmdContextPasteAtCursor - kCmdResetPointer - "
       "kCmdDeselectAll"},
      {13, 0x100, "10 - 9"},
      {13, 0x100 | 0x2, "~10 - 9"},
      {14, 0x40 | 0x20, "kCmdContextCopy - kCmdContextDelete - kCmdResetPointer - kCmdDeselectAll"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outline(c.kind, c.flags), c.outline) << c.kind << " " << c.flags;
}

TEST_F(ContextMenuItemsTest, PropertiesGreyedWhileAProcessRuns) {
  // The function returns a reference to the shared mask, so this assignment reaches the builder.
  // The mask is consulted on each build: the same kind and flags give an enabled
  // kCmdComponentProperties again once it is back to 0.
  GetRunningProcessMask() = 0x200;
  EXPECT_EQ(Outline(7, 0x20),
            "kCmdContextCopy kCmdDeleteComponent - ~kCmdComponentProperties - ~kCmdAddWatch kCmdRemoveWatch - "
            "~kCmdChangeIoType - ~kCmdChangeIoStatus ~kCmdChangeValue");
  GetRunningProcessMask() = 0;
  EXPECT_EQ(Outline(7, 0x20),
            "kCmdContextCopy kCmdDeleteComponent - kCmdComponentProperties - ~kCmdAddWatch kCmdRemoveWatch - "
            "~kCmdChangeIoType - ~kCmdChangeIoStatus ~kCmdChangeValue");
}

TEST_F(ContextMenuItemsTest, TextsFromTheUiTableOrLiteral) {
  const std::vector<ContextMenuItem> workspace = BuildContextMenuItems(3, 0);
  EXPECT_EQ(workspace[0].text, "Add Folder");
  // Separators take an index too: in kind 3 the entries 1, 3 and 5 are separators, so entry 6 is
  // the fourth command, kCmdImportSheet.
  EXPECT_EQ(workspace[6].text, "Import FBD (QZ 2.x)");
  EXPECT_EQ(BuildContextMenuItems(1, 0)[0].text, "Go to help");
  EXPECT_EQ(BuildContextMenuItems(17, 0)[2].text, "Copy");
  // Another language tells the two text sources apart: the command's text from the UI table comes
  // back empty, while the pane's item 9 keeps its literal.
  SetUiLanguage(3);
  EXPECT_EQ(BuildContextMenuItems(22, 0)[0].text, "");
  EXPECT_EQ(BuildContextMenuItems(13, 0)[2].text, "Clear Find Window");
}

// A menu takes a '&' for the mark of a mnemonic: no item of any kind holds a '&' that
// was meant to be read (one before a blank or at the end, which the menu hides).
TEST_F(ContextMenuItemsTest, NoItemHidesAnAmpersand) {
  for (int kind = 0; kind < kContextMenuKinds; ++kind) {
    for (const ContextMenuItem& item : BuildContextMenuItems(kind, 0)) {
      // The step of 2 jumps over the character after the '&', so a doubled "&&", which a menu
      // shows as one '&', is found once. In "A && B" the find is at 2, followed by '&', and the
      // search goes on at 4 instead of taking the second '&' for a hidden one. Past the end of the
      // text, find returns npos and the loop stops.
      for (std::size_t at = item.text.find('&'); at != std::string::npos; at = item.text.find('&', at + 2)) {
        const bool hidden = at + 1 == item.text.size() || item.text[at + 1] == ' ';
        EXPECT_FALSE(hidden) << kind << ": " << item.text;
      }
    }
  }
}

// Every item of every kind that carries a command id is a row of the command table and
// shows that row's UI text; the items of the panes' own codes (below the command ids)
// have their own texts.
TEST_F(ContextMenuItemsTest, EveryCommandItemIsARowOfTheCommandTable) {
  int commands = 0;
  for (int kind = 0; kind < kContextMenuKinds; ++kind) {
    for (const ContextMenuItem& item : BuildContextMenuItems(kind, 0)) {
      if (item.separator) continue;
      EXPECT_FALSE(item.text.empty()) << kind << ": " << item.id;
      EXPECT_NE(item.text, "???") << kind << ": " << item.id;
      // Ids from 32768 to 65535 pass the cast below unchanged; smaller ones are not looked up in
      // the table.
      if (item.id < 32768) continue;
      ++commands;
      const CommandAction* action = FindCommandAction(static_cast<uint16_t>(item.id));
      // These two checks end the test on a null pointer, because the comparison after them reads
      // through it.
      ASSERT_NE(action, nullptr) << kind << ": " << item.id;
      ASSERT_NE(action->uiText, nullptr) << action->name;
      EXPECT_EQ(item.text, action->uiText) << action->name;
    }
  }
  // The total catches an item that vanishes or loses its command id, which the loop alone would
  // pass over. It equals the number of command names in the flags 0 outlines, such as 4 for kind
  // 0, 10 for kind 3 and none for kind 13, so adding or removing a command item means changing it.
  EXPECT_EQ(commands, 78);
}

}  // namespace
