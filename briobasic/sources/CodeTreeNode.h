// CodeTreeNode: one construct of the script (a statement, a loop, a procedure, a
// call, an expression, a group of comment lines) with its generated code in buffers,
// its children and the registers it and its descendants use. The parser builds the
// tree under one root; the generator walks it into one output buffer.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "briobasic/sources/CodeBuffer.h"
#include "briobasic/sources/RegisterSet.h"

namespace brio {

enum NodeKind : uint8_t {
  CTKINDOF_NONE = 0,
  CTKINDOF_ROOT = 1,
  CTKINDOF_LET = 2,
  CTKINDOF_FOR = 3,
  CTKINDOF_IF = 4,
  CTKINDOF_PRINT = 9,
  CTKINDOF_PROCEDURE = 10,
  CTKINDOF_ENTRYPOINT = 11,
  CTKINDOF_CALL = 12,
  CTKINDOF_EXPR = 13,
  CTKINDOF_STATEMENTS = 14,
  CTKINDOF_BUNDLE = 255,
};

inline constexpr uint16_t kMaxCallArguments = 64;

struct ArgumentDescriptor {
  uint16_t typeId = 0;
  uint8_t metric = 0;
};

class CodeTreeNode;
void FlattenCodeTree(CodeTreeNode& root, CodeBuffer& out);

// The children of a node, each held on its own: growing the list moves pointers,
// and a node taken into the tree stays where it is. Read as a list of nodes; a copy
// copies the nodes.
class ChildList {
 public:
  using Slots = std::vector<std::unique_ptr<CodeTreeNode>>;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CodeTreeNode;
    using difference_type = std::ptrdiff_t;
    using pointer = const CodeTreeNode*;
    using reference = const CodeTreeNode&;
    Iterator() = default;
    explicit Iterator(Slots::const_iterator at) : at_(at) {}
    const CodeTreeNode& operator*() const { return **at_; }
    const CodeTreeNode* operator->() const { return at_->get(); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    Slots::const_iterator at_;
  };

  ChildList() = default;
  ChildList(const ChildList& other);
  ChildList& operator=(const ChildList& other);
  ChildList(ChildList&&) noexcept = default;
  ChildList& operator=(ChildList&&) noexcept = default;
  ~ChildList();

  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  const CodeTreeNode& operator[](std::size_t index) const { return *slots_[index]; }
  const CodeTreeNode& at(std::size_t index) const { return *slots_.at(index); }
  const CodeTreeNode& back() const { return *slots_.back(); }
  Iterator begin() const { return Iterator(slots_.begin()); }
  Iterator end() const { return Iterator(slots_.end()); }

 private:
  friend class CodeTreeNode;
  friend void FlattenCodeTree(CodeTreeNode& root, CodeBuffer& out);
  Slots slots_;
};

// What a kind carries: its code buffers (FOR: B0-B5; IF: B0-B3; procedure: prologue,
// middle, epilogue; call: the call buffer; one buffer for the others), its label
// numbers (FOR: loop and exit; IF: then, else and exit), the procedure's frame size
// and a call's arguments.
struct NodePayload {
  std::vector<CodeBuffer> buffers;
  std::array<int32_t, 3> labels{};
  uint16_t frameSize = 0;
  std::vector<CodeTreeNode> arguments;
  std::vector<ArgumentDescriptor> descriptors;
};

class CodeTreeNode {
 public:
  CodeTreeNode() = default;
  CodeTreeNode(uint8_t kind, std::string name);
  // A bundle made without a name is called "*bundle*".
  explicit CodeTreeNode(uint8_t kind);

  bool IsUsable() const { return payload_.has_value(); }
  void SetKindAndName(uint8_t kind, std::string name);
  uint8_t GetKind() const { return kind_; }
  const std::string& GetName() const { return name_; }
  std::string detail;

  NodePayload* Payload() { return payload_ ? &*payload_ : nullptr; }
  const NodePayload* Payload() const { return payload_ ? &*payload_ : nullptr; }
  // The payload's buffer `index`, or null.
  CodeBuffer* Buffer(std::size_t index);
  const CodeBuffer* Buffer(std::size_t index) const;
  CodeBuffer* BundleBuffer() { return kind_ == CTKINDOF_BUNDLE ? Buffer(0) : nullptr; }

  CodeBuffer& Head() { return head_; }
  CodeBuffer& Tail() { return tail_; }
  RegisterSet& Registers() { return registers_; }
  std::string UsedRegisterNames() const { return registers_.UsedRegisterNames(); }
  bool MergeUsed(const RegisterSet& other) { return registers_.MergeUsed(other); }
  bool MergeBusyAndUsed(const RegisterSet& other) { return registers_.MergeBusyAndUsed(other); }

  // Appends a deep copy, or takes the node over; false when memory runs out (the
  // tree is unchanged). The node in the tree keeps its code and children but no
  // register record: a parent merges its child's registers before it adds the child.
  bool AddChild(const CodeTreeNode& child);
  bool AddChild(CodeTreeNode&& child);
  void ClearChildren() { children_.slots_.clear(); }
  const ChildList& GetChildren() const { return children_; }
  std::size_t GetChildCapacity() const { return children_.slots_.capacity(); }
  // An expression loses its buffer's lines and its children, a bundle its lines.
  void ResetPayloadBuffer();

  // The tree below this node as text (the dump file's content): the heading, then
  // each child's part.
  std::string DumpText() const;
  std::string DumpHeading(std::size_t items) const;
  void DumpChild(std::string& text, int depth) const;
  // Writes DumpText to `path` through a temporary file; false when it fails.
  bool Dump(const std::string& path) const;

  // Moves the node's code to `out` in walk order: head, the kind's leading buffers,
  // children, the kind's trailing buffers, tail. The buffers walked are left empty.
  void Walk(CodeBuffer& out);

 private:
  friend void FlattenCodeTree(CodeTreeNode& root, CodeBuffer& out);
  template <class Node>
  bool Append(Node&& child);

  uint8_t kind_ = CTKINDOF_NONE;
  std::string name_;
  RegisterSet registers_;
  CodeBuffer head_;
  CodeBuffer tail_;
  ChildList children_;
  std::optional<NodePayload> payload_;
};

// Walks the root's children, in order, into `out` (the root's own buffers are not
// visited); lines already in `out` stay in front. The lines are moved, not copied:
// the tree keeps its nodes but the buffers walked are left empty.
void FlattenCodeTree(CodeTreeNode& root, CodeBuffer& out);

// The root of the current compilation's code tree.
CodeTreeNode& RootNode();

}  // namespace brio
