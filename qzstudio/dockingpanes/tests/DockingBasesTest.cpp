/*
 * Places a pane and a toolbar in a main window and checks that loading and saving their state
 * answer 1 and leave them as they were.
 */
#include <gtest/gtest.h>

#include <QMainWindow>

#include "qzstudio/dockingpanes/DockingPane.h"
#include "qzstudio/dockingpanes/QZToolBar.h"

namespace {

TEST(DockingBases, PanesAndToolbarsKeepNoState) {
  QMainWindow frame;
  // The window is the parent of both and deletes them.
  auto* pane = new DockingPane("Output", &frame);
  auto* toolbar = new QZToolBar(89, "Compile Toolbar", &frame);
  frame.addDockWidget(Qt::BottomDockWidgetArea, pane);
  frame.addToolBar(toolbar);
  EXPECT_EQ(pane->LoadState("Workspace", 0, 32938), 1);  // a pane id, not a command id
  EXPECT_EQ(pane->SaveState("Workspace", 0, 32938), 1);  // a pane id, not a command id
  EXPECT_EQ(toolbar->LoadState("Workspace", 0, 89), 1);
  EXPECT_EQ(toolbar->SaveState("Workspace", 0, 89), 1);
  EXPECT_EQ(toolbar->GetId(), 89);
  // Asked after the load and save calls, so it also shows that they did not move the pane.
  EXPECT_EQ(frame.dockWidgetArea(pane), Qt::BottomDockWidgetArea);
  EXPECT_EQ(toolbar->windowTitle(), "Compile Toolbar");
}

}  // namespace
