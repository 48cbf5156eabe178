// The command table walked row by row: one row and one name per id, the texts a user
// sees never empty nor "???", and menu 128 built only of rows that have a menu text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/UiTexts.h"

namespace {

bool Shown(const char* text) { return text != nullptr && *text != '\0' && std::string_view(text) != "???"; }

TEST(ActionTableTest, EveryIdHasOneRowAndOneName) {
  std::set<std::string> names;
  uint16_t previous = 0;
  for (const CommandAction& action : CommandActions()) {
    EXPECT_GT(action.id, previous) << action.name << ": ids ascend, each once";
    previous = action.id;
    EXPECT_GE(action.id, 32768) << action.name;
    EXPECT_EQ(FindCommandAction(action.id), &action) << action.name;
    ASSERT_NE(action.name, nullptr) << action.id;
    EXPECT_EQ(std::string_view(action.name).substr(0, 4), "kCmd") << action.name;
    EXPECT_TRUE(names.insert(action.name).second) << action.name << " names two ids";
  }
  for (const uint16_t none : {0, 1, 32768, 32773, 57600, 65535}) EXPECT_EQ(FindCommandAction(none), nullptr) << none;
}

// A text in the table is shown somewhere (the menu bar, the status bar and tooltip, a
// right-click menu), so none is empty or "???"; a command string holds the status text
// and the tooltip, both said.
TEST(ActionTableTest, NoShownTextIsEmptyOrQuestionMarks) {
  for (const CommandAction& action : CommandActions()) {
    for (const char* text : {action.text, action.prompt, action.uiText, action.image}) {
      if (text != nullptr) {
        EXPECT_TRUE(Shown(text)) << action.name;
      }
    }
    ASSERT_NE(action.accelerator, nullptr) << action.name;
    if (action.prompt == nullptr) continue;
    const std::string_view prompt(action.prompt);
    const std::size_t end = prompt.find('\n');
    ASSERT_NE(end, std::string_view::npos) << action.name;
    EXPECT_GT(end, 0u) << action.name;
    EXPECT_LT(end + 1, prompt.size()) << action.name;
  }
}

TEST(ActionTableTest, EveryMenuItemIsARowWithAMenuText) {
  int items = 0;
  for (const MenuRow& row : MainMenuRows()) {
    if (row.kind == MenuRowKind::kPopup) {
      EXPECT_TRUE(Shown(row.text));
    }
    if (row.kind != MenuRowKind::kItem) continue;
    ++items;
    const CommandAction* action = FindCommandAction(row.id);
    ASSERT_NE(action, nullptr) << row.id;
    EXPECT_TRUE(Shown(action->text)) << action->name;
    EXPECT_TRUE(Shown(action->prompt)) << action->name;
  }
  EXPECT_EQ(items, 68);
}

// The UI texts of command ids are the table's: the right-click menus show them in
// English, and other languages behave for them as for any other code.
TEST(ActionTableTest, UiTextsOfCommandsComeFromTheTable) {
  SetUiLanguage(kUiLanguageEnglish);
  for (const CommandAction& action : CommandActions()) {
    if (action.uiText != nullptr) {
      EXPECT_STREQ(GetUiText(action.id), action.uiText) << action.name;
    }
  }
  EXPECT_STREQ(GetUiText(kCmdPageProperties), "Sheet properties");
  EXPECT_STREQ(GetUiText(kCmdAteRun), "MSG CODE=32951 IS MISSING FOR LANGUAGE=2");
  SetUiLanguage(1);
  EXPECT_EQ(GetUiText(kCmdPageProperties), nullptr);
  SetUiLanguage(kUiLanguageNone);
  EXPECT_STREQ(GetUiText(kCmdPageProperties), "MSG CODE=32842 IS MISSING FOR LANGUAGE=0");
}

}  // namespace
