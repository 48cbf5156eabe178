/*
 * Keeps a tree in memory as a map from node id to node, with each node holding its parent's id and
 * the ordered ids of its children, and the roots in a list of their own. Both directions of a link
 * have to agree, so Insert and Delete change the child list and the map together. Reads of an
 * unknown node give empty or zero values, and writes to one are ignored.
 */
#include "qzstudio/controls/TreeStore.h"

#include <algorithm>

TreeNode TreeStore::GetFirstRoot() const {
  const std::vector<TreeNode> roots = GetChildren(kNoNode);
  return roots.empty() ? kNoNode : roots.front();
}

// With siblings 4, 7, 9, placing after 7 gives index 2, and placing after 5 gives -1.
int InsertionIndex(const std::vector<TreeNode>& siblings, TreeNode after) {
  if (after == kInsertFirst) return 0;
  if (after == kInsertLast || after == kNoNode) return static_cast<int>(siblings.size());
  const auto found = std::find(siblings.begin(), siblings.end(), after);
  return found != siblings.end() ? static_cast<int>(found - siblings.begin()) + 1 : -1;
}

std::vector<TreeNode>& MemoryTree::ChildList(TreeNode parent) {
  // at() throws for an unknown parent, so Insert checks that the parent exists before asking for
  // its list.
  return parent == kNoNode ? roots_ : nodes_.at(parent).children;
}

const MemoryTree::Node* MemoryTree::Find(TreeNode node) const {
  const auto found = nodes_.find(node);
  return found != nodes_.end() ? &found->second : nullptr;
}

TreeNode MemoryTree::Insert(TreeNode parent, TreeNode after, const std::string& text) {
  if (parent != kNoNode && !Exists(parent)) return kNoNode;
  std::vector<TreeNode>& siblings = ChildList(parent);
  const int index = InsertionIndex(siblings, after);
  if (index < 0) return kNoNode;
  // An id is taken only once the place is known to exist, so a failed insert changes nothing. Ids
  // count up from 1, which keeps 0 free for kNoNode.
  const TreeNode node = next_++;
  siblings.insert(siblings.begin() + index, node);
  Node& n = nodes_[node];
  n.parent = parent;
  n.text = text;
  return node;
}

void MemoryTree::Delete(TreeNode node) {
  const Node* n = Find(node);
  if (n == nullptr) return;
  // Walks a copy, because each nested Delete removes its node from the very list being read.
  // Erasing other map entries leaves n valid.
  for (const TreeNode child : std::vector<TreeNode>(n->children)) Delete(child);
  std::vector<TreeNode>& siblings = ChildList(n->parent);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  if (selected_ == node) selected_ = kNoNode;
  nodes_.erase(node);
}

TreeNode MemoryTree::GetParent(TreeNode node) const {
  const Node* n = Find(node);
  return n != nullptr ? n->parent : kNoNode;
}

std::vector<TreeNode> MemoryTree::GetChildren(TreeNode parent) const {
  if (parent == kNoNode) return roots_;
  const Node* n = Find(parent);
  return n != nullptr ? n->children : std::vector<TreeNode>();
}

std::string MemoryTree::GetText(TreeNode node) const {
  const Node* n = Find(node);
  return n != nullptr ? n->text : std::string();
}

void MemoryTree::SetText(TreeNode node, const std::string& text) {
  // The check is needed because operator[] would create an entry for an unknown id that no child
  // list holds.
  if (Exists(node)) nodes_[node].text = text;
}

int32_t MemoryTree::GetData(TreeNode node) const {
  const Node* n = Find(node);
  return n != nullptr ? n->data : 0;
}

void MemoryTree::SetData(TreeNode node, int32_t data) {
  if (Exists(node)) nodes_[node].data = data;
}

void MemoryTree::GetImages(TreeNode node, int32_t* image, int32_t* selectedImage) const {
  const Node* n = Find(node);
  if (image != nullptr) *image = n != nullptr ? n->image : 0;
  if (selectedImage != nullptr) *selectedImage = n != nullptr ? n->selectedImage : 0;
}

void MemoryTree::SetImages(TreeNode node, int32_t image, int32_t selectedImage) {
  if (!Exists(node)) return;
  nodes_[node].image = image;
  nodes_[node].selectedImage = selectedImage;
}

uint32_t MemoryTree::GetState(TreeNode node) const {
  const Node* n = Find(node);
  return n != nullptr ? n->state : 0;
}

void MemoryTree::SetState(TreeNode node, uint32_t state, uint32_t mask) {
  // State 0x1020 written with 0x2000 under mask 0xF000 becomes 0x2020: bits outside the mask
  // survive.
  if (Exists(node)) nodes_[node].state = (nodes_[node].state & ~mask) | (state & mask);
}
