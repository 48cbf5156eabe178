// The code tree: walk order per kind, deep copies, children growth, the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/tests/BriobasicFixture.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

using CodeTreeNodeTest = BriobasicFixture;

// Appends one LINE_TEXT line, so that each buffer adds exactly one recognisable string to a walk.
void Put(CodeBuffer& buffer, const std::string& text) {
  CodeLine line;
  line.kind = LINE_TEXT;
  line.text = text;
  buffer.AppendLine(line);
}

// A node of `kind` whose head, tail and payload buffers hold their own names.
CodeTreeNode Marked(uint8_t kind) {
  CodeTreeNode node(kind, "n");
  Put(node.Head(), "H");
  Put(node.Tail(), "T");
  // Stops at the first index for which Buffer gives null, so the same loop fills every kind,
  // however many payload buffers it has.
  for (std::size_t i = 0; CodeBuffer* buffer = node.Buffer(i); ++i) Put(*buffer, "B" + std::to_string(i));
  // The child is a bundle with the single line "C", which marks the place where the walk visits
  // the children.
  CodeTreeNode child(CTKINDOF_BUNDLE);
  Put(*child.BundleBuffer(), "C");
  node.AddChild(child);
  return node;
}

// Hangs a copy of the node under a root, flattens that tree and returns the line texts, so that a
// test can compare the walk with a plain list of strings.
std::vector<std::string> Walked(const CodeTreeNode& node) {
  CodeTreeNode root(CTKINDOF_NONE);
  root.SetKindAndName(CTKINDOF_ROOT, "root");
  root.AddChild(node);
  CodeBuffer out;
  FlattenCodeTree(root, out);
  std::vector<std::string> texts;
  for (const CodeLine& line : out.GetLines()) texts.push_back(line.text);
  return texts;
}

// Marked fills every buffer, so a name absent from the expected order is a buffer the walk passes
// over. For CTKINDOF_FOR that is B3: the children stand between B2 and B4. For CTKINDOF_PROCEDURE
// it is B1, with the children between B0 and B2.
TEST_F(CodeTreeNodeTest, WalkOrderPerKind) {
  struct Case {
    uint8_t kind;
    std::vector<std::string> order;
  } cases[] = {
      {CTKINDOF_FOR, {"H", "B0", "B1", "B2", "C", "B4", "B5", "T"}},
      {CTKINDOF_IF, {"H", "B0", "B1", "B2", "C", "T"}},
      {CTKINDOF_PROCEDURE, {"H", "B0", "C", "B2", "T"}},
      {CTKINDOF_CALL, {"H", "C", "B0", "T"}},
      {CTKINDOF_LET, {"H", "B0", "C", "T"}},
      {CTKINDOF_EXPR, {"H", "B0", "C", "T"}},
      {CTKINDOF_ENTRYPOINT, {"H", "C", "T"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walked(Marked(c.kind)), c.order) << int(c.kind);

  // An argument node stored in the payload adds nothing to the walk: the order is the same as for
  // a call without arguments.
  CodeTreeNode call = Marked(CTKINDOF_CALL);
  call.Payload()->arguments.push_back(Marked(CTKINDOF_EXPR));
  EXPECT_EQ(Walked(call), (std::vector<std::string>{"H", "C", "B0", "T"}));

  // A statements node with empty buffers still yields three lines: its name in capitals between
  // two rules of 60 dashes.
  const std::string separator = "\t#" + std::string(60, '-') + "\n";
  EXPECT_EQ(Walked(CodeTreeNode(CTKINDOF_STATEMENTS, "statements")),
            (std::vector<std::string>{separator, "\t# STATEMENTS\n", separator}));
}

TEST_F(CodeTreeNodeTest, ChildrenAreDeepCopies) {
  CodeTreeNode parent(CTKINDOF_PROCEDURE, "Blink");
  CodeTreeNode child = Marked(CTKINDOF_FOR);
  ASSERT_TRUE(parent.AddChild(child));
  // The original is changed after AddChild: it gains a line and loses its children. The copy in
  // the parent must still have one line and one child.
  Put(*child.Buffer(0), "later");
  child.ClearChildren();
  const CodeTreeNode& kept = parent.GetChildren()[0];
  EXPECT_EQ(kept.Buffer(0)->GetCount(), 1u);
  EXPECT_EQ(kept.GetChildren().size(), 1u);
  EXPECT_TRUE(kept.IsUsable());
  EXPECT_FALSE(CodeTreeNode().IsUsable());
  EXPECT_TRUE(CodeTreeNode(CTKINDOF_STATEMENTS).IsUsable());
  EXPECT_EQ(CodeTreeNode(CTKINDOF_BUNDLE).GetName(), "*bundle*");
  EXPECT_EQ(CodeTreeNode(CTKINDOF_LET).BundleBuffer(), nullptr);
}

// The 33rd child is the first beyond 32, and the capacity is then 96. Going on to 200 passes that
// as well, so the name check shows that order and content survive the growth.
TEST_F(CodeTreeNodeTest, ChildrenGrowInBlocksOf32) {
  CodeTreeNode node(CTKINDOF_PROCEDURE, "p");
  for (int i = 0; i < 33; ++i) node.AddChild(CodeTreeNode(CTKINDOF_BUNDLE, std::to_string(i)));
  EXPECT_EQ(node.GetChildCapacity(), 96u);
  for (int i = 33; i < 200; ++i) node.AddChild(CodeTreeNode(CTKINDOF_BUNDLE, std::to_string(i)));
  ASSERT_EQ(node.GetChildren().size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(node.GetChildren()[i].GetName(), std::to_string(i));
}

// For an expression the reset empties the payload buffer and also drops the children; for a loop
// the payload line stays.
TEST_F(CodeTreeNodeTest, ResetPayloadBuffer) {
  CodeTreeNode expression = Marked(CTKINDOF_EXPR);
  expression.ResetPayloadBuffer();
  EXPECT_TRUE(expression.Buffer(0)->IsEmpty());
  EXPECT_TRUE(expression.GetChildren().empty());
  CodeTreeNode loop = Marked(CTKINDOF_FOR);
  loop.ResetPayloadBuffer();
  EXPECT_EQ(loop.Buffer(0)->GetCount(), 1u);
}

TEST_F(CodeTreeNodeTest, DumpFile) {
  CodeTreeNode root;
  root.SetKindAndName(CTKINDOF_ROOT, "root");
  CodeTreeNode comments(CTKINDOF_BUNDLE, "Comments");
  AppendComment(*comments.BundleBuffer(), 1, "one\n");
  AppendComment(*comments.BundleBuffer(), 1, "two\n");
  root.AddChild(comments);
  qztest::TempFile file("s.dmp");
  ASSERT_TRUE(root.Dump(file.path()));
  EXPECT_EQ(qztest::ReadWholeFile(file.path()),
            "Node <root> of type 1 consist of 1 items\n"
            "\tChild\n"
            "\tNode <Comments> <> of type 255 consist of 0 child items\n"
            "\tCTKINDOF_BUNDLE consist of 2 lines of code\n");
  // The folder "missing" does not exist, so the file cannot be created and Dump must return false.
  EXPECT_FALSE(root.Dump(file.folder() + "missing/s.dmp"));
}

}  // namespace
}  // namespace brio
