// The grid in a real window system (a virtual X server): a list editor opened on the
// last row of a grid at the bottom of the screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <string>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/grid/qt/tests/GridEditingTest.h"

namespace {

std::string Golden(const char* name) { return std::string(std::getenv("QZ_TEST_DATA")) + "/" + name; }

TEST(GridWindow, AListOnTheLastRowAtTheScreensBottomOpensUpwardOnScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  gridtest::Window w(10, 4, 340, 190);
  w.owner.move(200, screen.bottom() + 1 - w.owner.height());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.owner));
  w.owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.owner));
  w.grid->setFocus();
  for (int i = 0; i < 4; ++i) w.grid->choices.emplace_back(platform::Format("Choice %d", i), i);
  w.grid->SetColumnType(2, GRIDEDIT_LIST, nullptr, 0);
  w.grid->SetItemText(9, 2, "Choice 2");
  w.grid->SetFocusCell(9, 2);
  w.grid->EnsureVisible(9, 2);
  ASSERT_TRUE(w.grid->IsCellVisible(9, 2));
  w.Click(9, 2);
  CInPlaceList* list = w.Open<CInPlaceList>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 30000));

  platform::Rect cell;
  w.grid->GetCellRect(9, 2, &cell);
  const QRect onScreen(list->mapToGlobal(QPoint(0, 0)), list->size());
  EXPECT_LT(list->geometry().top(), cell.top);
  EXPECT_TRUE(screen.contains(onScreen)) << onScreen.top() << " " << onScreen.bottom();
  EXPECT_EQ(list->currentRow(), 2);

  // What the screen shows: the list over the rows above the cell, its entry selected.
  const QImage shown = platform::testing::ScreenOf(w.owner);
  EXPECT_TRUE(platform::testing::MatchesGolden(shown, Golden("grid_list_upward.png"), {24, 40}));
}

}  // namespace
