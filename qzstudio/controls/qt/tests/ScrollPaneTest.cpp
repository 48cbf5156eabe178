/*
 * Lays out a line edit, a combo box and many text rows in a scroll pane, then drags the vertical
 * bar and checks where the controls go.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>

#include "qzstudio/controls/qt/ScrollPane.h"

namespace {

TEST(ScrollPane, DraggingMovesTheControlsAndCombosDropAfterwards) {
  QWidget owner;
  owner.resize(300, 200);
  ScrollPane pane(&owner);
  auto* edit = new QLineEdit(&pane);
  auto* combo = new QComboBox(&pane);
  pane.SetColor(1, 0xF0CCCC);
  LayoutNode* root = pane.GetRootNode();
  pane.Layout().AddControl("edit", 0, 0, 100, 22, 200, 22, root, edit);
  pane.Layout().AddControl("combo", 1, 1, 100, 22, 200, 22, root, combo);
  // Eighteen more rows make the contents higher than the 200 pixel pane, which gives the bar
  // something to scroll.
  for (int row = 2; row < 20; ++row) pane.Layout().AddText("line", row, 50, 20, 150, 20, root);
  pane.ArrangeLayout();
  owner.show();
  pane.SetContentSize(300, 200);
  const QRect comboAtRest = combo->geometry();
  // At rest the combo's height includes its drop-down part: 22 closed plus 200.
  EXPECT_EQ(comboAtRest.height(), 22 + 200);
  QScrollBar* bar = pane.VerticalBar();
  const int content = pane.Layout().GetRoot()->rect.bottom;
  EXPECT_EQ(bar->maximum(), content - bar->height());  // all of the contents reachable
  EXPECT_GT(bar->maximum(), 91);

  // While the slider is held the combo shrinks to its closed height of 22, and releasing it
  // restores 222 at the scrolled position.
  bar->setSliderDown(true);
  bar->setSliderPosition(50);
  QCoreApplication::processEvents();
  EXPECT_EQ(pane.GetScrollY(), 50);
  EXPECT_EQ(combo->geometry().top(), comboAtRest.top() - 50);
  EXPECT_EQ(combo->geometry().height(), 22);
  // The edit rests at 16, so scrolling by 50 puts it at -34, above the visible area.
  EXPECT_EQ(edit->geometry().top(), 16 - 50);
  bar->setSliderDown(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(combo->geometry().height(), 22 + 200);
  EXPECT_EQ(combo->geometry().top(), comboAtRest.top() - 50);
}

}  // namespace
