// The IDE's tree widget: a QTreeWidget whose items are TreeStore nodes, with the
// tree operations of TreeControl and a drag done by hand (mouse tracking and a
// 75 ms auto-scroll timer near the edges). Derived trees decide what may be dragged
// (CanDragItem) and which images a node shows.
#pragma once

#include <QTimer>
#include <QTreeWidget>
#include <map>

#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/controls/TreeStore.h"

class kQC_TreeCtrl : public QTreeWidget, public TreeStore, public TreeControl {
 public:
  explicit kQC_TreeCtrl(QWidget* parent = nullptr);

  // TreeStore.
  TreeNode Insert(TreeNode parent, TreeNode after, const std::string& text) override;
  void Delete(TreeNode node) override;
  bool Exists(TreeNode node) const override { return items_.count(node) != 0; }
  TreeNode GetParent(TreeNode node) const override;
  std::vector<TreeNode> GetChildren(TreeNode parent) const override;
  std::string GetText(TreeNode node) const override;
  void SetText(TreeNode node, const std::string& text) override;
  int32_t GetData(TreeNode node) const override;
  void SetData(TreeNode node, int32_t data) override;
  void GetImages(TreeNode node, int32_t* image, int32_t* selectedImage) const override;
  void SetImages(TreeNode node, int32_t image, int32_t selectedImage) override;
  uint32_t GetState(TreeNode node) const override;
  void SetState(TreeNode node, uint32_t state, uint32_t mask) override;
  void Select(TreeNode node) override;
  TreeNode GetSelected() const override;
  void EnsureVisible(TreeNode node) override;
  void SetDropHighlight(TreeNode node) override;

  TreeNode NodeOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemOf(TreeNode node) const;
  bool IsAutoScrolling() const { return autoScroll_.isActive(); }
  // One auto-scroll tick for a cursor at a viewport position.
  void AutoScrollTick(const QPoint& cursor);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ForgetBranch(QTreeWidgetItem* item);

  std::map<TreeNode, QTreeWidgetItem*> items_;
  TreeNode next_ = 1;
  QTimer autoScroll_;
  int ticks_ = 0;
  QPoint pressPoint_;
  TreeNode pressed_ = kNoNode;
  TreeNode highlighted_ = kNoNode;
};
