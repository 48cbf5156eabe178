// The IDE's tree widget: a QTreeWidget whose items are TreeStore nodes, with the
// tree operations of TreeControl and a drag done by hand (mouse tracking and a
// 75 ms auto-scroll timer near the edges). Derived trees decide what may be dragged
// (CanDragItem) and which images a node shows.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <vector>

#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/controls/TreeStore.h"

// Where a point lies on the tree (combinable).
inline constexpr uint32_t kTreeHitNowhere = 0x0001;
inline constexpr uint32_t kTreeHitIcon = 0x0002;
inline constexpr uint32_t kTreeHitLabel = 0x0004;
inline constexpr uint32_t kTreeHitIndent = 0x0008;
inline constexpr uint32_t kTreeHitButton = 0x0010;
inline constexpr uint32_t kTreeHitRight = 0x0020;
inline constexpr uint32_t kTreeHitStateIcon = 0x0040;
inline constexpr uint32_t kTreeHitAbove = 0x0100;
inline constexpr uint32_t kTreeHitBelow = 0x0200;
inline constexpr uint32_t kTreeHitToRight = 0x0400;
inline constexpr uint32_t kTreeHitToLeft = 0x0800;

class kQC_TreeCtrl : public QTreeWidget, public TreeStore, public TreeControl {
 public:
  // The drag image's top-left corner lies this far right of and below the cursor.
  static constexpr int kDragImageOffset = 15;

  explicit kQC_TreeCtrl(QWidget* parent = nullptr);
  ~kQC_TreeCtrl() override;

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

  // The normal images and the state images (index 0 of the state images is never
  // shown); a node shows its state image left of its image.
  void SetImageLists(std::vector<QPixmap> images, std::vector<QPixmap> stateImages);

  // The node at a viewport point and where on it the point lies (kTreeHit... bits).
  TreeNode HitTest(const QPoint& at, uint32_t* flags) const;
  // HitTest at the cursor's position.
  TreeNode HitTestAtMessagePos(uint32_t* flags) const;

  bool CreateDragImage(TreeNode item) override;
  void DeleteDragImage() override;
  const QLabel* GetDragImage() const { return dragImage_.get(); }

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
  void UpdateIcon(QTreeWidgetItem* item);
  void UpdateAllIcons(QTreeWidgetItem* item);
  QPixmap ComposeIcon(int32_t image, int32_t stateImage) const;
  void MoveDragImage(const QPoint& global);
  // Left edge and width of the icons (state image included) inside a row's cell.
  int IconLeft(const QRect& cell) const;
  int IconWidth() const;

  std::vector<QPixmap> images_;
  std::vector<QPixmap> stateImages_;
  std::unique_ptr<QLabel> dragImage_;

  std::map<TreeNode, QTreeWidgetItem*> items_;
  TreeNode next_ = 1;
  QTimer autoScroll_;
  int ticks_ = 0;
  QPoint pressPoint_;
  TreeNode pressed_ = kNoNode;
  TreeNode highlighted_ = kNoNode;
};
