/*
 * Runs item, branch and drag operations on a tree by reading and writing through store_, so the
 * nodes live in the store and only the drag state and the message receiver are kept here. Copying
 * reads a node into a TreeItemInfo, inserts a new node from it and recurses into the children;
 * moving is such a copy followed by deleting the original, so a moved branch gets new node ids. A
 * drag runs from BeginDrag through DragOver to Drop, and its start and end reach the owner as
 * posted messages.
 */
#include "qzstudio/controls/TreeControl.h"

#include <algorithm>

namespace {

constexpr int kStateImageShift = 12;
constexpr int kOverlayShift = 8;
// The state bits a copy takes over: state image, expanded, expanded once, partly expanded.
constexpr uint32_t kCopiedState = 0xF0E0;
constexpr int kExpandedMark = 1;
constexpr int kCollapsedMark = 2;

}  // namespace

int TreeControl::GetExpandImages(TreeNode /*item*/, int32_t* /*expandedImage*/, int32_t* /*collapsedImage*/) {
  return 1;
}

int TreeControl::SetItemImages(TreeNode item, int32_t image, int32_t selectedImage) {
  store_.SetImages(item, image, selectedImage);
  return 1;
}

int TreeControl::SetItemStateImage(TreeNode item, int32_t index) {
  // Index 2 becomes 0x2000; bits shifted beyond kTreeStateImageMask are dropped by the mask.
  SetStateImageBits(item, static_cast<uint32_t>(index) << kStateImageShift);
  return 1;
}

void TreeControl::SetItemOverlay(TreeNode item, int32_t index) {
  store_.SetState(item, static_cast<uint32_t>(index) << kOverlayShift, kTreeOverlayMask);
}

int32_t TreeControl::GetItemOverlay(TreeNode item) const {
  return static_cast<int32_t>((store_.GetState(item) & kTreeOverlayMask) >> kOverlayShift);
}

int TreeControl::ExpandAndMark(TreeNode item) {
  // A childless node is refused with 0 and keeps its state bits and mark.
  if (!store_.HasChildren(item)) return 0;
  store_.SetState(item, kTreeExpanded, kTreeExpanded);
  SetItemStateImage(item, kExpandedMark);
  // Expanding shifts the rows below the node, so the selected node is brought back into view.
  store_.EnsureVisible(store_.GetSelected());
  return 1;
}

int TreeControl::CollapseAndMark(TreeNode item) {
  store_.SetState(item, 0, kTreeExpanded);
  SetItemStateImage(item, kCollapsedMark);
  store_.EnsureVisible(store_.GetSelected());
  return 1;
}

int TreeControl::ExpandItem(TreeNode item, int mode) {
  const int expand = mode == -1 ? !IsExpanded(item) : mode != 0;
  int32_t expandedImage = 0;
  int32_t collapsedImage = 0;
  // The base GetExpandImages writes nothing, so both images stay 0 unless a derived tree fills
  // them in.
  GetExpandImages(item, &expandedImage, &collapsedImage);
  return SetExpandState(item, expand, 1, expandedImage, collapsedImage);
}

int TreeControl::SetExpandState(TreeNode item, int expand, int setImages, int32_t expandedImage,
                                int32_t collapsedImage) {
  const int result = expand != 0 ? ExpandAndMark(item) : CollapseAndMark(item);
  if (setImages == 0) return result;
  // Tested after the change: expanding a childless node returns 0, yet the node still gets the
  // collapsed image.
  const int32_t image = IsExpanded(item) && store_.HasChildren(item) ? expandedImage : collapsedImage;
  store_.SetImages(item, image, image);
  return result;
}

void TreeControl::ExpandBranch(TreeNode item, int expand) {
  if (item == kRootBranch) item = store_.GetFirstRoot();
  if (!store_.HasChildren(item)) return;
  if (expand != 0)
    ExpandAndMark(item);
  else
    CollapseAndMark(item);
  for (const TreeNode child : store_.GetChildren(item)) ExpandBranch(child, expand);
}

