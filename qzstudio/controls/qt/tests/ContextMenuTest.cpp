/*
 * Checks which command a context menu answers, with the blocking display replaced by a function
 * that picks an action or none. Show builds the menu for a kind, passes it to that function with
 * the position, and returns the chosen action's command, or 0.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "qzstudio/controls/qt/ContextMenu.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/UiTexts.h"

namespace {

// Picks the action with that command, recording where the menu was shown.
ContextMenu::Runner Choose(int id, QPoint* shownAt) {
  // The lambda writes through `shownAt`, so the point must live as long as the menu that keeps the
  // runner.
  return [id, shownAt](QMenu& menu, const QPoint& at) -> QAction* {
    *shownAt = at;
    for (QAction* action : menu.actions()) {
      if (!action->isSeparator() && action->data().toInt() == id) return action;
    }
    return nullptr;
  };
}

TEST(ContextMenu, ShowAnswersTheChosenCommand) {
  // The language is global: it is set because the texts are compared, and reset at the end for
  // other tests.
  SetUiLanguage(kUiLanguageEnglish);
  QPoint at;
  ContextMenu menu(Choose(kCmdContextDelete, &at));
  EXPECT_EQ(menu.Show(22, 120, 240, nullptr, 0), kCmdContextDelete);
  EXPECT_EQ(at, QPoint(120, 240));
  const QList<QAction*> actions = menu.GetMenu()->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "Compile");
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(menu.Show(2, 0, 0, nullptr, 0x11), 0);  // not in kind 2
  const QList<QAction*> watch = menu.GetMenu()->actions();
  // The last argument, 0x11, appears in the third entry as checked and disabled at once.
  EXPECT_TRUE(watch[2]->isChecked());
  EXPECT_FALSE(watch[2]->isEnabled());
  SetUiLanguage(kUiLanguageNone);
}

TEST(ContextMenu, DismissedMenuAndUnknownKindAnswerZero) {
  int runs = 0;
  ContextMenu menu([&runs](QMenu&, const QPoint&) -> QAction* {
    ++runs;
    return nullptr;
  });
  EXPECT_EQ(menu.Show(1, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(runs, 1);
  // Kind 23 answers 0 as a dismissed menu does, but the unchanged run count shows that no menu was
  // offered.
  EXPECT_EQ(menu.Show(23, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(runs, 1);
}

}  // namespace
