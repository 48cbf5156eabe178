// The operations of the IDE's trees, written once over a TreeStore: item
// accessors, expand and collapse with state images, copying and moving whole
// branches, walks with an image callback, search by value, and the drag-and-drop
// rules with their notifications. The tree widget and widget-free models share it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/MessageSink.h"
#include "qzstudio/controls/TreeStore.h"
#include "qzstudio/core/UserMessages.h"

// ExpandBranch from the first root.
inline constexpr TreeNode kRootBranch = 0xFFFFFFFF;

// The full description of one node, for copies.
struct TreeItemInfo {
  TreeNode item = kNoNode;
  std::string text;
  uint32_t state = 0;
  int32_t data = 0;
  int32_t image = 0;
  int32_t selectedImage = 0;
  uint32_t stateImageBits = 0;
};

// What an image callback fills.
struct TreeItemImageInfo {
  uint8_t reserved = 0;
  int32_t expanded = 0;
  int32_t expandedImage = 0;
  int32_t collapsedImage = 0;
  int32_t stateImage = 0;
};

// Fills the record for the node; nonzero to apply it, 0 to leave the node alone.
using TreeImageCallback = std::function<int(TreeNode node, TreeItemImageInfo& info)>;

class TreeControl {
 public:
  static constexpr int kAutoScrollMs = 75;
  static constexpr int kEdgeZone = 10;

  explicit TreeControl(TreeStore& store) : store_(store) {}
  virtual ~TreeControl() = default;

  // Receiver of the tree's posted messages (not owned; null: none).
  void SetNotifyWindow(platform::MessageSink* sink) { notify_ = sink; }

  // Overridable by derived trees.
  virtual int GetExpandImages(TreeNode item, int32_t* expandedImage, int32_t* collapsedImage);
  virtual int CanDragItem(TreeNode /*item*/) { return 0; }
  virtual int OnDragOver(TreeNode /*item*/) { return 0; }
  // The picture that follows the cursor during a drag; false when none can be made
  // for the item (the drag then does not start). Trees without a window need none.
  virtual bool CreateDragImage(TreeNode /*item*/) { return true; }
  virtual void DeleteDragImage() {}

  TreeStore& Store() { return store_; }
  const TreeStore& Store() const { return store_; }

  int32_t GetItemData(TreeNode item) const { return store_.GetData(item); }
  int SetItemImages(TreeNode item, int32_t image, int32_t selectedImage);
  int SetItemStateImage(TreeNode item, int32_t index);
  uint32_t GetStateImageBits(TreeNode item) const { return store_.GetState(item) & kTreeStateImageMask; }
  void SetStateImageBits(TreeNode item, uint32_t bits) { store_.SetState(item, bits, kTreeStateImageMask); }
  void SetItemOverlay(TreeNode item, int32_t index);
  int32_t GetItemOverlay(TreeNode item) const;
  int IsExpanded(TreeNode item) const { return (store_.GetState(item) & kTreeExpanded) != 0 ? 1 : 0; }

  int ExpandAndMark(TreeNode item);
  int CollapseAndMark(TreeNode item);
  // Mode -1 toggles; otherwise nonzero expands and 0 collapses.
  int ExpandItem(TreeNode item, int mode);
  int SetExpandState(TreeNode item, int expand, int setImages, int32_t expandedImage, int32_t collapsedImage);
  void ExpandBranch(TreeNode item, int expand);
  int DeleteItemAndCollapseParent(TreeNode item, int fix);

  int GetItemInfo(TreeNode item, TreeItemInfo& info) const;
  int SetItemFromInfo(TreeNode item, const TreeItemInfo& info);
  TreeNode InsertItemFromInfo(TreeNode parent, TreeNode after, const TreeItemInfo& info);
  // Copies the branch under `parent` (flags bit 0 first, bit 1 last, bit 1 winning),
  // children in their order; the new node or kNoNode.
  TreeNode CopyItemTree(TreeNode source, TreeNode parent, int flags);
  // Copies the branch under the new parent and deletes the original; the copy, or
  // kNoNode for the same node, a missing node or a failed copy.
  TreeNode MoveItem(TreeNode item, TreeNode newParent, int flags, const TreeImageCallback& callback);
  int ApplyItemImages(TreeNode item, int expand, const TreeImageCallback& callback);
  void RefreshAllItems(const TreeImageCallback& callback);
  void RefreshBranch(TreeNode item, const TreeImageCallback& callback);
  void RefreshItem(TreeNode item, const TreeImageCallback& callback);
  TreeNode FindItemByData(TreeNode start, int32_t data) const;
  // True when `node` is `ancestor` or lies below it.
  bool IsSelfOrDescendant(TreeNode node, TreeNode ancestor) const;

  // Drag and drop. BeginDrag answers true when the drag started (the caller then
  // runs the auto-scroll timer); DragOver takes the node under the cursor; Drop
  // ends the drag and answers false when it was cancelled (dropped on itself or a
  // descendant: nothing posted). A release without a drag posts the drop too.
  bool BeginDrag(TreeNode item);
  void DragOver(TreeNode item);
  bool Drop();
  bool IsDragging() const { return dragging_; }
  TreeNode GetDragItem() const { return dragItem_; }
  TreeNode GetDropTarget() const { return dropTarget_; }
  // Sets the drop target while auto-scrolling.
  void SetDropTarget(TreeNode item);
  void SelectionChanged(TreeNode item);

  // Ticks between two auto-scroll steps for a cursor `distance` pixels beyond the
  // edge zone: 6 at the zone, 1 from 100 pixels on.
  static int AutoScrollSlowness(int distance);

 private:
  void Post(uint32_t message, TreeNode item);
  void ApplyImages(TreeNode item, const TreeItemImageInfo& info, int32_t image);
  void RefreshOne(TreeNode item, const TreeImageCallback& callback);

  TreeStore& store_;
  platform::MessageSink* notify_ = nullptr;
  bool dragging_ = false;
  TreeNode dragItem_ = kNoNode;
  TreeNode dropTarget_ = kNoNode;
};