int TreeControl::DeleteItemAndCollapseParent(TreeNode item, int fix) {
  // Read before the deletion, since a deleted node has no parent left to ask for.
  const TreeNode parent = store_.GetParent(item);
  store_.Delete(item);
  if (fix == 0) return 1;
  if (parent == kNoNode) return 0;
  if (!store_.HasChildren(parent)) CollapseAndMark(parent);
  return 1;
}

int TreeControl::GetItemInfo(TreeNode item, TreeItemInfo& info) const {
  info.item = item;
  info.text = store_.GetText(item);
  info.state = store_.GetState(item);
  info.data = store_.GetData(item);
  store_.GetImages(item, &info.image, &info.selectedImage);
  info.stateImageBits = info.state & kTreeStateImageMask;
  return 1;
}

int TreeControl::SetItemFromInfo(TreeNode item, const TreeItemInfo& info) {
  store_.SetData(item, info.data);
  // The overlay bits are outside kCopiedState, so the node keeps its own overlay. The state image
  // bits are inside it, but the SetStateImageBits call below writes them again, so
  // info.stateImageBits wins when the two differ.
  store_.SetState(item, info.state, kCopiedState);
  store_.SetText(item, info.text);
  store_.SetImages(item, info.image, info.selectedImage);
  SetStateImageBits(item, info.stateImageBits);
  return 1;
}

TreeNode TreeControl::InsertItemFromInfo(TreeNode parent, TreeNode after, const TreeItemInfo& info) {
  const TreeNode item = store_.Insert(parent, after, info.text);
  if (item == kNoNode) return kNoNode;
  store_.SetData(item, info.data);
  // Takes over the state image alone; the new node has no children yet, so the expanded bit is
  // left out.
  store_.SetState(item, info.state, kTreeStateImageMask);
  store_.SetImages(item, info.image, info.selectedImage);
  return item;
}

TreeNode TreeControl::CopyItemTree(TreeNode source, TreeNode parent, int flags) {
  // With neither flag set the place stays kNoNode, which Insert takes as the end.
  TreeNode place = kNoNode;
  if (flags & 1) place = kInsertFirst;
  if (flags & 2) place = kInsertLast;
  TreeItemInfo info;
  GetItemInfo(source, info);
  const TreeNode copy = InsertItemFromInfo(parent, place, info);
  if (copy == kNoNode) return kNoNode;
  SetItemFromInfo(copy, info);
  for (const TreeNode child : store_.GetChildren(source)) CopyItemTree(child, copy, 2);
  // Copied nodes with children end up expanded and carry the expanded mark, whatever the source
  // showed. For a leaf ExpandBranch returns at once, so it keeps the state image it was given.
  ExpandBranch(copy, store_.HasChildren(copy) ? 1 : 0);
  return copy;
}

TreeNode TreeControl::MoveItem(TreeNode item, TreeNode newParent, int flags, const TreeImageCallback& callback) {
  if (item == newParent || item == kNoNode || newParent == kNoNode) return kNoNode;
  // Must be read while the original still exists; it is needed after the deletion to collapse a
  // parent that lost its last child.
  const TreeNode oldParent = store_.GetParent(item);
  const TreeNode copy = CopyItemTree(item, newParent, flags);
  if (copy == kNoNode) return kNoNode;
  store_.Delete(item);
  if (oldParent != kNoNode && !store_.HasChildren(oldParent)) ApplyItemImages(oldParent, 0, callback);
  ApplyItemImages(newParent, IsExpanded(newParent), callback);
  store_.Select(newParent);
  return copy;
}

int TreeControl::ApplyItemImages(TreeNode item, int expand, const TreeImageCallback& callback) {
  TreeItemImageInfo info;
  if (expand != 0) {
    if (!store_.HasChildren(item)) return 0;
    store_.SetState(item, kTreeExpanded, kTreeExpanded);
    info.expanded = 1;
  } else {
    store_.SetState(item, 0, kTreeExpanded);
  }
  // A callback that declines leaves the images alone, but the expanded bit has already changed and
  // the result is still 1.
  if (callback && callback(item, info) != 0)
    ApplyImages(item, info, expand != 0 ? info.expandedImage : info.collapsedImage);
  return 1;
}

