/*
 * Builds a tree of code fragments and drains it into one run of lines. A node's kind selects an
 * entry in a layout table, which fixes how many payload buffers the constructor makes and which of
 * them Walk emits before and after the children. Parents own their children through unique
 * pointers, so copying a node copies everything below it. Walking moves the lines out, so a text
 * dump shows the buffers' line counts only if it is made before FlattenCodeTree.
 */
#include "briobasic/sources/CodeTreeNode.h"

#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/target/CommentLines.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/Format.h"

namespace brio {
namespace {

// Indexes in before and after must stay below buffers, because Walk applies them to the payload
// without a range check.
struct KindLayout {
  uint8_t kind;
  std::size_t buffers;
  std::initializer_list<std::size_t> before;
  std::initializer_list<std::size_t> after;
};

// Which payload buffers each kind has and where the walk places them; FOR's B3,
// IF's B3 and a procedure's middle buffer are carried but never walked.
const KindLayout kLayouts[] = {
    {CTKINDOF_LET, 1, {0}, {}},    {CTKINDOF_FOR, 6, {0, 1, 2}, {4, 5}}, {CTKINDOF_IF, 4, {0, 1, 2}, {}},
    {CTKINDOF_PRINT, 1, {0}, {}},  {CTKINDOF_PROCEDURE, 3, {0}, {2}},    {CTKINDOF_ENTRYPOINT, 0, {}, {}},
    {CTKINDOF_CALL, 1, {}, {0}},   {CTKINDOF_EXPR, 1, {0}, {}},          {CTKINDOF_STATEMENTS, 0, {}, {}},
    {CTKINDOF_BUNDLE, 1, {0}, {}},
};

// Returns null for a kind without an entry, such as CTKINDOF_ROOT; such a node gets no payload.
const KindLayout* LayoutOf(uint8_t kind) {
  for (const KindLayout& layout : kLayouts) {
    if (layout.kind == kind) return &layout;
  }
  return nullptr;
}

constexpr std::size_t kChildBlock = 32;

// Growing the children moves them rather than copying them.
static_assert(std::is_nothrow_move_constructible_v<CodeTreeNode>);

}  // namespace

CodeTreeNode::CodeTreeNode(uint8_t kind, std::string name) : kind_(kind), name_(std::move(name)) {
  registers_.ResetFromTable();
  // ENTRYPOINT and STATEMENTS get a payload with no buffers, so IsUsable holds for them too.
  if (const KindLayout* layout = LayoutOf(kind)) {
    payload_.emplace();
    payload_->buffers.resize(layout->buffers);
  }
}

CodeTreeNode::CodeTreeNode(uint8_t kind) : CodeTreeNode(kind, kind == CTKINDOF_BUNDLE ? "*bundle*" : "") {}

// Leaves the payload as constructed, so a default-made node stays unusable after it is given a
// kind.
void CodeTreeNode::SetKindAndName(uint8_t kind, std::string name) {
  kind_ = kind;
  name_ = std::move(name);
}

CodeBuffer* CodeTreeNode::Buffer(std::size_t index) {
  return payload_ && index < payload_->buffers.size() ? &payload_->buffers[index] : nullptr;
}

const CodeBuffer* CodeTreeNode::Buffer(std::size_t index) const {
  return const_cast<CodeTreeNode*>(this)->Buffer(index);
}

ChildList::ChildList(const ChildList& other) {
  slots_.reserve(other.slots_.size());
  for (const auto& slot : other.slots_) slots_.push_back(std::make_unique<CodeTreeNode>(*slot));
}

ChildList& ChildList::operator=(const ChildList& other) {
  // The copy is complete before the old children go, so a failed allocation leaves this list
  // intact.
  if (this != &other) *this = ChildList(other);
  return *this;
}

// Defined here because destroying the slots needs the complete CodeTreeNode, which is only
// declared where the header defines ChildList.
ChildList::~ChildList() = default;

template <class Node>
bool CodeTreeNode::Append(Node&& child) {
  try {
    ChildList::Slots& slots = children_.slots_;
    if (slots.size() == slots.capacity()) {
      // Room grows by whole blocks of 32 slots.
      const std::size_t wanted = slots.capacity() + slots.size() + 1;
      // An empty list wants 1 and asks for 32; a full one of 32 wants 65 and asks for 96.
      slots.reserve((wanted + kChildBlock - 1) / kChildBlock * kChildBlock);
    }
    // Room for the pointer is reserved first, so the push_back below cannot run out of memory once
    // the child has been moved from.
    auto node = std::make_unique<CodeTreeNode>(std::forward<Node>(child));
    // A node in the tree is complete and its parent has merged its registers: its
    // register record and the room it kept for more children go.
    node->children_.slots_.shrink_to_fit();
    node->registers_.Clear();
    slots.push_back(std::move(node));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CodeTreeNode::AddChild(const CodeTreeNode& child) { return Append(child); }

bool CodeTreeNode::AddChild(CodeTreeNode&& child) { return Append(std::move(child)); }

void CodeTreeNode::ResetPayloadBuffer() {
  if (kind_ != CTKINDOF_EXPR && kind_ != CTKINDOF_BUNDLE) return;
  if (CodeBuffer* buffer = Buffer(0)) buffer->Reset();
  if (kind_ == CTKINDOF_EXPR) ClearChildren();
}

// A FOR emits head, B0, B1, B2, children, B4, B5, tail; a CALL emits its children before B0.
// Raising and lowering the depth must stay paired, or later siblings would start at the wrong
// depth.
void CodeTreeNode::Walk(CodeBuffer& out) {
  out.RaiseDepth();
  out.TakeLines(head_);
  const KindLayout* layout = LayoutOf(kind_);
  if (kind_ == CTKINDOF_STATEMENTS) {
    AppendSeparator(out);
    AppendComment(out, 1, "STATEMENTS\n");
    AppendSeparator(out);
  }
  if (layout && payload_) {
    for (std::size_t i : layout->before) out.TakeLines(payload_->buffers[i]);
  }
  for (const auto& child : children_.slots_) child->Walk(out);
  if (layout && payload_) {
    for (std::size_t i : layout->after) out.TakeLines(payload_->buffers[i]);
  }
  out.TakeLines(tail_);
  out.LowerDepth();
}

void FlattenCodeTree(CodeTreeNode& root, CodeBuffer& out) {
  out.SetDepth(0);
  for (const auto& child : root.children_.slots_) child->Walk(out);
}

void CodeTreeNode::DumpChild(std::string& text, int depth) const {
  const auto tabs = static_cast<std::size_t>(depth);
  text.append(tabs, '\t') += "Child\n";
  platform::AppendFormat(text.append(tabs, '\t'), "Node <%s> <%s> of type %d consist of %d child items\n", name_,
                         detail, kind_, children_.size());
  if (kind_ == CTKINDOF_EXPR || kind_ == CTKINDOF_BUNDLE) {
    const CodeBuffer* buffer = Buffer(0);
    platform::AppendFormat(text.append(tabs, '\t'), "%s consist of %d lines of code\n",
                           kind_ == CTKINDOF_EXPR ? "CTKINDOF_EXPR" : "CTKINDOF_BUNDLE",
                           buffer ? buffer->GetCount() : 0);
  }
  for (const CodeTreeNode& child : children_) child.DumpChild(text, depth + 1);
}

std::string CodeTreeNode::DumpHeading(std::size_t items) const {
  return platform::Format("Node <%s> of type %d consist of %d items\n", name_, kind_, items);
}

std::string CodeTreeNode::DumpText() const {
  std::string text = DumpHeading(children_.size());
  for (const CodeTreeNode& child : children_) child.DumpChild(text, 1);
  return text;
}

bool CodeTreeNode::Dump(const std::string& path) const {
  return ReplaceFileContents(path, DumpText(), platform::SaveSync::kNone);
}

// The reference is good only until StartCompilation, which destroys the compilation holding the
// root.
CodeTreeNode& RootNode() { return CurrentCompilation().root; }

}  // namespace brio
