// The tree of the WorkSpace pane, which the workspace fills: its images (bitmaps 971
// and 972), its drop rules (only Source Files and user folders take a drop; the
// cursor says so), and its mouse handling: a context menu per kind of node whose
// commands go to the main frame, a double click that opens a document, and the
// expand button.
#pragma once

#include <functional>

#include "qzstudio/controls/qt/ContextMenu.h"
#include "qzstudio/controls/qt/kQC_TreeCtrl.h"
#include "qzstudio/core/UserMessages.h"

class WorkSpaceTreeCtrl : public kQC_TreeCtrl {
 public:
  explicit WorkSpaceTreeCtrl(QWidget* parent = nullptr, ContextMenu::Runner menuRunner = {});

  int CanDragItem(TreeNode item) override;
  // Drops go to Source Files and user folders only: the arrow over them, "no" elsewhere.
  int OnDragOver(TreeNode item) override;
  // Ends the drag's picture and its cursor.
  void DeleteDragImage() override;

  // The context menu kind of a node by its data; -1 for none.
  static int MenuKindOf(int32_t data);
  const ContextMenu& GetContextMenu() const { return menu_; }

 protected:
  // The state images show whether a folder is open: the toolkit draws no expander.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ShowMenu(TreeNode node, const QPoint& global);
  void RunCommand(TreeNode node, uint32_t command);

  ContextMenu menu_;
};