void TreeControl::ApplyImages(TreeNode item, const TreeItemImageInfo& info, int32_t image) {
  SetItemStateImage(item, info.stateImage);
  store_.SetImages(item, image, image);
}

void TreeControl::RefreshOne(TreeNode item, const TreeImageCallback& callback) {
  TreeItemImageInfo info;
  info.expanded = IsExpanded(item);
  // Applies expandedImage in both states, so the callback has to look at info.expanded and put the
  // image to show there.
  if (callback && callback(item, info) != 0) ApplyImages(item, info, info.expandedImage);
}

void TreeControl::RefreshItem(TreeNode item, const TreeImageCallback& callback) { RefreshOne(item, callback); }

void TreeControl::RefreshBranch(TreeNode item, const TreeImageCallback& callback) {
  RefreshOne(item, callback);
  for (const TreeNode child : store_.GetChildren(item)) {
    RefreshOne(child, callback);
    RefreshBranch(child, callback);
  }
}

void TreeControl::RefreshAllItems(const TreeImageCallback& callback) {
  const TreeNode root = store_.GetFirstRoot();
  if (root != kNoNode) RefreshBranch(root, callback);
}

// Searches depth first in child order with start included, so among nodes with equal data the
// topmost one is returned.
TreeNode TreeControl::FindItemByData(TreeNode start, int32_t data) const {
  if (start == kNoNode) return kNoNode;
  if (store_.GetData(start) == data) return start;
  for (const TreeNode child : store_.GetChildren(start)) {
    if (const TreeNode found = FindItemByData(child, data); found != kNoNode) return found;
  }
  return kNoNode;
}

bool TreeControl::IsSelfOrDescendant(TreeNode node, TreeNode ancestor) const {
  // Climbs the parent links until kNoNode above a root, so kNoNode as either argument gives false.
  for (TreeNode n = node; n != kNoNode; n = store_.GetParent(n)) {
    if (n == ancestor) return true;
  }
  return false;
}

bool TreeControl::BeginDrag(TreeNode item) {
  dragItem_ = item;
  dropTarget_ = kNoNode;
  // CanDragItem is asked first, so no picture is made for a refused item. dragItem_ is already set
  // at this point and stays set after a refusal.
  if (CanDragItem(item) == 0 || !CreateDragImage(item)) return false;
  dragging_ = true;
  Post(USERMSG_TREE_BEGINDRAG, item);
  return true;
}

void TreeControl::DragOver(TreeNode item) {
  if (!dragging_ || item == kNoNode) return;
  SetDropTarget(item);
  store_.EnsureVisible(item);
  OnDragOver(item);
}

void TreeControl::SetDropTarget(TreeNode item) {
  dropTarget_ = item;
  store_.SetDropHighlight(item);
}

bool TreeControl::Drop() {
  if (dragging_) {
    // The flag, the picture and the highlight are cleared before the target is checked, so a
    // cancelled drop ends the drag as well.
    dragging_ = false;
    DeleteDragImage();
    store_.SetDropHighlight(kNoNode);
    if (dropTarget_ != kNoNode && IsSelfOrDescendant(dropTarget_, dragItem_)) return false;
    if (dropTarget_ != kNoNode) store_.SetState(dropTarget_, kTreeExpanded, kTreeExpanded);
  }
  Post(USERMSG_TREE_DROP, dropTarget_);
  return true;
}

void TreeControl::SelectionChanged(TreeNode item) { Post(USERMSG_TREE_SELCHANGED, item); }

// A distance of 45 gives 6 - 2 = 4 ticks; from 120 on the difference would reach 0 or less and is
// held at 1.
int TreeControl::AutoScrollSlowness(int distance) { return std::max(1, 6 - distance / 20); }

void TreeControl::Post(uint32_t message, TreeNode item) {
  if (notify_ != nullptr) notify_->Post(message, 0, static_cast<intptr_t>(item));
}
