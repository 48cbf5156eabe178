// The items of a tree as the IDE's tree operations see them: opaque node ids in
// place of tree handles, each node with a text, a 32-bit value, two images, state
// bits (state image, overlay, expanded) and ordered children. One implementation
// keeps the nodes in memory (models without a widget); the tree widget is another.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using TreeNode = uint32_t;
inline constexpr TreeNode kNoNode = 0;
// Insertion places besides "after this node".
inline constexpr TreeNode kInsertFirst = 0xFFFF0001;
inline constexpr TreeNode kInsertLast = 0xFFFF0002;

// State bits.
inline constexpr uint32_t kTreeExpanded = 0x20;
inline constexpr uint32_t kTreeOverlayMask = 0x0F00;
inline constexpr uint32_t kTreeStateImageMask = 0xF000;

class TreeStore {
 public:
  virtual ~TreeStore() = default;

  // A new node under `parent` (kNoNode: a root) at `after` (a sibling, kInsertFirst,
  // or kInsertLast / kNoNode for the end); kNoNode when the place does not exist.
  virtual TreeNode Insert(TreeNode parent, TreeNode after, const std::string& text) = 0;
  // Deletes the node with its descendants.
  virtual void Delete(TreeNode node) = 0;
  virtual bool Exists(TreeNode node) const = 0;
  virtual TreeNode GetParent(TreeNode node) const = 0;
  // Children in order; the roots for kNoNode.
  virtual std::vector<TreeNode> GetChildren(TreeNode parent) const = 0;

  virtual std::string GetText(TreeNode node) const = 0;
  virtual void SetText(TreeNode node, const std::string& text) = 0;
  virtual int32_t GetData(TreeNode node) const = 0;
  virtual void SetData(TreeNode node, int32_t data) = 0;
  virtual void GetImages(TreeNode node, int32_t* image, int32_t* selectedImage) const = 0;
  virtual void SetImages(TreeNode node, int32_t image, int32_t selectedImage) = 0;
  virtual uint32_t GetState(TreeNode node) const = 0;
  // Writes the bits of `state` under `mask`; the expanded bit expands or collapses.
  virtual void SetState(TreeNode node, uint32_t state, uint32_t mask) = 0;

  virtual void Select(TreeNode node) = 0;
  virtual TreeNode GetSelected() const = 0;
  virtual void EnsureVisible(TreeNode /*node*/) {}
  virtual void SetDropHighlight(TreeNode /*node*/) {}

  TreeNode GetFirstRoot() const;
  bool HasChildren(TreeNode node) const { return !GetChildren(node).empty(); }
};

class MemoryTree : public TreeStore {
 public:
  TreeNode Insert(TreeNode parent, TreeNode after, const std::string& text) override;
  void Delete(TreeNode node) override;
  bool Exists(TreeNode node) const override { return nodes_.count(node) != 0; }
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
  void Select(TreeNode node) override { selected_ = node; }
  TreeNode GetSelected() const override { return selected_; }

 private:
  struct Node {
    TreeNode parent = kNoNode;
    std::vector<TreeNode> children;
    std::string text;
    int32_t data = 0;
    int32_t image = 0;
    int32_t selectedImage = 0;
    uint32_t state = 0;
  };
  std::vector<TreeNode>& ChildList(TreeNode parent);
  const Node* Find(TreeNode node) const;

  std::map<TreeNode, Node> nodes_;
  std::vector<TreeNode> roots_;
  TreeNode next_ = 1;
  TreeNode selected_ = kNoNode;
};

// Where a new node goes among `siblings`; -1 when `after` is no sibling.
int InsertionIndex(const std::vector<TreeNode>& siblings, TreeNode after);
