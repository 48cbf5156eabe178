#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UiTexts.h"

namespace {

// The kind as one text: command ids, "-" for separators, "~" before a greyed item,
// "*" before a checked one.
std::string Outline(int kind, uint32_t flags) {
  std::string out;
  for (const ContextMenuItem& item : BuildContextMenuItems(kind, flags)) {
    if (!out.empty()) out += ' ';
    if (item.separator) {
      out += '-';
      continue;
    }
    if (!item.enabled) out += '~';
    if (item.checked) out += '*';
    out += std::to_string(item.id);
  }
  return out;
}

class ContextMenuItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUiLanguage(kUiLanguageEnglish); }
  void TearDown() override {
    SetUiLanguage(kUiLanguageNone);
    GetRunningProcessMask() = 0;
  }
};

TEST_F(ContextMenuItemsTest, EveryKindInOrder) {
  const struct {
    int kind;
    const char* outline;
  } cases[] = {
      {0, "~32852 - ~32853 - 32975 32976"},
      {1, "~7 ~8 - 1 - 12"},
      {2, "2 - 5 - 6 - 3 - 4"},
      {3, "32854 - 32855 - 32950 - 32856 - ~32857 - 32858 - 32948 - 32959 - 32975 32976"},
      {4, "32854 - 32855 - 32861 - 32950 - 32856 - ~32857 - 32858 - 32949 - 32975 32976"},
      {5, "32854 - 32855 - 32861 - 32950 - 32856 - 32839 - ~32859 - 32858 - 32948 - 32975 32976"},
      {6, "- 32977 32842 - ~32932 - 32858 - 32839"},
      {7, "32837 ~32844 - 32845 - ~32846 32847 - ~32848 - ~32849 ~32850"},
      {8, "32837 - 32843"},
      {9, "32837 - 32851 - 32839"},
      {10, "~32841 - ~32840 - 32960 - 32961"},
      {11, "~32837 - ~32839 ~32840 ~32841 - 32960 - 32961"},
      {12, "~32837 - 32839"},
      {13, "~10 - 9"},
      {14, "~32837 - ~32839 - 32960 - 32961"},
      {15, "32842 - 32960 - 32961"},
      {16, "32930 - 32931"},
      {17, "11 - 12"},
      {18, "11 - 12"},
      {19, "11 - 12"},
      {20, "32966"},
      {21, "32967"},
      {22, "32971 - 32839"},
      {23, ""},
      {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Outline(c.kind, 0), c.outline) << c.kind;
}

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
      {6, 0x1000, "- 32977 32842 - 32932 - 32858 - 32839"},
      {7, 0x20 | 0x200 | 0x400 | 0x800 | 0x2000, "32837 32844 - 32845 - 32846 32847 - 32848 - 32849 32850"},
      {10, 0x80, "32841 - 32840 - 32960 - 32961"},
      {11, 0x20 | 0x40 | 0x80, "32837 - 32839 32840 32841 - 32960 - 32961"},
      {13, 0x100, "10 - 9"},
      {13, 0x100 | 0x2, "~10 - 9"},
      {14, 0x40 | 0x20, "32837 - 32839 - 32960 - 32961"},
  };
  for (const auto& c : cases) EXPECT_EQ(Outline(c.kind, c.flags), c.outline) << c.kind << " " << c.flags;
}

TEST_F(ContextMenuItemsTest, PropertiesGreyedWhileAProcessRuns) {
  GetRunningProcessMask() = 0x200;
  EXPECT_EQ(Outline(7, 0x20), "32837 32844 - ~32845 - ~32846 32847 - ~32848 - ~32849 ~32850");
  GetRunningProcessMask() = 0;
  EXPECT_EQ(Outline(7, 0x20), "32837 32844 - 32845 - ~32846 32847 - ~32848 - ~32849 ~32850");
}

TEST_F(ContextMenuItemsTest, TextsFromTheUiTableOrLiteral) {
  const std::vector<ContextMenuItem> workspace = BuildContextMenuItems(3, 0);
  EXPECT_EQ(workspace[0].text, "Add Folder");
  EXPECT_EQ(workspace[6].text, "Import FBD (QZ 2.x)");
  EXPECT_EQ(BuildContextMenuItems(1, 0)[0].text, "Go to help");
  EXPECT_EQ(BuildContextMenuItems(17, 0)[2].text, "Copy");
  SetUiLanguage(3);
  EXPECT_EQ(BuildContextMenuItems(22, 0)[0].text, "");
  EXPECT_EQ(BuildContextMenuItems(13, 0)[2].text, "Clear Find Window");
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
      if (item.id < 32768) continue;
      ++commands;
      const CommandAction* action = FindCommandAction(static_cast<uint16_t>(item.id));
      ASSERT_NE(action, nullptr) << kind << ": " << item.id;
      ASSERT_NE(action->uiText, nullptr) << action->name;
      EXPECT_EQ(item.text, action->uiText) << action->name;
    }
  }
  EXPECT_EQ(commands, 78);
}

}  // namespace
